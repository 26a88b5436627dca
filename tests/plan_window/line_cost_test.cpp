// A plan line's unit costs are its item's: typing into them is refused with the reason, and the
// amount on the screen, in the stored row, on paper and in the quota check is the quantity times
// the item's cost, whatever form the quantity was typed in and whichever way the line was filled.
#include <fstream>
#include <functional>
#include <sstream>

#include "plan/window/frm_export_excel.h"
#include "plan_window/import_window_fixture.h"
#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "support/quota_builder.h"

namespace plantest {
namespace {

class LineCostTest : public SpreadsheetImportTest {
protected:
    // The stored line's cost, amount, reference cost and reference amount, as plain numbers.
    std::string StoredFigures(const std::string& code) {
        suite::Recordset rs = account.Db().Query(
            "select l.pcost, l.pprice, l.tcost, l.tprice from qv_MaterialAppVouchs l join qv_MaterialAppVouch h"
            " on h.id = l.id where h.ccode = ? order by l.autoid",
            {code});
        std::string figures;
        for (const auto& r : rs.Rows())
            for (const auto& f : r) figures += (figures.empty() ? "" : " ") + suite::Decimal::FromText(f.Text()).ToString();
        return figures;
    }
    // The stored line as "item|quantity|pcost|pprice|tcost|tprice", numbers plain.
    std::string StoredLine(const std::string& code) {
        suite::Recordset rs = account.Db().Query(
            "select l.cinvcode, l.iquantity, l.pcost, l.pprice, l.tcost, l.tprice from qv_MaterialAppVouchs l"
            " join qv_MaterialAppVouch h on h.id = l.id where h.ccode = ? order by l.autoid",
            {code});
        if (rs.Eof()) return "none";
        std::string line = rs.Text("cinvcode");
        for (int f = 1; f < rs.FieldCount(); ++f)
            line += "|" + (rs.Field(f).IsNull() ? "NULL" : suite::Decimal::FromText(rs.Field(f).Text()).ToString());
        return line;
    }
    // The same figures as the window shows them.
    static std::string ShownLine(plan::FrmVouch& w) {
        std::string line = w.ctlVoucher1.bodyText(1, "cinvcode");
        for (const char* key : {"iquantity", "pcost", "pprice", "tcost", "tprice"}) line += "|" + w.ctlVoucher1.bodyText(1, key);
        return line;
    }
    // The printed page of the plan shown.
    static std::string PrintedPage(plan::FrmVouch& w) {
        Do(w, "press print");
        std::ifstream page(w.ctlVoucher1.Printed().back().path, std::ios::binary);
        std::ostringstream text;
        text << page.rdbuf();
        return text.str();
    }
    // A new plan of department 0101 whose line 1 holds the round bar (4.8, reference 4.6) × 8.
    void RoundBarLine(plan::FrmVouch& w, const std::string& code) {
        Do(w, "press add");
        TypePlan(w, code, {});
        Do(w, "cell 1 cinvcode 0101001");
        Do(w, "cell 1 iquantity 8");
        ASSERT_EQ(ShownLine(w), "0101001|8|4.8|38.4|4.6|36.8");
    }
    // The import window with one marked row of this workbook, confirmed over the lines there are.
    void ImportRows(plan::FrmVouch& w, const std::string& book, const std::string& notice = {}) {
        ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
            auto& x = dynamic_cast<plan::FrmExportExcel&>(m);
            x.ReadWorkbook(folder.File(book).string());
            if (!notice.empty()) {
                EXPECT_EQ(Codes(x), (Strings{"0201001 灰"}));
                EXPECT_EQ(x.RefusedBecause(1), notice);
                x.HXToolbar1_OnCommand("exit");
                return;
            }
            x.Act(suite::FormAction::Parse("mark 1"));
            ui.ExpectMessage("导入将替换当前单据的 1 行, 是否继续?", suite::MsgAnswer::Yes);
            x.HXToolbar1_OnCommand("sok");
        });
        Do(w, "press planexport");
    }
    static std::string Refused(plan::FrmVouch& w, const std::string& line) {
        try {
            Do(w, line);
        } catch (const suite::Error& e) {
            return e.what();
        }
        return "accepted";
    }
};

