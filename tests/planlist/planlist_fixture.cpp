/*
 * Builds the station a plan-list test works on and gives the test short ways to reach it. Windows
 * are opened through portal menu clicks, with the filter's answers queued in the scripted UI
 * beforehand. Plans, options and workflow rows go straight into the account's database, so a test
 * prepares them first and then opens a window on them. Teardown turns whatever the UI recorded as
 * failed or left over into test failures.
 */
#include "planlist/planlist_fixture.h"

#include "entry/menu_dispatcher.h"
#include "plan/window/frm_vouch.h"
#include "support/plan_builder.h"

namespace planlisttest {

Station::Station(testsupport::TempAccount& account, const std::string& name, suite::Ui& ui, int pageSize)
    : testsupport::Station(account, name, ui,
                           testsupport::StationSetup{.accountName = "演示账套",
                                                     .pageSize = pageSize,
                                                     .ownFolders = true,
                                                     .registerWindows = [](entry::WindowRegistry& windows) {
                                                         // The plan's own windows are registered beside the
                                                         // lists because tests open a plan from its list row.
                                                         plan::RegisterWindows(windows);
                                                         planlist::RegisterWindows(windows);
                                                     }}) {}

// The station is built on account and ui, which the class declares before it, so both exist first
// and outlive it.
PlanListTest::PlanListTest(int pageSize) : station(std::make_unique<Station>(account, "A", ui, pageSize)) {}

void PlanListTest::TearDown() {
    // The streamed front() runs only when the expectation fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(ui.Failures().empty()) << ui.Failures().front();
    EXPECT_TRUE(ui.Leftover().empty()) << ui.Leftover().front();
}

planlist::FrmVouchList& PlanListTest::OpenList(std::vector<suite::FilterValueChange> values) {
    // The answer has to be queued before the click, since the menu brings up the filter.
    ui.ExpectFilter("ST[__]Tavrel单列表", std::move(values));
    station->portal->ClickMenu("KY16");
    // The cast gives null both for no current form and for a form of another type; throwing ends
    // the test before a null is dereferenced.
    auto* w = dynamic_cast<planlist::FrmVouchList*>(Current());
    if (!w) throw std::runtime_error("no plan list");
    return *w;
}

planlist::FrmTrack& PlanListTest::OpenTrack(std::vector<suite::FilterValueChange> values) {
    ui.ExpectFilter("ST[__]计划跟踪", std::move(values));
    station->portal->ClickMenu("KY18");
    auto* w = dynamic_cast<planlist::FrmTrack*>(Current());
    if (!w) throw std::runtime_error("no tracking window");
    return *w;
}

void PlanListTest::Store(const Plan& p) {
    testsupport::PlanBuilder plan(account.Db());
    plan.Id(p.id).Code(p.code).Date("2026-12-01").VoucherType(1).Department(p.dep).Type("01").MadeBy()
        .QuantitiesApproved("审核人").Flow(p.iverifystate, p.iswfcontrolled);
    if (p.verified) plan.Verified("审核人", "2026-12-02");
    if (p.closed) plan.Closed("审核人");
    for (const Line& l : p.lines)
        plan.Line(testsupport::PlanLineBuilder(l.autoid, l.inv)
                      .Warehouse("01")
                      .Quantity(l.quantity)
                      .Approved(l.approved)
                      .Due("2026-12-20")
                      .Balanced(l.cpcode)
                      .Requested(l.fkout)
                      .Issued(l.fout)
                      .ClosedBy(l.closer)
                      .UsedFromStock(l.usecurrent)
                      .Set("cpautoid", testsupport::TextOrNull(l.cpautoid)));
    plan.Insert();
}

void PlanListTest::MarkLines(planlist::FrmVouchList& w, const std::set<std::string>& autoids) {
    int col = w.VL1.ColIndex("autoid");
    // Row 0 holds the captions. Ids that are not listed are passed over silently, and rows marked
    // earlier stay marked.
    for (int r = 1; r < w.VL1.RowCount(); ++r)
        if (autoids.count(w.VL1.CellText(r, col))) w.VL1.UserMark(r, true);
}

void PlanListTest::SetOption(const std::string& sys, const std::string& cid, const std::string& value) {
    // The same text is matched against id and name. This only updates, so an option without a row
    // stays absent and no error is raised.
    account.Db().Execute("update accinformation set cvalue = ? where csysid = ? and (cid = ? or cname = ?)",
                         {value, sys, cid, cid});
}

void PlanListTest::ReleaseFlow() {
    account.Db().Execute(
        "insert into q9workflow.Table_WorkFlowRelease(cbizobjectid, cacc_id, cyear, status) values('7201', '001', "
        "'2026', 0)");
}

std::set<std::string> PlanListTest::HeldRights(const std::string& prefix) {
    std::set<std::string> held;
    // The prefix goes into a LIKE pattern, so a % or _ in it would act as a wildcard.
    suite::Recordset rs = account.Db().Query(
        "select cauth_id from hxsystem.ky_Task_Common where csession = ? and cauth_id like ?",
        {station->login->SessionKey(), prefix + "%"});
    for (; !rs.Eof(); rs.MoveNext()) held.insert(rs.Field(0).Text());
    return held;
}

std::string PlanListTest::Value(const std::string& sql, const suite::Params& params) {
    auto v = account.Db().Scalar(sql, params);
    // A missing row and a NULL value read differently, so a test can tell them apart.
    if (!v) return "<no row>";
    return v->IsNull() ? "<null>" : v->Text();
}

std::vector<std::string> PlanListTest::CommandLines() {
    std::vector<std::string> lines;
    for (const suite::CallRecord& r : station->log.Find("portal", "RunCommand")) lines.push_back(r.arguments.at(0));
    return lines;
}

}  // namespace planlisttest
