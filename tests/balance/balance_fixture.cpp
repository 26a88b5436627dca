/*
 * Writes plans, requisitions and stock straight into the account's tables, runs the balance and
 * the generation on them, and reads the outcome back as text. Load fills `list` through `summary`;
 * the mark methods look up rows in that same list, and Generate takes both the marks and the
 * options from what was loaded. A test therefore stores its data and options first, then loads,
 * marks and generates.
 */
#include "balance/balance_fixture.h"

#include "balance/balance_load.h"
#include "balance/balance_support.h"
#include "balance/purchase_generation.h"
#include "suite/services/clock.h"
#include "support/document_builder.h"
#include "support/plan_builder.h"

namespace balancetest {

BalanceTest::BalanceTest() : testsupport::ScriptedModuleTest(true) {
    suite::SessionConfig config;
    config.userId = login->userId;
    config.userName = login->userName;
    config.businessDate = login->date;
    services = std::make_shared<suite::LocalServices>(config, ui(), log,
                                                      std::make_unique<suite::FixedClock>("2026-12-14 09:30:00"));
    // The session gets its services before the summary is built on the same state; the fixed clock
    // keeps results independent of the day the tests run.
    state().session.services = services;
    summary = std::make_unique<balance::BalanceSummary>(state());
}

void BalanceTest::SetOption(const std::string& cid, const std::string& value, const std::string& sysId) {
    // Only changes an option row that already exists; for an unknown pair of `sysId` and `cid`
    // nothing is inserted.
    Db().Execute("update accinformation set cvalue = ? where csysid = ? and cid = ?", {value, sysId, cid});
}

void BalanceTest::Store(const Plan& plan) {
    testsupport::PlanBuilder builder(Db());
    builder.Id(plan.id).Code(plan.code).Date(plan.date).Department(plan.dep).Person(plan.person).Type(plan.type)
        .MadeBy().QuantitiesApproved();
    if (plan.verified) builder.Verified();
    for (const PlanLine& line : plan.lines)
        builder.Line(testsupport::PlanLineBuilder(line.autoid, line.inv)
                         .Quantity(line.approved)
                         .Approved(line.approved)
                         .Due(line.due));
    builder.Insert();
}

void BalanceTest::StoreRequisition(suite::Connection& conn, long long id, const std::string& code,
                                   const std::vector<RequisitionLine>& lines, const std::string& closer) {
    testsupport::DocumentBuilder requisition(conn, testsupport::kPurchaseRequisition);
    requisition.Id(id).Code(code);
    // The header's closer and each line's cbCloser are set separately, so one line can be closed
    // in an open requisition.
    if (!closer.empty()) requisition.Set("cCloser", closer);
    for (const RequisitionLine& l : lines)
        requisition.Line(testsupport::DocumentLine(l.autoid)
                             .Item(l.inv)
                             .Quantity(l.quantity)
                             .Set("iReceivedQTY", testsupport::TextOrNull(l.received))
                             .Set("cbCloser", testsupport::TextOrNull(l.closer)));
    requisition.Insert();
}

void BalanceTest::SetStock(const std::string& inv, const std::string& wh, const std::string& quantity) {
    // Deleting first keeps one row per item and warehouse, so a second call replaces the quantity
    // instead of adding to it; other warehouses keep theirs.
    Db().Execute("delete from CurrentStock where cInvCode = ? and cWhCode = ?", {inv, wh});
    Db().Execute(
        "insert into CurrentStock (cWhCode, cInvCode, iQuantity, fStopQuantity, fInQuantity, fOutQuantity, bStopFlag,"
        " bGSPStop, isotype) values (?, ?, ?, 0, 0, 0, 0, 0, 0)",
        {wh, inv, quantity});
}

void BalanceTest::ClearStock(const std::string& inv) { Db().Execute("delete from CurrentStock where cInvCode = ?", {inv}); }

std::string BalanceTest::Value(const std::string& sql, const suite::Params& params) {
    auto v = Db().Scalar(sql, params);
    // A query without a row gives a text of its own, so it cannot pass for an empty value.
    return v ? v->Text() : std::string("<no row>");
}

void BalanceTest::Load() { balance::LoadBalanceList(state(), *summary, where, list); }

int BalanceTest::RowOf(long long autoid) const {
    // The search starts below the heading row, which leaves 0 free to mean absent.
    for (int row = 1; row < list.RowCount(); ++row)
        if (At(row, "autoid") == std::to_string(autoid)) return row;
    return 0;
}

int BalanceTest::SubtotalOf(const std::string& inv) const {
    for (int row = 1; row < list.RowCount(); ++row)
        if (At(row, "cinvcode") == inv + balance::kSubtotalSuffix) return row;
    return 0;
}

std::string BalanceTest::At(int row, const std::string& key) const { return balance::Cell(list, row, key); }

std::vector<std::string> BalanceTest::Codes() const {
    std::vector<std::string> out;
    // Subtotal rows are included, with their suffix.
    for (int row = 1; row < list.RowCount(); ++row) out.push_back(At(row, "cinvcode"));
    return out;
}

// The line must be in the loaded list, since RowOf gives 0 for an absent one and the mark would
// land on the heading row.
void BalanceTest::MarkRow(long long autoid) { balance::SetCell(list, RowOf(autoid), "selcol", "Y"); }

void BalanceTest::MarkSubtotal(const std::string& inv) { balance::SetCell(list, SubtotalOf(inv), "selcol", "Y"); }

void BalanceTest::Generate() {
    // The mode comes from the summary's options, so an option changed after Load counts only once
    // Load has run again.
    if (summary->Options().totalByItem)
        balance::MakePurAppByInv(state(), summary->Options(), list, templateEntry);
    else
        balance::MakePurAppByRow(state(), summary->Options(), list, templateEntry);
}

std::string BalanceTest::Column(const std::string& sql, const suite::Params& params) {
    return Column(Db(), sql, params);
}

std::string BalanceTest::Column(suite::Connection& conn, const std::string& sql, const suite::Params& params) {
    suite::Recordset rs = conn.Query(sql, params);
    std::string out;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Separators go before every row and value but the first: two rows (1, NULL) and (2, x)
        // give "1 NULL|2 x", and no rows give an empty text.
        if (rs.Position() > 0) out += "|";
        for (int i = 0; i < rs.FieldCount(); ++i) {
            if (i > 0) out += " ";
            out += rs.Field(i).IsNull() ? "NULL" : rs.Field(i).Text();
        }
    }
    return out;
}

void BalanceTest::ExpectDone(const std::string& codes) {
    ui().ExpectNotice("生成请购单完成!请购单号: " + codes, "提示");
}
void BalanceTest::ExpectNothingMade() { ui().ExpectNotice("库存已满足,未生成请购单", "提示"); }

}  // namespace balancetest