// The issue's own steps: 计划单价 100 on a bearing of cost 18 is refused before anything changes,
// and the line keeps cost × quantity; the reference cost likewise.
TEST_F(LineCostTest, ATypedCostIsRefusedWithTheReasonAndTheLineKeepsTheItemsCost) {
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    TypePlan(w, "COST1", {"0201004"});
    EXPECT_EQ(Refused(w, "cell 1 计划单价 100"),
              "表体单元不可编辑: 1 计划单价 (计划单价取自存货档案的计划价, 不在计划中输入; 计划金额 = 数量 × 计划单价)");
    EXPECT_EQ(Refused(w, "cell 1 参考单价 1,250.50"),
              "表体单元不可编辑: 1 参考单价 (参考单价取自存货档案的参考成本, 不在计划中输入; 参考金额 = 数量 × 参考单价)");
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    EXPECT_EQ(StoredFigures("COST1"), "18 180 17 170");
}

// Quantities typed in a person's forms, on a line whose item was changed after its quantity:
// screen, stored row, paper and the quota's sum all read quantity × the item's cost.
TEST_F(LineCostTest, TheAmountShownStoredPrintedAndHeldAgainstTheQuotaIsQuantityTimesCost) {
    const std::string today = station.login->curdate();
    const int year = std::stoi(today.substr(0, 4)), month = std::stoi(today.substr(5, 2));
    // 20,000.00 for department 0101 and indicator 02 (五金配件, the bearing's class 0201) this month.
    testsupport::QuotaBuilder(account.Db()).Id(90).Code("Q90").Month(year, month).Verified().Line(901, "0101", "02", "20000").Insert();
    account.Db().Execute("update accinformation set cvalue = '1' where csysid = 'ST' and cid = '7236'");
    account.Db().Execute("update accinformation set cvalue = '0' where csysid = 'ST' and cid = '7238'");
    plan::FrmVouch& w = Open();
    Do(w, "press add");
    TypePlan(w, "COST2", {"0101003"});
    Do(w, "cell 1 dduedate " + today);
    Do(w, "cell 1 存货编码 0201004");  // the item changes after the quantity: the bearing's costs
    Do(w, "cell 1 数量 1,250.50");
    auto& v = w.ctlVoucher1;
    EXPECT_EQ(v.bodyText(1, "pcost"), "18");
    EXPECT_EQ(v.bodyText(1, "pprice"), "22509");
    ui.ExpectNotice("超出" + std::to_string(year) + "年" + std::to_string(month) +
                        "月部门[机加车间],材料分项指标[02-辅助材料费]的费用定额!\r\n\r\n费用定额:20000.00\r\n可用金额:"
                        "20000.00\r\n本次填报金额:22509.00\r\n超出金额:2509.00",
                    "提示");
    Do(w, "press save");

    // The plan refused is saved new; then it is edited.
    for (const auto& [typed, figures, printed, saved] :
         {std::tuple{"1,000", "18 18000 17 17000", "18,000.00", "单据保存完成!"},
          {"+1,110.5", "18 19989 17 18878.5", "19,989.00", "单据修改完成!"}}) {
        SCOPED_TRACE(typed);
        if (v.VoucherState() == suite::kVoucherBrowsing) Do(w, "press edit");
        Do(w, std::string("cell 1 数量 ") + typed);
        ui.ExpectNotice(saved);
        Do(w, "press save");
        EXPECT_EQ(StoredFigures("COST2"), figures);
        Do(w, "press print");
        std::ifstream page(v.Printed().back().path, std::ios::binary);
        std::ostringstream text;
        text << page.rdbuf();
        EXPECT_NE(text.str().find(">18.00<"), std::string::npos);
        EXPECT_NE(text.str().find(std::string(">") + printed + "<"), std::string::npos);
    }
}

