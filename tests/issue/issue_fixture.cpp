/*
 * Sets up the module state for the issuing tests and gives them ways to create plans and
 * documents, open host windows and read results back. The constructor connects services and
 * registered windows to the state, which the entry classes and plug-ins made later all share.
 * Plans and stored requisitions go to the database through builders, while NewDocument and
 * MadeFromPlans fill a host window that the test then saves. Prompts are scripted before the
 * action that raises them, and the results are read from the plan lines as text.
 */
#include "issue/issue_fixture.h"

#include "db/host_decimals.h"
#include "entry/cls_main.h"
#include "entry/option_snapshot.h"
#include "issue/cls_make_vouch.h"
#include "issue/windows.h"
#include "suite/services/clock.h"
#include "support/document_builder.h"
#include "support/plan_builder.h"

namespace issuetest {

IssueTest::IssueTest() : testsupport::ScriptedModuleTest(true) {
    // The services run under the same user and business date as the login, so values taken from
    // either agree.
    suite::SessionConfig config;
    config.userId = login->userId;
    config.userName = login->userName;
    config.businessDate = login->date;
    // The fixed clock makes time stamps predictable: the fill test expects a making time of
    // exactly 2026-12-15 09:30:00.
    services = std::make_shared<suite::LocalServices>(config, ui(), log,
                                                      std::make_unique<suite::FixedClock>("2026-12-15 09:30:00"));
    state().session.services = services;
    // The state and the fixture share this one registry, so a window taken through `windows` comes
    // from the same place the module looks.
    issue::RegisterWindows(*windows);
    state().session.windows = windows;
}

// This only updates: a cid with no 'ST' row in accinformation stays absent and no error is raised.
// Options under another csysid have to be set with SQL of their own.
void IssueTest::SetOption(const std::string& cid, const std::string& value) {
    Db().Execute("update accinformation set cvalue = ? where csysid = 'ST' and cid = ?", {testsupport::TextOrNull(value), cid});
}

void IssueTest::StorePlan(const Plan& plan, const std::vector<PlanLine>& lines) {
    testsupport::PlanBuilder builder(Db());
    builder.Id(plan.id).Code(plan.code).Date(plan.date).Department(plan.dep).Person("001").Type(plan.type)
        .Set("citem_class", "00").Set("citemcode", "001").Set("cname", "厂房改造工程").MadeBy().QuantitiesApproved()
        .Set("cdefine1", "表头" + plan.code);
    if (plan.verified) builder.Verified("审核人", plan.date);
    if (plan.closed) builder.Closed();
    for (const PlanLine& l : lines) {
        const bool requisitionMade = !l.cpcode.empty() && l.cpcode != "bsuscess";
        // Quantity and approved quantity get the same figure, so a test cannot make them differ
        // through PlanLine.
        builder.Line(testsupport::PlanLineBuilder(l.autoid, l.inv)
                         .Warehouse("01")
                         .Quantity(l.approved)
                         .Approved(l.approved)
                         .Pieces(l.pieces)
                         .Due("2026-12-20")
                         .Balanced(l.cpcode)
                         .RequisitionLine(requisitionMade ? std::optional<long long>(500 + l.autoid) : std::nullopt)
                         .Requested(l.requested)
                         .Issued(l.issued)
                         .Set("cdefine22", "行" + std::to_string(l.autoid)));
    }
    builder.Insert();
}

// A query without rows gives "<no row>", so a missing record is not mistaken for an empty value.
std::string IssueTest::Value(const std::string& sql, const suite::Params& params) {
    auto value = Db().Scalar(sql, params);
    return value ? value->Text() : std::string("<no row>");
}

// The column name is joined into the statement because a parameter can stand only for a value; the
// line number is bound.
std::string IssueTest::LineValue(long long autoid, const std::string& column) {
    return Value("select " + column + " from qv_MaterialAppVouchs where autoid = ?", {autoid});
}

// Unlike LineValue this keeps NULL apart from empty text. With "/" as separator, a zero followed
// by a NULL reads "0/-".
std::string IssueTest::LineValues(long long autoid, const std::string& columns, const std::string& separator) {
    suite::Recordset rs = Db().Query("select " + columns + " from qv_MaterialAppVouchs where autoid = ?", {autoid});
    if (rs.Eof()) return "<no row>";
    std::string out;
    for (int i = 0; i < rs.FieldCount(); ++i)
        out += (i > 0 ? separator : "") + (rs.Field(i).IsNull() ? std::string("-") : rs.Field(i).Text());
    return out;
}

std::shared_ptr<suite::HostVoucherWindow> IssueTest::Window(suite::HostVoucherKind kind) {
    return Window(kind, login);
}

std::shared_ptr<suite::HostVoucherWindow> IssueTest::Window(suite::HostVoucherKind kind,
                                                            std::shared_ptr<suite::Login> on) {
    return Window(kind, std::move(on), ui());
}

std::shared_ptr<suite::HostVoucherWindow> IssueTest::Window(suite::HostVoucherKind kind, suite::Ui& asks) {
    return Window(kind, login, asks);
}

std::shared_ptr<suite::HostVoucherWindow> IssueTest::MadeFromPlans(suite::HostVoucherKind kind,
                                                                   const std::string& mark) {
    // The filter and the reference window are scripted before the click, because ButtonClick runs
    // through both before it returns.
    auto w = Window(kind);
    ui().ExpectFilter("ST[__]Tavrel单表头列表", {});
    // Any kind other than MaterialOutbound expects the requisition caption, so this helper suits
    // those two kinds.
    ui().ExpectModal(kind == suite::HostVoucherKind::MaterialOutbound ? "材料出库单参照Tavrel生单"
                                                                      : "领料申请单参照Tavrel生单",
                     [mark](suite::ModalWindow& m) {
                         // A failed ASSERT leaves only this lambda; MadeFromPlans still returns
                         // the window, perhaps without lines.
                         ASSERT_TRUE(m.ModalAction(mark));
                         ASSERT_TRUE(m.ModalAction("press tlbmakevouch"));
                     });
    entry::ClsMain cls(shared_state());
    std::string button = "tlbMakeVouch", menu = "tlbmenuplugin1";
    cls.ButtonClick(button, menu, *w, w->ctlVoucher);
    return w;
}

// The other overloads end here. `asks` is taken by reference and the log by address, so both must
// last as long as the window uses them.
std::shared_ptr<suite::HostVoucherWindow> IssueTest::Window(suite::HostVoucherKind kind,
                                                            std::shared_ptr<suite::Login> on, suite::Ui& asks) {
    std::shared_ptr<entry::ModuleState> st = shared_state();
    suite::HostModuleClasses classes;
    // The factories capture the shared state by value, which keeps it alive for as long as the
    // window holds them.
    classes.NewEntryClass = [st] { return std::make_shared<entry::ClsMain>(st); };
    classes.NewPlugin = [st](const std::string& name) { return issue::NewToolbarPlugin(*st, name); };
    // The decimals are read once, while the window is being opened, so a test that changes them
    // must do so before calling Window.
    auto window = std::make_shared<suite::HostVoucherWindow>(kind, std::move(on), asks, business, classes,
                                                             db::ReadHostDecimals(Db()), &log);
    // This option is read again at each call, so a SetOption made after the window was opened
    // still counts.
    window->StockByWarehouse = [st] { return entry::ReadOptions(st->session).byWarehouse; };
    return window;
}

void IssueTest::NewDocument(suite::HostVoucherWindow& w, const std::vector<HostLine>& lines,
                            const std::string& warehouse) {
    w.AddNew();
    w.ctlVoucher.SetHeaderText("cdepcode", "0101");
    // Both requisition kinds get no warehouse in the header, and the `warehouse` argument has no
    // effect for them.
    if (w.Kind() != suite::HostVoucherKind::MaterialRequisition && w.Kind() != suite::HostVoucherKind::PurchaseRequisition)
        w.ctlVoucher.SetHeaderText("cwhcode", warehouse);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Body rows count from 1, so lines[0] goes to row 1.
        int n = static_cast<int>(i) + 1;
        w.ctlVoucher.SetBodyText(n, "cinvcode", lines[i].inv);
        w.ctlVoucher.SetBodyText(n, "iquantity", lines[i].quantity);
        // A purchase requisition keeps its quantity in a column of its own, which its orders take.
        if (w.Kind() == suite::HostVoucherKind::PurchaseRequisition)
            w.ctlVoucher.SetBodyText(n, "fquantity", lines[i].quantity);
        w.ctlVoucher.SetBodyText(n, "inum", lines[i].pieces);
        // Empty plan fields leave the row without a link to a plan, as for an item issued outside
        // any plan.
        w.ctlVoucher.SetBodyText(n, "cdefine29", lines[i].planCode);
        w.ctlVoucher.SetBodyText(n, "cdefine30", lines[i].planLine);
    }
}

