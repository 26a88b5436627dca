/*
 * Puts plans, options, column layouts and long item names into the temporary account's database,
 * opens the balance window through the portal menu, and reads its grid and the held rights back as
 * plain strings and sets. A test normally writes its data first and then calls Open; what it
 * writes later shows only after the window reloads. Dialogs and notices are announced to the
 * shared scripted interaction before the action that raises them, and TearDown settles that
 * account.
 */
#include "balance/window_fixture.h"

#include "balance/balance_support.h"
#include "balance/windows.h"
#include "suite/services/column_sets.h"
#include "support/plan_builder.h"

namespace balancetest {

// Commas are dropped wherever they stand, so "1,250.50" is parsed as "1250.50"; their grouping is
// not checked.
suite::Decimal Figure(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    return suite::Decimal::FromText(plain);
}

// The station is a member and so exists before this body runs. The windows must be registered
// before Open clicks the menu; the second station gets none, as the tests use only its login.
BalanceWindowTest::BalanceWindowTest() { balance::RegisterWindows(*station.windows); }

// An announced dialog or notice that never came fails the test here, even if the test itself
// checked nothing more. front() is evaluated only when the check fails, so never on an empty list.
void BalanceWindowTest::TearDown() {
    EXPECT_TRUE(ui.Failures().empty()) << ui.Failures().front();
    EXPECT_TRUE(ui.Leftover().empty()) << ui.Leftover().front();
}

// Gives null both when no form is current and when the current form is of another type.
balance::FrmMatter* BalanceWindowTest::Current() {
    return dynamic_cast<balance::FrmMatter*>(station.portal->CurrentForm());
}

balance::FrmMatter& BalanceWindowTest::Open(std::vector<suite::FilterValueChange> filter) {
    // Must be queued before the click, because the filter is answered while ClickMenu runs.
    ui.ExpectFilter("ST[__]需求均衡列表", std::move(filter));
    station.portal->ClickMenu("KY17");
    balance::FrmMatter* w = Current();
    // A test that cancels the filter therefore can't use Open; it clicks the menu itself and asks
    // Current for null.
    if (!w) throw std::runtime_error("no balance window");
    return *w;
}

void BalanceWindowTest::Store(const Plan& plan) {
    testsupport::PlanBuilder builder(account.Db());
    builder.Id(plan.id).Code(plan.code).Date(plan.date).Department(plan.dep).Person(plan.person).Type(plan.type)
        .MadeBy().QuantitiesApproved().Verified();
    // The approved figure serves as the requested quantity too, so a stored line is always
    // approved in full.
    for (const PlanLine& line : plan.lines)
        builder.Line(testsupport::PlanLineBuilder(line.autoid, line.inv)
                         .Quantity(line.approved)
                         .Approved(line.approved)
                         .Due(line.due));
    builder.Insert();
}

void BalanceWindowTest::SetOption(const std::string& cid, const std::string& value, const std::string& sysId) {
    // Only updates: an option without a row for this system and id stays absent, and no error
    // tells so.
    account.Db().Execute("update accinformation set cvalue = ? where csysid = ? and cid = ?", {value, sysId, cid});
}

void BalanceWindowTest::StoreLayout(const std::vector<std::pair<std::string, std::string>>& fieldsAndCaptions) {
    suite::ColumnLayout layout;
    layout.key = "7235";
    int order = 0;
    for (const auto& [field, caption] : fieldsAndCaptions) {
        suite::LayoutColumn c;
        c.field = field;
        c.caption = caption;
        // The position in the argument gives the column order, from 0. No column is stored as
        // modifiable, so a cell opens for typing only through the window's edit command.
        c.order = order++;
        c.canModify = false;
        layout.columns.push_back(c);
    }
    suite::StoreColumnLayout(account.Db(), layout, suite::kDefaultLayoutUser);
}

namespace {
const char* const kDemoItems[] = {"0101001", "0101002", "0101003", "0102001", "0102002", "0201001",
                                  "0201003", "0201004", "0202001", "0202002", "0301001", "0301002"};
}  // namespace

// A seven-digit code gets 3 to 6 zeros: index 0 gives 0101001000 (10 digits), index 3 gives
// 0102001000000 (13). As 4 divides 12, index 12 gives the same code as index 0.
std::string BalanceWindowTest::LongItemCode(size_t i) { return kDemoItems[i % 12] + std::string(3 + i % 4, '0'); }

void BalanceWindowTest::LengthenItems() {
    for (size_t i = 0; i < 12; ++i) {
        const std::string code = LongItemCode(i), old = kDemoItems[i];
        // i % 10 keeps the number to one digit and so the lengths equal. Items 0 and 10 share a
        // name; the closing letter, A to L, keeps the models distinct.
        account.Db().Execute("update inventory set cinvcode = ?, cinvname = ?, cinvstd = ? where cinvcode = ?",
                             {code, "热轧圆钢棒料Q235B第" + std::to_string(i % 10) + "批次用料",
                              "GB/T702-2017-D4" + std::to_string(i % 10) + "x6000-Q235B-HOT-ROLLED-" +
                                  std::string(1, static_cast<char>('A' + i)),
                              old});
        // The code is repeated in these tables and has to change with the item, or its stock would
        // no longer be found under it. Plan lines are not renamed, so plans need the long codes
        // when stored.
        account.Db().Execute("update Inventory_sub set cinvsubcode = ? where cinvsubcode = ?", {code, old});
        account.Db().Execute("update CurrentStock set cInvCode = ? where cInvCode = ?", {code, old});
    }
    account.Db().Execute("update department set cdepname = ? where cdepcode = '0101'",
                         {std::string("第一机械加工车间设备维修保障班组甲")});
}

std::string BalanceWindowTest::Value(const std::string& sql, const suite::Params& params) {
    auto v = account.Db().Scalar(sql, params);
    return v ? v->Text() : std::string("<no row>");
}

std::set<std::string> BalanceWindowTest::HeldRights() {
    std::set<std::string> held;
    // Reads the task table by this station's session key, so a right held by the second station
    // doesn't show up here.
    suite::Recordset rs = account.Db().Query(
        "select cauth_id from hxsystem.ky_Task_Common where csession = ? and cauth_id like 'ST0935%'",
        {station.login->SessionKey()});
    for (; !rs.Eof(); rs.MoveNext()) held.insert(rs.Field(0).Text());
    return held;
}

std::string BalanceWindowTest::At(const balance::FrmMatter& w, int row, const std::string& key) {
    return balance::Cell(w.VL1, row, key);
}

int BalanceWindowTest::RowOf(const balance::FrmMatter& w, const std::string& key, const std::string& value) {
    // Row 0 holds the headings, which leaves 0 free to mean that no row has the value.
    for (int row = 1; row < w.VL1.RowCount(); ++row)
        if (At(w, row, key) == value) return row;
    return 0;
}

// An item marked on two rows appears twice, in grid order; a marked subtotal appears with its own
// text, such as "0202002小计".
std::vector<std::string> BalanceWindowTest::Marked(const balance::FrmMatter& w) {
    std::vector<std::string> out;
    for (int row = 1; row < w.VL1.RowCount(); ++row)
        if (w.VL1.IsMarked(row)) out.push_back(At(w, row, "cinvcode"));
    return out;
}

}  // namespace balancetest