// A sheet's cost column is held to the item's cost as typing is: the same cost passes, another is
// grey saying why, and a new item has no cost yet. The stored line has quantity × the item's cost.
TEST_F(LineCostTest, AnImportedCostIsTheItemsOrTheRowIsGrey) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"iquantity", 0, 0}, {"pcost", 0, 0}});
    testsupport::WriteXlsxRows(folder.File("costs.xlsx"),
                               {"分类\t名称\t规格\t数量\t计划单价", "0201\t深沟球轴承\t6205\t1,250.50\t18.00",
                                "0201\t六角螺栓\tM12×50\t10\t1", "0201\t开口销\t4×40\t5\t2", "0201\t平垫圈\tΦ8\t5\t"});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    TypePlan(window, "COST3", {});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("costs.xlsx").string());
        EXPECT_EQ(Codes(w), (Strings{"0201004 绿", "0201001 灰", "0201005 灰", "0201006 红"}));
        const std::string why = "不同: 计划单价取自存货档案的计划价, 不在计划中输入; 计划金额 = 数量 × 计划单价; 请在工作表中删去或改正";
        EXPECT_EQ(w.RefusedBecause(2), "工作表第3行 计划单价[1]与存货[0201001]的0.35" + why);
        EXPECT_EQ(w.RefusedBecause(3), "工作表第4行 计划单价[2]与存货[0201005]的0" + why);
        w.Act(suite::FormAction::Parse("mark 1"));
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    ui.ExpectNotice("单据保存完成!");
    Do(window, "press save");
    EXPECT_EQ(StoredFigures("COST3"), "18 22509 17 21258.5");
}

// The steps on each way a line's item changes after its quantity: the line holds the round
// bar × 8 and then the bolt (0.35, reference 0.32). The screen, the stored row, the quota's sum and
// the paper all read 8 × the bolt's costs, also after the save's approval recounts them; none of
// the bar's figures stays.
TEST_F(LineCostTest, AnItemChangedByCodeNamePickOrImportBringsItsOwnCostsAndAmounts) {
    const std::string today = station.login->curdate();
    const int year = std::stoi(today.substr(0, 4)), month = std::stoi(today.substr(5, 2));
    // The bolt's indicator 02 (五金配件) of department 0101 holds just what the plans ask: 2.80 each.
    testsupport::QuotaBuilder(account.Db()).Id(90).Code("Q90").Month(year, month).Verified().Line(901, "0101", "02", "2.80").Insert();
    SetOption("ST", "7236", "1");
    SetOption("ST", "7238", "0");
    SetOption("ST", "7234", "1");  // each save approves and recounts the amounts too
    Settings({{"cinvcode", 1, 1}, {"iquantity", 0, 0}});
    testsupport::WriteXlsxRows(folder.File("bolt.xlsx"), {"存货编码\t数量", "0201001\t8"});

    const std::vector<std::pair<std::string, std::function<void(plan::FrmVouch&)>>> paths = {
        {"code", [&](plan::FrmVouch& w) { Do(w, "cell 1 cinvcode 0201001"); }},
        {"name", [&](plan::FrmVouch& w) { Do(w, "cell 1 cinvcode 六角螺栓"); }},
        {"pick",
         [&](plan::FrmVouch& w) {
             ui.ExpectChooseRows("存货档案", std::vector<size_t>{5});  // listed by code: 5 is 0201001
             w.ctlVoucher1.UserReferCell(1, "cinvcode", ui);
             w.ctlVoucher1.RemoveLine(2);  // the empty line a pick appends
         }},
        {"import", [&](plan::FrmVouch& w) { ImportRows(w, "bolt.xlsx"); }},
    };
    plan::FrmVouch& w = Open();
    int plans = 0;
    for (const auto& [path, change] : paths) {
        SCOPED_TRACE(path);
        const std::string code = "BOLT-" + path;
        account.Db().Execute("update QV_Informations set imoney = ? where autoid = 901",
                             {suite::Decimal::FromText("2.80") * suite::Decimal(++plans)});
        RoundBarLine(w, code);
        change(w);
        Do(w, "cell 1 dduedate " + today);
        EXPECT_EQ(ShownLine(w), "0201001|8|0.35|2.8|0.32|2.56");
        // Past the quota by a cent the save would be refused: it holds 2.80, not the bar's 38.40.
        ui.ExpectNotice("单据保存完成!");
        Do(w, "press save");
        EXPECT_EQ(StoredLine(code), "0201001|8|0.35|2.8|0.32|2.56");
        EXPECT_EQ(ShownLine(w), "0201001|8|0.35|2.8|0.32|2.56");
        const std::string page = PrintedPage(w);
        EXPECT_NE(page.find(">0.35<"), std::string::npos);
        EXPECT_NE(page.find(">2.80<"), std::string::npos);
        EXPECT_EQ(page.find(">38.40<"), std::string::npos);
    }
}

