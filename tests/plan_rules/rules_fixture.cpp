/*
 * Sets up one empty plan voucher in adding state, with the entry rules attached, and offers short
 * cuts to type into it and to change options and rights. The constructor first puts the services
 * and the recording user interface into the session, then builds the voucher and its rules on that
 * state, and last loads the template and an empty document. The other methods either act on the
 * control as a person would or write straight to the test database.
 */
#include "plan_rules/rules_fixture.h"

#include "suite/services/clock.h"
#include "suite/controls/voucher_template.h"

namespace rulestest {

RulesTest::RulesTest() : testsupport::ScriptedModuleTest(true) {
    suite::SessionConfig config;
    config.userId = login->userId;
    config.userName = login->userName;
    config.businessDate = login->date;
    // The fixed clock keeps date rules, such as end dates of departments, from depending on the
    // day the tests run.
    services = std::make_shared<TestServices>(config, ui(), log,
                                              std::make_unique<suite::FixedClock>("2026-12-14 09:30:00"));
    state().session.services = services;
    offers = std::make_shared<OfferRecordingUi>(ui());
    state().session.ui = offers;

    voucher = std::make_unique<plan::PlanVoucher>(state(), window);
    rules = std::make_unique<plan::PlanEntryRules>(state(), *voucher);
    rules->PopupMenu = [this] { ++popups; };
    rules->Attach();

    // The card's display template; the header's current stock is shown in an item of its own.
    suite::LocalVoucherTemplate templates(log);
    std::vector<suite::TemplateItem> items = templates.GetTemplateData2(Db(), plan::kPlanCard, "1");
    suite::TemplateItem stock;
    stock.section = 0;
    stock.key = "currentquantity";
    stock.caption = "现存量";
    stock.order = 100;
    stock.editable = false;
    items.push_back(stock);
    Ctl().SetTemplate(items);

    voucher->SetVoucherData({});
    pugi::xml_document head, body;
    Ctl().GetVoucherDom(head, body);
    // The control's own empty document is loaded back into it, so the structure fits the template
    // set above. The adding state follows the load.
    Ctl().LoadVoucher(0, head, body);
    Ctl().SetVoucherState(suite::kVoucherAdding);
    Ctl().SetHeaderText("ddate", "2026-12-14");
    state().numbering.manualEdit = -1;  // numbers typed by hand unless a test says otherwise
}

// The line is left and entered again before the quantity is typed. An empty quantity leaves the
// line with its item only.
void RulesTest::TypeItem(int line, const std::string& item, const std::string& quantity) {
    Ctl().UserEditCell(line, "cinvcode", item);
    Revisit(line);
    if (!quantity.empty()) Ctl().UserEditCell(line, "iquantity", quantity);
}

void RulesTest::Revisit(int line) {
    const int other = line == 1 ? 2 : 1;
    // In a voucher of one line a second is added just for the visit and removed once the first is
    // selected again, so the row count does not change.
    const bool scratch = other > Ctl().BodyRowCount();
    if (scratch) Ctl().AddLine();
    Ctl().UserSelectLine(other);
    Ctl().UserSelectLine(line);
    if (scratch) Ctl().RemoveLine(other);
}

// No value writes NULL. The update touches only an existing row and does not create a missing one.
void RulesTest::SetOption(const std::string& sysId, const std::string& id, const std::optional<std::string>& value) {
    suite::Param v = suite::Null{};
    if (value) v = *value;
    Db().Execute("update accinformation set cvalue = ? where csysid = ? and cid = ?", {v, sysId, id});
}

void RulesTest::SetFloatRateRule(const std::optional<std::string>& value) {
    suite::Param v = suite::Null{};
    if (value) v = *value;
    Db().Execute("update accinformation set cvalue = ? where csysid = 'AA' and cname = 'iFloatRateRule'", {v});
}

// The id may be given as cid or as cname, so "7241" and "iFloatRateRule" both work.
void RulesTest::RemoveOption(const std::string& sysId, const std::string& id) {
    Db().Execute("delete from accinformation where csysid = ? and (cid = ? or cname = ?)", {sysId, id, id});
}

void RulesTest::RestrictDepartments(const std::optional<std::vector<std::string>>& codes) {
    suite::SetUserRestricted(Db(), login->userId, login->userName, codes.has_value());
    // Old grants go first, so the list given is the whole of the user's rights. An empty list
    // leaves him restricted with no department.
    Db().Execute("delete from suite_data_right where cuser_id = ?", {login->userId});
    if (codes)
        for (const std::string& c : *codes) suite::GrantDataRight(Db(), login->userId, "Department", "W", c);
}

// Names the locked cells in this fixed order, parted by commas, as in "inum,iinvexchrate"; empty
// when none is locked.
std::string RulesTest::Locks(int line) {
    std::string out;
    for (const char* key : {"inum", "iinvexchrate", "iquantity", "cinvcode"})
        if (Ctl().CellLocked(line, key)) out += (out.empty() ? "" : ",") + std::string(key);
    return out;
}

}  // namespace rulestest
