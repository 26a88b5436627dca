// What the entry rules of every voucher window share: attaching the edit and reference handlers
// to the voucher control, the services the handlers use, and the user-defined items and
// free-item lists, which every voucher checks and offers alike.
//
// The handlers never let an error out: a step that fails is passed over and the next one runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "entry/module_state.h"
#include "suite/services/general_ref_service.h"
#include "suite/services/user_define_service.h"
#include "suite/controls/voucher_control.h"

namespace entry {

class VoucherEntryRules {
public:
    VoucherEntryRules(ModuleState& m, suite::VoucherControl& ctl) : m_(m), ctl_(ctl) {}
    virtual ~VoucherEntryRules() = default;
    VoucherEntryRules(const VoucherEntryRules&) = delete;
    VoucherEntryRules& operator=(const VoucherEntryRules&) = delete;

    // ---- the handlers, in the control's argument order ----
    virtual void BodyBeforeRefer(int row, int col, std::string& value, suite::ReferArgs& args) = 0;
    virtual void HeadBeforeRefer(const std::string& key, std::string& value, suite::ReferArgs& args) = 0;
    virtual void BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) = 0;
    virtual void HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs& args) = 0;

    // The general reference service of the lists; made on first use unless handed in.
    std::shared_ptr<suite::GeneralRefService> gRefService;

protected:
    // Hands the control's edit and reference events to the four handlers, and takes them back.
    void AttachEditEvents();
    void DetachEditEvents();

    suite::Login& Login();
    std::unique_ptr<suite::UserDefineRefService> NewUserDefineService();
    // The service a check hands to the user-defined items: made for every check, whatever the
    // item; its readiness is not asked. Null when it cannot be made.
    std::unique_ptr<suite::UserDefineRefService> CheckService();
    suite::GeneralRefService& RefService();

    // User-defined items: true when the check ends there (validated by the service, or refused).
    // The few date and number items are matched by their field name in any letter case when
    // `anyCase`, else exactly as the control reports it.
    bool UserDefinedCheck(suite::UserDefineRefService* service, const suite::ItemDescriptor& item, bool header,
                          int row, std::string& value, int& result, bool anyCase);
    // The value list of a user-defined item, the values kept for `card`.
    void UserDefinedReference(const suite::ItemDescriptor& item, const std::string& card, std::string& value,
                              suite::ReferArgs& args);
    // The values of a free item from the user-defined archive.
    void FreeItemReference(const std::string& key, std::string& value, suite::ReferArgs& args);
    // Sets up a list of `sql`, runs it; the chosen rows or nullptr. nullopt when the list could
    // not be set up (the caller then leaves the cancel flag alone).
    std::optional<std::shared_ptr<suite::Recordset>> RunList(const std::string& sql, const suite::Params& params,
                                                             const std::string& captions,
                                                             const std::string& widths);

    ModuleState& m_;
    suite::VoucherControl& ctl_;
    bool attached_ = false;
};

}  // namespace entry