// A file account's cost column takes any text. A cost grouped as the program prints it is that
// number; one that is no number ("1x") is refused on every path naming the item, the column and
// the value, and the line keeps what it held: it is never read as 0, as 1, or left empty.
TEST_F(LineCostTest, AStoredCostIsReadAsATypedNumberOrRefusedNamingIt) {
    if (account.Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "the server's columns keep their types";
    Settings({{"cinvcode", 1, 1}, {"iquantity", 0, 0}});
    testsupport::WriteXlsxRows(folder.File("bolt.xlsx"), {"存货编码\t数量", "0201001\t8"});
    plan::FrmVouch& w = Open();

    account.Db().Execute("update inventory set iinvrcost = '1,250.50' where cinvcode = '0201001'");
    RoundBarLine(w, "GROUPED");
    Do(w, "cell 1 cinvcode 六角螺栓");
    EXPECT_EQ(ShownLine(w), "0201001|8|1250.5|10004|0.32|2.56");

    account.Db().Execute("update inventory set iinvrcost = '1x' where cinvcode = '0201001'");
    const std::string why = "存货[0201001]的计划价[1x]不是数字";
    for (const std::string typed : {"0201001", "六角螺栓"}) {
        SCOPED_TRACE(typed);
        Do(w, "cell 1 cinvcode 0101001");
        ui.ExpectNotice(why, "提示");
        Do(w, "cell 1 cinvcode " + typed);
        EXPECT_EQ(ShownLine(w), "0101001|8|4.8|38.4|4.6|36.8");
    }
    ui.ExpectChooseRows("存货档案", std::vector<size_t>{5});
    ui.ExpectNotice(why, "提示");
    w.ctlVoucher1.UserReferCell(1, "cinvcode", ui);
    EXPECT_EQ(ShownLine(w), "0101001|8|4.8|38.4|4.6|36.8");
    EXPECT_EQ(w.ctlVoucher1.BodyRowCount(), 1);
    ImportRows(w, "bolt.xlsx", "工作表第2行: " + why);
    EXPECT_EQ(ShownLine(w), "0101001|8|4.8|38.4|4.6|36.8");

    // The item's cost went bad after the line took it: a new quantity says so and shows no figure
    // worked out from another quantity.
    account.Db().Execute("update inventory set iinvrcost = '1x' where cinvcode = '0101001'");
    ui.ExpectNotice("存货[0101001]的计划价[1x]不是数字", "提示");
    Do(w, "cell 1 iquantity 9");
    EXPECT_EQ(ShownLine(w), "0101001|9||||");
}

}  // namespace
}  // namespace plantest
