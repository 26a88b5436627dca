/*
 * Sets up a plan voucher with its session, window and services, and gives tests the means to fill,
 * store and read plans. The constructors put the services into the session, build the voucher on
 * the state and the window, and then point the window back at the voucher. New plans are typed
 * into the control, while stored ones are written through a builder and come into the control by a
 * normal load. Value and Snapshot read the database directly, so they show what was stored and not
 * what the control holds.
 */
#include "plan_store/plan_store_fixture.h"

#include "suite/services/clock.h"
#include "suite/db/xml_document.h"
#include "support/plan_builder.h"
#include "support/statement_failures.h"

namespace plantest {

void RecordingWindow::RunCommand(const std::string& key) {
    calls.push_back("run " + key);
    // Counted before the key is acted on, because lastpage and refresh make round trips of their
    // own.
    roundTripsAtCommand = suite::ServerRoundTripsInProcess();
    if (key == "lastpage") {
        // An aggregate returns a row even for an empty list, and coalesce makes its value 0, so
        // there is text to read and the load is then asked for id 0.
        auto last = db_.Scalar("select coalesce(max(id), 0) from qv_kcmaterialapplist");
        voucher->LoadVoucherById(last->Text());
    } else if (key == "refresh") {
        voucher->ReloadVoucher();
    }
}

PlanStoreTest::PlanStoreTest() {
    suite::SessionConfig config;
    config.userId = login->userId;
    config.userName = login->userName;
    config.businessDate = login->date;
    services = std::make_shared<TestServices>(config, ui(), log,
                                              std::make_unique<suite::FixedClock>("2026-12-15 09:30:00"));
    state().session.services = services;
    voucher = std::make_unique<plan::PlanVoucher>(state(), window);
    // Voucher and window refer to each other. The window exists first, as a member, and a lastpage
    // or refresh before this line would have no voucher to call.
    window.voucher = voucher.get();
    UseNumbering(false);
}

// Changes an existing row only: a cid without a row under 'ST' stays unset, and no error tells of
// it.
void PlanStoreTest::SetOption(const std::string& cid, const std::string& value) {
    Db().Execute("update accinformation set cvalue = ? where csysid = 'ST' and cid = ?", {value, cid});
}

void PlanStoreTest::UseNumbering(bool manual) {
    suite::StoreNumberingRule(Db(), suite::NumberingRule{"7201", manual, true, {{suite::kRunningNumberKind, "流水号", "", 4}}});
    // The session's flag is set along with the stored rule so that the two agree on who gives the
    // code.
    state().numbering.manualEdit = manual ? -1 : 0;
}

void StartNewPlanIn(plan::PlanVoucher& voucher, const std::string& maker, const std::vector<Line>& lines,
                    const std::string& dep) {
    suite::VoucherControl& ctl = voucher.ctlVoucher1;
    voucher.SetVoucherData({});
    pugi::xml_document head, body;
    ctl.GetVoucherDom(head, body);
    ctl.LoadVoucher(0, head, body);
    ctl.SetVoucherState(suite::kVoucherAdding);
    ctl.SetHeaderText("cdepcode", dep);
    ctl.SetHeaderText("cdepname", "部门" + dep);
    ctl.SetHeaderText("ddate", "2026-12-14");
    ctl.SetHeaderText("cmaker", maker);
    ctl.SetHeaderText("bappend", "否");
    for (size_t i = 0; i < lines.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        ctl.SetBodyText(n, "cinvcode", lines[i].inv);
        ctl.SetBodyText(n, "iquantity", lines[i].quantity);
        ctl.SetBodyText(n, "pcost", lines[i].cost);
        ctl.SetBodyText(n, "pprice", lines[i].amount);
        ctl.SetBodyText(n, "dduedate", lines[i].due);
    }
}

OtherStation::OtherStation(const std::string& connectionText) {
    login->dbName = connectionText;
    login->userName = "另一用户";
    state->session.login = login;
    state->session.ui = ui;
    state->session.loggedIn = true;
    // A connection of its own to the same account; the window created below keeps a reference to
    // it.
    state->Conn().Open(connectionText);
    suite::SessionConfig config;
    config.userId = login->userId;
    config.userName = login->userName;
    config.businessDate = login->date;
    config.stationName = "另一站点";
    services = std::make_shared<TestServices>(config, *ui, log,
                                              std::make_unique<suite::FixedClock>("2026-12-15 09:30:00"));
    state->session.services = services;
    window = std::make_unique<RecordingWindow>(state->Conn());
    voucher = std::make_unique<plan::PlanVoucher>(*state, *window);
    window->voucher = voucher.get();
    state->numbering.manualEdit = 0;
}

void PlanStoreTest::StartNewPlan(const std::vector<Line>& lines, const std::string& dep) {
    StartNewPlanIn(V(), login->userName, lines, dep);
}

// Quantities are approved whatever `verified` says, so by default the plan is approved but not yet
// verified.
void PlanStoreTest::StorePlan(long long id, const std::string& code, const std::string& dep,
                              const std::vector<std::pair<long long, Line>>& lines, bool verified) {
    testsupport::PlanBuilder plan(Db());
    plan.Id(id).Code(code).Date("2026-12-01").Department(dep).MadeBy().QuantitiesApproved();
    if (verified) plan.Verified();
    for (const auto& [autoid, line] : lines)
        plan.Line(testsupport::PlanLineBuilder(autoid, line.inv)
                      .Quantity(line.quantity)
                      .Cost(line.cost)
                      .Amount(line.amount)
                      .Due(line.due));
    plan.Insert();
}

void PlanStoreTest::Show(long long id) { V().LoadVoucherById(std::to_string(id)); }

void PlanStoreTest::Edit(long long id) {
    Show(id);
    Ctl().SetVoucherState(suite::kVoucherEditing);
}

std::string PlanStoreTest::Value(const std::string& sql, const suite::Params& params) {
    auto value = Db().Scalar(sql, params);
    // The marker keeps a query that found no row apart from one that found empty text.
    return value ? value->Text() : "<no row>";
}

std::string PlanStoreTest::Snapshot() {
    std::string out;
    // Taking all columns brings in the row version too, and the fixed order makes two snapshots
    // comparable as plain text.
    for (const char* sql : {"select * from qv_MaterialAppVouch order by id", "select * from qv_MaterialAppVouchs order by autoid"}) {
        suite::Recordset rs = Db().Query(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i) out += rs.Field(i).Text() + "|";
            out += "\n";
        }
    }
    return out;
}

void PlanStoreTest::FailOn(const std::string& event, const std::string& table, const std::string& when) {
    // The name is built from table and event alone, so a second call for the same pair asks for
    // the same trigger name even with another `when`. The text "boom" has to match the one in
    // Boom.
    testsupport::AddFailingTrigger(Db(), "fail_" + table + "_" + event, event, table, when, "boom");
}

std::string PlanStoreTest::Boom() { return testsupport::RefusalText(Db(), "boom"); }

}  // namespace plantest
