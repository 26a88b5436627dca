// A plan line's unit costs are its item's: typing into them is refused with the reason, and the
// amount on the screen, in the stored row, on paper and in the quota check is the quantity times
// the item's cost, whatever form the quantity was typed in and whichever way the line was filled.
#include <fstream>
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

}  // namespace
}  // namespace plantest
