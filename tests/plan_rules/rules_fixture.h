// A new plan in the plan voucher's control on the demo company, with the entry rules attached, as
// a person sees it after "add": the card's display template, an empty header dated 2026-12-14
// (also the business date) and no lines. Tests edit it with the control's own user actions.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plan/rules/plan_entry_rules.h"
#include "plan/store/plan_voucher.h"
#include "support/offer_recording_ui.h"
#include "support/scripted_state.h"
#include "suite/services/services.h"

namespace rulestest {

// The window's side as far as the storage asks for it: nothing these tests need.
class QuietWindow : public plan::PlanWindowHooks {
public:
    void RunCommand(const std::string&) override {}
    void SetTB(const std::string&) override {}
    void CheckSC() override {}
};

// The session's services; a test may replace the data-rights service.
class TestServices : public suite::LocalServices {
public:
    using suite::LocalServices::LocalServices;
    std::function<std::unique_ptr<suite::DataRights>()> rights;
    std::unique_ptr<suite::DataRights> NewDataRights() override {
        return rights ? rights() : suite::LocalServices::NewDataRights();
    }
};

using testsupport::OfferRecordingUi;

class RulesTest : public testsupport::ScriptedModuleTest {
protected:
    RulesTest();

    suite::VoucherControl& Ctl() { return voucher->ctlVoucher1; }
    plan::PlanEntryRules& Rules() { return *rules; }
    suite::Connection& Db() { return account.Db(); }
    OfferRecordingUi& Offers() { return *offers; }

    std::string Cell(int line, const std::string& key) { return Ctl().bodyText(line, key); }
    std::string Head(const std::string& key) { return Ctl().headerText(key); }
    // The line filled as a person fills it: the item typed into cinvcode, the line left and
    // visited again (so that its cells are locked by its item's unit group), then the quantity.
    void TypeItem(int line, const std::string& item, const std::string& quantity = "");
    // Makes another line current and then `line` again.
    void Revisit(int line);
    // Sets an option row's value (NULL for nullopt); `byName` for rows found by cName.
    void SetOption(const std::string& sysId, const std::string& id, const std::optional<std::string>& value);
    void SetFloatRateRule(const std::optional<std::string>& value);
    void RemoveOption(const std::string& sysId, const std::string& id);
    // The user "demo" restricted to these departments (nullopt: not restricted).
    void RestrictDepartments(const std::optional<std::vector<std::string>>& codes);
    // Department rights on or off (option 7241).
    void DepartmentRightsOption(bool on) { SetOption("ST", "7241", on ? "1" : "0"); }
    // Which line cells are locked, of inum, iinvexchrate, iquantity, cinvcode ("inum,iinvexchrate").
    std::string Locks(int line);
    // How often the call log holds component.member.
    size_t Calls(const std::string& component, const std::string& member) { return log.Count(component, member); }

    suite::CallLog log;
    std::shared_ptr<TestServices> services;
    std::shared_ptr<OfferRecordingUi> offers;
    QuietWindow window;
    std::unique_ptr<plan::PlanVoucher> voucher;
    std::unique_ptr<plan::PlanEntryRules> rules;
    int popups = 0;
};

}  // namespace rulestest