// An empty `refusal` means the save must succeed. A wrong outcome is recorded here without
// stopping the test, so callers that need the saved document wrap the call in ASSERT_TRUE.
bool IssueTest::SaveExpecting(suite::HostVoucherWindow& w, const std::string& refusal) {
    if (!refusal.empty()) ui().ExpectNotice(refusal);
    bool saved = w.Save();
    EXPECT_EQ(saved, refusal.empty()) << refusal;
    return saved;
}

bool IssueTest::DeleteConfirmed(suite::HostVoucherWindow& w, const std::string& refusal) {
    // The question is scripted ahead of the refusal because the person has to confirm before the
    // delete is tried.
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes, "提示");
    if (!refusal.empty()) ui().ExpectNotice(refusal);
    const bool deleted = w.Delete();
    EXPECT_EQ(deleted, refusal.empty()) << refusal;
    return deleted;
}

// The number paired with each line is the document line's own autoid; the plan line it draws on is
// in planLine. No window save takes place, so a plan line's requested quantity has to be given
// separately, through PlanLine::requested. Id 7 is stored under the code "RQ7".
void IssueTest::StoreRequisition(long long id, const std::vector<std::pair<long long, HostLine>>& lines) {
    testsupport::DocumentBuilder requisition(Db(), testsupport::kMaterialRequisition);
    requisition.Id(id).Code("RQ" + std::to_string(id)).Date("2026-12-10").Set("vt_id", 5LL).Set("cdepcode", "0101");
    for (const auto& [autoid, l] : lines)
        requisition.Line(testsupport::DocumentLine(autoid)
                             .Item(l.inv)
                             .Quantity(l.quantity)
                             .Pieces(l.pieces)
                             .ForPlanLine(l.planCode, l.planLine));
    requisition.Insert();
}

std::shared_ptr<entry::ModuleForm> IssueTest::ReferenceWindow(const std::string& filterWhere) {
    auto w = windows->Take("frmmakevouch_key", state());
    // The registry may hand back a window that is already loaded. Unloading first makes
    // EnsureLoaded load again, and the condition is set in between so that this load uses it.
    w->Unload();
    w->SetFilterWhere(filterWhere);
    w->EnsureLoaded();
    return w;
}

}  // namespace issuetest
