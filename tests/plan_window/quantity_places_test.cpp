// A plan line's quantity is stored with the decimals the account keeps of quantities ("AA" 19), as
// the window and the paper show it: a typed or imported figure with more is refused naming the
// decimals, and one the program works out (pieces times rate, a work plan's spare part) is rounded
// to them; the stored row's amount is worked out from the quantity kept.
#include <map>

#include "plan/window/frm_export_excel.h"
#include "plan/window/frm_work_plan_make_vouch.h"
#include "plan_window/import_window_fixture.h"
#include "suite/base/decimal.h"

namespace plantest {
namespace {

class QuantityPlacesTest : public SpreadsheetImportTest {
protected:
    // Each stored line of the plan as "quantity amount", plain numbers, in line order.
    std::vector<std::string> Stored(const std::string& code) {
        suite::Recordset rs = account.Db().Query(
            "select l.iquantity, l.pprice from qv_MaterialAppVouchs l join qv_MaterialAppVouch h on h.id = l.id"
            " where h.ccode = ? order by l.autoid",
            {code});
        std::vector<std::string> lines;
        for (const auto& r : rs.Rows())
            lines.push_back(suite::Decimal::FromText(r[0].Text()).ToString() + " " +
                            suite::Decimal::FromText(r[1].Text()).ToString());
        return lines;
    }
    void Save(plan::FrmVouch& w) {
        ui.ExpectNotice("单据保存完成!");
        Do(w, "press save");
    }
};

struct TypedCase {
    const char* places;  // "AA" 19
    const char* typed;
    const char* kept;  // the cell and the stored quantity; empty: refused, the line keeps 8
    const char* fault = "";
};

const TypedCase kTypedCases[] = {
    {"2", "1234567.891234", "", "多于2位小数: 本账套的数量保留2位小数"},
    {"2", "0.000125", "", "多于2位小数: 本账套的数量保留2位小数"},
    {"2", "1,234,567.89", "1234567.89"},
    {"2", "12.50", "12.5"},
    {"2", " 3.1 ", "3.1"},
    {"3", "2.125", "2.125"},
    {"3", "2.1255", "", "多于3位小数: 本账套的数量保留3位小数"},
    {"0", "2.5", "", "不是整数: 本账套的数量不保留小数"},
    {"0", "1,000", "1000"},
    // Windows and paper show six decimals at most: an account that keeps more keeps six.
    {"8", "0.0000001", "", "多于6位小数: 本账套的数量保留6位小数"},
    {"8", "0.000125", "0.000125"},
};

// Per account: the quantity worked out from 0.3333 pieces of 角钢 (fixed rate 6) and its amount
// at the item's cost 22.5.
const std::map<std::string, const char*> kFromPieces = {
    {"2", "2 45"}, {"3", "2 45"}, {"0", "2 45"}, {"8", "1.9998 44.9955"}};

class TypedQuantityPlaces : public QuantityPlacesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TypedQuantityPlaces, ATypedQuantityIsTakenOnlyWithTheAccountsDecimalsAndPiecesGiveAKeptOne) {
    const std::string places = GetParam();
    SetOption("AA", "19", places);
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    TypePlan(w, "PLACES" + places, {});
    std::vector<std::string> expected;
    int line = 0;
    for (const TypedCase& c : kTypedCases) {
        if (c.places != places) continue;
        const std::string n = std::to_string(++line);
        SCOPED_TRACE(std::string("typed [") + c.typed + "]");
        Do(w, "cell " + n + " cinvcode 0101001");
        Do(w, "cell " + n + " iquantity 8");
        const std::string kept = *c.kept ? c.kept : "8";
        if (!*c.kept) {
            std::string plain = c.typed;
            ui.ExpectNotice("第" + n + "行 数量: " + plain + " " + c.fault + "!");
        }
        w.ctlVoucher1.UserEditCell(line, "iquantity", c.typed);
        EXPECT_EQ(suite::Decimal::FromText(w.ctlVoucher1.bodyText(line, "iquantity")).ToString(), kept);
        // 圆钢's cost is 4.8.
        expected.push_back(kept + " " + (suite::Decimal::FromText(kept) * suite::Decimal::FromText("4.8")).ToString());
    }
    const std::string n = std::to_string(++line);
    Do(w, "cell " + n + " cinvcode 0101003");
    Do(w, "cell " + n + " inum 0.3333");
    expected.push_back(kFromPieces.at(places));
    EXPECT_EQ(w.ctlVoucher1.bodyText(line, "iquantity") + " " + w.ctlVoucher1.bodyText(line, "pprice"),
              kFromPieces.at(places));
    Save(w);
    EXPECT_EQ(Stored("PLACES" + places), expected);
}

INSTANTIATE_TEST_SUITE_P(AccountDecimals, TypedQuantityPlaces, ::testing::Values("2", "3", "0", "8"));

// A workbook's quantity is held to the account's decimals as typing is: more decimals grey the
// row, naming them; the binary remainder a spreadsheet keeps of a sum (=0.1+0.2) is no decimal
// the person saw; the rows taken store what the sheet showed, and their amounts follow.
TEST_F(QuantityPlacesTest, AnImportedQuantityIsHeldToTheAccountsDecimalsAsTheSheetShowsIt) {
    Settings({{"cinvcode", 1, 1}, {"iquantity", 0, 0}});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    TypePlan(window, "PLACES-IMPORT", {});
    // =1234567.8+0.09 and =0.1+0.2 as a spreadsheet program keeps their results.
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"),
                               {"存货编码\t数量", "0101001\t1234567.891234", "0101002\t0.000125", "0201004\t1,250.50",
                                "0202002\t0.30000000000000004", "0301002\t1234567.8900000001", "0201001\t2.125"});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        const std::string fault = " 多于2位小数: 本账套的数量保留2位小数";
        EXPECT_EQ(w.RefusedBecause(1), "工作表第2行 数量: 1234567.891234" + fault);
        EXPECT_EQ(w.RefusedBecause(2), "工作表第3行 数量: 0.000125" + fault);
        EXPECT_EQ(w.RefusedBecause(6), "工作表第7行 数量: 2.125" + fault);
        for (int row : {3, 4, 5}) EXPECT_EQ(w.RefusedBecause(row), "") << row;
        EXPECT_EQ(w.VSG1.TextMatrix(4, 2), "0.3");
        EXPECT_EQ(w.VSG1.TextMatrix(5, 2), "1234567.89");
        w.HXToolbar1_OnCommand("selectall");
        EXPECT_EQ(w.MarkedRows(), (std::vector<int>{3, 4, 5}));
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    Save(window);
    // 深沟球轴承 18, 安全帽 25, 中性笔 1.5.
    EXPECT_EQ(Stored("PLACES-IMPORT"), (Strings{"1250.5 22509", "0.3 7.5", "1234567.89 1851851.835"}));
}

