// The frame of a voucher's entry rules: the control's events, the services, the free-item lists.
#include "entry/voucher_entry_rules.h"

#include "entry/notify.h"
#include "entry/rules_support.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace entry {

using rules::Step;

// The lambdas hold this object by pointer, so the control may raise these events only while the
// rules object lives. Arguments go by reference where the handler may change them, which is how a
// new value, result or cancel flag gets back to the control.
void VoucherEntryRules::AttachEditEvents() {
    suite::VoucherEvents& e = ctl_.events;
    e.BodyBeforeRefer = [this](int row, int col, std::string& value, suite::ReferArgs& args) {
        BodyBeforeRefer(row, col, value, args);
    };
    e.HeadBeforeRefer = [this](const std::string& key, std::string& value, suite::ReferArgs& args) {
        HeadBeforeRefer(key, value, args);
    };
    e.BodyCellCheck = [this](std::string& value, int& result, int row, int col, suite::ReferArgs& args) {
        BodyCellCheck(value, result, row, col, args);
    };
    e.HeadCellCheck = [this](std::string& key, std::string& value, int& result, suite::ReferArgs& args) {
        HeadCellCheck(key, value, result, args);
    };
    e.ValueRefused = [this](const std::string& text) { Notify(m_.session, text); };
    attached_ = true;
}

// Empties the same five events that AttachEditEvents fills; an event added there has to be cleared
// here as well.
void VoucherEntryRules::DetachEditEvents() {
    suite::VoucherEvents& e = ctl_.events;
    e.BodyBeforeRefer = nullptr;
    e.HeadBeforeRefer = nullptr;
    e.BodyCellCheck = nullptr;
    e.HeadCellCheck = nullptr;
    e.ValueRefused = nullptr;
    attached_ = false;
}

// Callers in this class evaluate this inside a Step, so a missing login makes that step fail
// instead of ending the handler.
suite::Login& VoucherEntryRules::Login() {
    if (!m_.session.login) throw suite::Error(91, "未登录");
    return *m_.session.login;
}

// The interaction service is required because it is dereferenced here; the log is optional and
// passed as nullptr when the session has no services.
std::unique_ptr<suite::UserDefineRefService> VoucherEntryRules::NewUserDefineService() {
    if (!m_.session.ui) throw suite::Error(91, "没有交互服务");
    return std::make_unique<suite::LocalUserDefineService>(*m_.session.ui, m_.session.services ? &m_.session.services->Log() : nullptr);
}

std::unique_ptr<suite::UserDefineRefService> VoucherEntryRules::CheckService() {
    std::unique_ptr<suite::UserDefineRefService> service;
    Step([&] {
        // Assigned before InitService runs, so a failing initialisation still hands back the
        // service, and only a failure to create it leaves nullptr. The flag is not looked at.
        service = NewUserDefineService();
        int16_t flag = 0;
        service->InitService(Login(), flag);
    });
    return service;
}

suite::GeneralRefService& VoucherEntryRules::RefService() {
    // A service handed in through gRefService is used as it is and needs no interaction service;
    // one made here is kept for later lists.
    if (!gRefService) {
        if (!m_.session.ui) throw suite::Error(91, "没有交互服务");
        gRefService =
            std::make_shared<suite::LocalGeneralRefService>(*m_.session.ui, m_.session.services ? &m_.session.services->Log() : nullptr);
    }
    return *gRefService;
}

std::optional<std::shared_ptr<suite::Recordset>> VoucherEntryRules::RunList(const std::string& sql,
                                                                            const suite::Params& params,
                                                                            const std::string& captions,
                                                                            const std::string& widths) {
    int mode = 1;
    int16_t ok = 0;
    Step([&] {
        RefService().SetupSqlRef(Login(), 0, "", sql, params, captions, widths, 0, 1, mode, 1, ok);
    });
    // ok starts at 0 and stays there when the set-up throws, so a refusal and an exception both
    // come back as nullopt.
    if (ok == 0) return std::nullopt;
    std::shared_ptr<suite::Recordset> rows;
    Step([&] { RefService().RunRef(); });
    // A step of its own: the chosen rows are asked for even if running the list failed, and rows
    // stays nullptr if this fails too.
    Step([&] { rows = RefService().ChosenRows(); });
    return rows;
}

void VoucherEntryRules::FreeItemReference(const std::string& key, std::string& value, suite::ReferArgs& args) {
    // The item key is bound to the placeholder, not pasted into the text. Captions and widths are
    // comma lists in the order of the three selected columns.
    std::optional<std::shared_ptr<suite::Recordset>> rows =
        RunList("Select Calias,Cvalue,CbarCode from UserDefine A, UserDef B where B.cdicdbname=? and B.cID = A.cID",
                {key}, "代码,自由项值,对应条码", "1500,2000,2000");
    if (!rows) return;  // the list could not be set up: the control decides
    if (*rows) Step([&] { value = (*rows)->Text("Cvalue"); });
    // Set even when nothing was chosen or the value could not be read; value then keeps what it
    // held.
    args.cancel = -1;
}

}  // namespace entry
