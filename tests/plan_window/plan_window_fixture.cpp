/*
 * Arranges demo data and drives the plan window for the tests built on this fixture. The
 * constructor registers the window types before anything can open one. A test then usually stores
 * plans, options or rules in the account's database, opens a window through the portal, and acts
 * on it with console-style lines. The button sets are compared with what the window enables in
 * each state. TearDown settles the scripted prompts, so a prompt left unanswered or unexpected
 * fails the test even when its own checks passed.
 */
#include "plan_window/plan_window_fixture.h"

#include "suite/services/numbering.h"
#include "support/plan_builder.h"

namespace plantest {

const std::set<std::string> kEmptyWindow = {"print",  "printview", "export", "lastpage", "locate",
                                            "refresh", "add",      "perview", "next",    "help"};
// The demo company links the equipment module's work plans, so 生单 is offered while editing.
const std::set<std::string> kEditing = {"save", "back", "addarow", "deletearow", "cmakevouch", "cmakevouch/cworkplan", "help"};
// Differs from kVerifiedPlan only in the stage buttons: august and check here, uncheck and close
// there. Edit and del are in both.
const std::set<std::string> kUnverifiedPlan = {
    "print",   "printview", "export",     "august",     "check",           "firstpage",
    "prepage", "nextpage",  "lastpage",   "locate",     "refresh",         "add",
    "add/Copyvouch", "edit", "del",       "localvouch", "localvouch/perview", "localvouch/next",
    "localvouch/cplan", "perview", "next", "help"};
const std::set<std::string> kVerifiedPlan = {
    "print",   "printview", "export",     "uncheck",    "close",           "firstpage",
    "prepage", "nextpage",  "lastpage",   "locate",     "refresh",         "add",
    "add/Copyvouch", "edit", "del",       "localvouch", "localvouch/perview", "localvouch/next",
    "localvouch/cplan", "perview", "next", "help"};

// The account, the scripted ui and the station are members, so they are already built when this
// body runs.
PlanWindowTest::PlanWindowTest() {
    plan::RegisterWindows(*station.windows);
    // The tests type their codes: the numbering leaves the code to the person, as it ships.
    account.Db().Execute("UPDATE suite_numbering_rule SET bmanual = 1, bretake = 1");
}

void PlanWindowTest::TearDown() {
    // The streamed front() is evaluated only when the check fails, so it never touches an empty
    // list.
    EXPECT_TRUE(ui.Failures().empty()) << ui.Failures().front();
    EXPECT_TRUE(ui.Leftover().empty()) << ui.Leftover().front();
    // Runs before the station member is destroyed. Tabs holding other forms fail the cast and are
    // skipped.
    for (const auto& tab : station.portal->Tabs())
        if (auto* w = dynamic_cast<plan::FrmVouch*>(tab.form.get())) w->ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
}

// Null when the current form is not a plan window.
plan::FrmVouch* PlanWindowTest::Current() { return dynamic_cast<plan::FrmVouch*>(station.portal->CurrentForm()); }

plan::FrmVouch& PlanWindowTest::Open() {
    station.portal->ClickMenu("KY15");
    plan::FrmVouch* w = Current();
    // A helper returning a reference cannot use ASSERT, so it throws, which fails the test before
    // a null window is used.
    if (!w) throw std::runtime_error("no plan window");
    return *w;
}

plan::FrmVouch& PlanWindowTest::OpenPlan(long long id) {
    std::string cmd = suite::BuildPortalCommandLine("KY15", "Tavrel单", "WT", "ST093300", std::to_string(id));
    station.portal->RunCommand(cmd);
    plan::FrmVouch* w = Current();
    if (!w) throw std::runtime_error("no plan window");
    return *w;
}

void PlanWindowTest::Store(const StoredPlan& p) {
    testsupport::PlanBuilder plan(account.Db());
    plan.Id(p.id).Code(p.code).Date("2026-12-01").VoucherType(1).Department(p.dep).Type("01").MadeBy()
        .Flow(p.iverifystate, p.iswfcontrolled);
    // Each flag is applied on its own: verified does not imply approved, and approved is true
    // unless the test says otherwise.
    if (p.approved) plan.QuantitiesApproved("审核人", "2026-12-01");
    if (p.verified) plan.Verified("审核人");
    if (p.closed) plan.Closed("审核人");
    for (const StoredLine& l : p.lines)
        plan.Line(testsupport::PlanLineBuilder(l.autoid, l.inv)
                      .Quantity(l.quantity)
                      .Approved(l.approved)
                      .Cost("2")
                      .Set("tcost", 3LL)
                      .Due("2026-12-20")
                      .Balanced(l.cpcode));
    plan.Insert();
}

// Matches the option by id or by name. It is an update, so an option without a row stays absent.
void PlanWindowTest::SetOption(const std::string& sys, const std::string& cid, const std::string& value) {
    account.Db().Execute("update accinformation set cvalue = ? where csysid = ? and (cid = ? or cname = ?)",
                         {value, sys, cid, cid});
}

void PlanWindowTest::UseNumbering(bool manual, bool retake) {
    suite::StoreNumberingRule(account.Db(),
                              suite::NumberingRule{"7201", manual, retake, {{suite::kRunningNumberKind, "流水号", "", 4}}});
}

void PlanWindowTest::ReleaseFlow() {
    account.Db().Execute(
        "insert into q9workflow.Table_WorkFlowRelease(cbizobjectid, cacc_id, cyear, status) values('7201', '001', "
        "'2026', 0)");
}

// Reads only the rows of this station's session; rights held by another session do not show.
std::set<std::string> PlanWindowTest::HeldRights() {
    std::set<std::string> held;
    suite::Recordset rs = account.Db().Query(
        "select cauth_id from hxsystem.ky_Task_Common where csession = ? and cauth_id like 'ST0933%'",
        {station.login->SessionKey()});
    for (; !rs.Eof(); rs.MoveNext()) held.insert(rs.Field(0).Text());
    return held;
}

std::string PlanWindowTest::Value(const std::string& sql, const suite::Params& params) {
    auto v = account.Db().Scalar(sql, params);
    // The marker keeps a missing row apart from a row whose value is empty text.
    return v ? v->Text() : "<no row>";
}

// A set, so that comparison with the expected buttons ignores toolbar order.
std::set<std::string> PlanWindowTest::Pressable(const plan::FrmVouch& w) {
    std::vector<std::string> keys = w.HXToolbar1.EnabledKeys();
    return {keys.begin(), keys.end()};
}

// Leaves the plan unsaved, so the test chooses how to end the edit.
void PlanWindowTest::TypePlan(plan::FrmVouch& w, const std::string& code, const std::vector<std::string>& items) {
    Do(w, "head ccode " + code);
    Do(w, "head cdepcode 0101");
    Do(w, "head crdcode 01");
    for (size_t i = 0; i < items.size(); ++i) {
        std::string line = std::to_string(i + 1);
        Do(w, "cell " + line + " cinvcode " + items[i]);
        // The entry rules take a quantity only on a line with an item.
        if (items[i].empty()) ui.ExpectNotice("请先输入存货信息!");
        Do(w, "cell " + line + " iquantity 10");
    }
}

}  // namespace plantest