// A work plan's spare part keeps the quantity the reference window showed (rounded to the
// account's decimals), its amount from that; one the decimals turn into none is told and the plan
// stays as it was.
TEST_F(QuantityPlacesTest, AWorkPlansQuantityIsRoundedToTheAccountsDecimalsOrToldWhenItComesToNone) {
    account.Db().Execute("update EQ_QPlanInventory set fValue = 2.125 where AutoID = 3");
    account.Db().Execute("update EQ_QPlanInventory set fValue = 0.004 where AutoID = 4");
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    TypePlan(w, "PLACES-WP", {"0101001"});
    auto take = [&](const std::string& notice) {
        ui.ExpectFilter("EQ[__]作业计划明细表", {});
        ui.ExpectModal("Tavrel单参照作业计划生单", [&](suite::ModalWindow& m) {
            auto& r = dynamic_cast<plan::FrmWorkPlanMakeVouch&>(m);
            r.Act(suite::FormAction::Parse("mark 2"));
            r.Act(suite::FormAction::Parse("press tlbmakevouch"));
        });
        if (!notice.empty()) ui.ExpectNotice(notice);
        w.HXToolbar1_OnCommand(0, "cmakevouch", "cworkplan");
    };
    take("作业计划[WP2026002]的备件[0202001]数量0.004按本账套的2位小数为0, 不能填入Tavrel单!");
    ASSERT_EQ(w.ctlVoucher1.BodyRowCount(), 1);

    account.Db().Execute("update EQ_QPlanInventory set fValue = 24.005 where AutoID = 4");
    take("");
    ASSERT_EQ(w.ctlVoucher1.BodyRowCount(), 3);
    EXPECT_EQ(w.ctlVoucher1.bodyText(2, "iquantity"), "2.13");
    EXPECT_EQ(w.ctlVoucher1.bodyText(3, "iquantity"), "24.01");
    Save(w);
    // 六角螺栓 0.35, 劳保手套 3.5.
    EXPECT_EQ(Stored("PLACES-WP"), (Strings{"10 48", "2.13 0.7455", "24.01 84.035"}));
}

}  // namespace
}  // namespace plantest
