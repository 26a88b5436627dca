// A name several items share, in a workbook the spreadsheet program saved: the import's key names
// a row's item only where it names one, and no item of that name is made while the key leaves the
// row open to any of them. Each stored line is checked for the item it lands on.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "plan/window/frm_export_excel.h"
#include "plan_window/import_window_fixture.h"
#include "suite/base/decimal.h"

namespace plantest {
namespace {

using Fields = std::vector<std::tuple<std::string, int, int>>;
// Class, name, model, unit, quantity: the columns of data/calc_shared_names.fods.
const Fields kNameKey = {{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 0, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}};
const Fields kNameAndModelKey = {
    {"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}};
const std::string kBearings = "0201004 6205, 0201005 6308, 0201006 6310";

// Three bearings of one name: the demo account's 6205, and a 6308 and a 6310 that an earlier
// import made (the two ways an item comes to be).
class SharedNameImportTest : public SpreadsheetImportTest {
protected:
    void SetUp() override {
        SpreadsheetImportTest::SetUp();
        Settings(kNameAndModelKey);
        auto w = Read({"分类\t名称\t规格\t单位\t数量", "0201\t深沟球轴承\t6308\t套\t1", "0201\t深沟球轴承\t6310\t套\t1"});
        ASSERT_EQ(Codes(*w), (Strings{"0201005 红", "0201006 红"}));
        w->HXToolbar1_OnCommand("selectall");
        ui.ExpectNotice("生成存货档案完成! 新建存货 2 个: 0201005 深沟球轴承、0201006 深沟球轴承");
        w->HXToolbar1_OnCommand("scheck");
        items = Value("select count(*) from inventory");
    }

    // Reads the saved workbook in the plan window, marks every row it may take, confirms and saves
    // the plan "SHARED1"; `check` looks at the grid before the marks.
    template <class Check>
    void ImportAndSave(const std::string& madeNotice, Check check) {
        plan::FrmVouch& window = Open();
        Do(window, "press add");
        TypePlan(window, "SHARED1", {});
        ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
            auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
            w.ReadWorkbook(std::string(PLENMOR_TEST_DATA) + "/calc_shared_names.xlsx");
            check(w);
            w.HXToolbar1_OnCommand("selectall");
            ui.ExpectNotice(madeNotice);
            w.HXToolbar1_OnCommand("scheck");
            w.HXToolbar1_OnCommand("sok");
        });
        Do(window, "press planexport");
        ui.ExpectNotice("单据保存完成!");
        Do(window, "press save");
    }

    // Every stored line of the plan in line order: item code, the item's model, quantity, amount.
    std::vector<std::string> StoredLines() {
        std::vector<std::string> lines;
        suite::Recordset rs = account.Db().Query(
            "select l.cinvcode, coalesce(i.cinvstd,''), l.iquantity, l.pprice from qv_MaterialAppVouchs l"
            " join qv_MaterialAppVouch h on h.id = l.id join inventory i on i.cinvcode = l.cinvcode"
            " where h.ccode = 'SHARED1' order by l.autoid");
        for (const auto& r : rs.Rows())
            lines.push_back(r[0].Text() + " " + r[1].Text() + " " + suite::Decimal::FromText(r[2].Text()).ToString() +
                            " " + suite::Decimal::FromText(r[3].Text()).ToString());
        return lines;
    }

    std::string items;  // how many items the account holds once the bearings are made
};

// With the name alone as the key, no bearing row is taken for one of the three, whatever its
// model; a row of a name one item bears is that item's only when its model agrees. Only that row
// becomes a line, and no item is made.
TEST_F(SharedNameImportTest, ANameThreeItemsBearIsNoneOfThemWithTheNameAloneAsTheKey) {
    Settings(kNameKey);
    ImportAndSave("选中的行都已有存货档案, 没有新建存货!", [&](plan::FrmExportExcel& w) {
        EXPECT_EQ(Codes(w), (Strings{" 灰", " 灰", " 灰", " 灰", "0201001 绿", " 灰", "0201001 灰"}));
        const std::string tellApart = "; 请在EXCEL计划导入设置中把规格型号也设为检验存货编码列, 或在工作表中加上存货编码列";
        for (int row : {1, 2, 3, 4, 6})
            EXPECT_EQ(w.RefusedBecause(row), "工作表第" + std::to_string(row + 1) + "行 存货名称[深沟球轴承]有3个存货: " +
                                                 kBearings + tellApart);
        EXPECT_EQ(w.RefusedBecause(7), "工作表第8行 存货名称[六角螺栓]是存货[0201001 六角螺栓 M12×50], 与规格型号[M16×60]"
                                       "不符; 请在EXCEL计划导入设置中把规格型号也设为检验存货编码列, 或改正规格型号");
    });
    EXPECT_EQ(StoredLines(), Strings{"0201001 M12×50 1200 420"});  // 1,200.00 × 0.35
    EXPECT_EQ(Value("select count(*) from inventory"), items);
}

// With name and model as the key each bearing row lands on its own bearing; the row without a
// model is grey naming the three instead of making a fourth bearing without a model; a model no
// bearing has is a new item.
TEST_F(SharedNameImportTest, NameAndModelFindEachBearingAndARowWithoutAModelMakesNoItem) {
    Settings(kNameAndModelKey);
    ImportAndSave("生成存货档案完成! 新建存货 2 个: 0201007 深沟球轴承、0201008 六角螺栓", [&](plan::FrmExportExcel& w) {
        EXPECT_EQ(Codes(w), (Strings{"0201004 绿", "0201005 绿", "0201006 绿", " 灰", "0201001 绿", "0201007 红",
                                     "0201008 红"}));
        EXPECT_EQ(w.RefusedBecause(4), "工作表第5行 规格型号为空, 存货名称[深沟球轴承]有3个存货: " + kBearings +
                                           "; 请在规格型号列填写其中一个的规格型号, 或在工作表中加上存货编码列; 不另建存货");
    });
    // The 6205 bearing costs 18 and the bolt 0.35; the items the imports made have no cost yet.
    EXPECT_EQ(StoredLines(), (Strings{"0201004 6205 1250.5 22509", "0201005 6308 40 0", "0201006 6310 12 0",
                                      "0201001 M12×50 1200 420", "0201007 6312 6 0", "0201008 M16×60 300 0"}));
    EXPECT_EQ(Value("select count(*) from inventory where cinvname = '深沟球轴承'"), "4");
    EXPECT_EQ(Value("select count(*) from inventory where cinvname = '深沟球轴承' and coalesce(cinvstd,'') = ''"), "0");
}

// What the person is told to add follows what the sheet lacks: a model column where the items
// differ by model, their codes where nothing else tells them apart.
TEST_F(SharedNameImportTest, TheReasonSaysWhichColumnTellsTheItemsApart) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}});
    auto w = Read({"分类\t名称\t单位\t数量", "0201\t深沟球轴承\t套\t4"});
    EXPECT_EQ(w->RefusedBecause(1), "工作表第2行 存货名称[深沟球轴承]有3个存货: " + kBearings +
                                        "; 请在工作表中加上规格型号列并在EXCEL计划导入设置中设为检验存货编码列, "
                                        "或在工作表中加上存货编码列");

    account.Db().Execute("update inventory set cinvstd = '6205' where cinvname = '深沟球轴承'");
    Settings(kNameAndModelKey);
    w = Read({"分类\t名称\t规格\t单位\t数量", "0201\t深沟球轴承\t6205\t套\t4"});
    EXPECT_EQ(w->RefusedBecause(1), "工作表第2行 存货名称[深沟球轴承] 规格型号[6205]有3个存货: 0201004 6205, "
                                    "0201005 6205, 0201006 6205; 请在工作表中加上存货编码列");
    EXPECT_EQ(Value("select count(*) from inventory"), items);
}

}  // namespace
}  // namespace plantest
