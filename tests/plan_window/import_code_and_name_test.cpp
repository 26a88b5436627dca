// A workbook row whose code names one item while its name or model names another, in a workbook the
// spreadsheet program saved (data/calc_codes_and_names.fods): the row is grey naming both items,
// whatever the key; a row without a code names the items it could be; the good rows become lines
// of their own items.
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

// A steel mill's round bar and stainless sheet, a hospital's glove 030001 beside the mask whose
// code is 30001, three seal rings and a hose.
class CodeAndNameImportTest : public SpreadsheetImportTest {
protected:
    void SetUp() override {
        SpreadsheetImportTest::SetUp();
        for (const auto& [code, name, model, cls, cost] :
             std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>{
                 {"0101000000103", "优质碳素结构钢圆钢（调质）", "45# Φ60", "0101", "1580"},
                 {"0101000000205", "不锈钢冷轧薄板（拉丝面）", "304 δ1.5mm", "0101", "8.88"},
                 {"030001", "医用手套", "", "0202", "0.35"},
                 {"30001", "医用口罩", "", "0202", "0.8"},
                 {"RP-07-0031", "密封圈", "DN25 EPDM", "0201", "3.2"},
                 {"RP-07-0032", "密封圈", "DN32 EPDM", "0201", "3.6"},
                 {"RP-07-0033", "密封圈", "DN40 FKM", "0201", "12.5"},
                 {"0201000000410", "PVC软管", "Φ25", "0201", "6.4"}})
            account.Db().Execute(
                "insert into inventory (cinvcode,cinvname,cinvstd,cinvccode,ccomunitcode,cgroupcode,igrouptype,"
                "iinvrcost,iinvncost,cdefwarehouse,bpurchase) values (?,?,?,?,'0201','02',1,?,?,'02',1)",
                {code, name, model.empty() ? suite::Param(suite::Null{}) : suite::Param(model), cls,
                 suite::Decimal::FromText(cost), suite::Decimal::FromText(cost)});
    }

    std::shared_ptr<plan::FrmExportExcel> ReadSaved() {
        auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
        w->EnsureLoaded();
        w->ReadWorkbook(std::string(PLENMOR_TEST_DATA) + "/calc_codes_and_names.xlsx");
        return w;
    }
};

const Strings kCodes = {"0101000000103 灰", "0101000000103 绿", "30001 灰", "030001 绿",
                        " 灰",               " 灰",               "0101000000205 灰", "0201000000410 绿"};

// Keyed by code, by name or by both, the sheet's code column decides the item, and a row whose
// name or model is another item's is grey naming both: the code's item and the one the cells name.
TEST_F(CodeAndNameImportTest, ACodeBesideAnotherItemsNameOrModelIsGreyWhateverTheKey) {
    const std::vector<std::pair<const char*, Fields>> keys = {
        {"code", {{"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"cinvstd", 0, 1}, {"iquantity", 0, 0}}},
        {"name", {{"cinvcode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 0, 1}, {"iquantity", 0, 0}}},
        {"code, name and model", {{"cinvcode", 1, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"iquantity", 0, 0}}}};
    for (const auto& [key, fields] : keys) {
        SCOPED_TRACE(key);
        Settings(fields);
        auto w = ReadSaved();
        EXPECT_EQ(Codes(*w), kCodes);
        EXPECT_EQ(w->RefusedBecause(1),
                  "工作表第2行 存货编码[0101000000103]是存货[0101000000103 优质碳素结构钢圆钢（调质） 45# Φ60], "
                  "与存货名称[不锈钢冷轧薄板（拉丝面）] 规格型号[304 δ1.5mm]不符; 存货名称[不锈钢冷轧薄板（拉丝面）] "
                  "规格型号[304 δ1.5mm]是存货[0101000000205 不锈钢冷轧薄板（拉丝面） 304 δ1.5mm]; "
                  "请在工作表中改正存货编码或存货名称、规格型号");
        EXPECT_EQ(w->RefusedBecause(3), "工作表第4行 存货编码[30001]是存货[30001 医用口罩], 与存货名称[医用手套]不符; "
                                        "存货名称[医用手套]是存货[030001 医用手套]; 请在工作表中改正存货编码或存货名称");
        // The sheet's model is no item's: the name is the code's own, and nothing else is named.
        EXPECT_EQ(w->RefusedBecause(7), "工作表第8行 存货编码[0101000000205]是存货[0101000000205 不锈钢冷轧薄板（拉丝面） "
                                        "304 δ1.5mm], 与规格型号[304 δ2.0mm]不符; 请在工作表中改正存货编码或规格型号");
        EXPECT_EQ(w->RefusedBecause(8), "");  // "pvc软管" is the hose, as typing it finds it
        w->HXToolbar1_OnCommand("selectall");
        for (int row : {1, 3, 5, 6, 7}) EXPECT_FALSE(w->IsMarked(row)) << row;
    }
}

// A row without a code lists the items its name and model name, by code and model, and says which
// cell to fill; typing the same name lists the same items.
TEST_F(CodeAndNameImportTest, ARowWithoutACodeNamesTheItemsItCouldBe) {
    Settings({{"cinvcode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"iquantity", 0, 0}});
    auto w = ReadSaved();
    const std::string seals = "RP-07-0031 DN25 EPDM, RP-07-0032 DN32 EPDM, RP-07-0033 DN40 FKM";
    EXPECT_EQ(w->RefusedBecause(5), "工作表第6行 没有存货编码; 存货名称[密封圈]有3个存货: " + seals +
                                        "; 请在存货编码列填写其中一个的存货编码");
    EXPECT_EQ(w->RefusedBecause(6), "工作表第7行 没有存货编码; 存货名称[密封圈] 规格型号[DN32 EPDM]是存货[RP-07-0032 "
                                    "密封圈 DN32 EPDM]; 请在存货编码列填写 RP-07-0032");

    plan::FrmVouch& window = Open();
    Do(window, "press add");
    ui.ExpectNotice("存货名称[密封圈]有3个存货: " + seals + "; 请填写存货编码, 或参照选择!");
    Do(window, "cell 1 cinvcode 密封圈");
}

// A name compares with the letter case of A-Z aside, on either engine, as the import's key and as
// typing: "pvc软管" is the hose both ways, and a sheet of names without codes finds it.
TEST_F(CodeAndNameImportTest, ANameInOtherLetterCaseIsTheSameItemByKeyAndByTyping) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 0, 1}, {"iquantity", 0, 0}});
    auto w = Read({"分类\t名称\t规格\t数量", "0201\tpvc软管\tΦ25\t15", "0201\tPvc软管\t\t3"});
    EXPECT_EQ(Codes(*w), (Strings{"0201000000410 绿", "0201000000410 绿"}));

    plan::FrmVouch& window = Open();
    Do(window, "press add");
    Do(window, "cell 1 cinvcode pvc软管");
    EXPECT_EQ(window.ctlVoucher1.bodyText(1, "cinvcode"), "0201000000410");
}

// Only the good rows become lines, each of its own item at its own cost; the grey rows store
// nothing, and no item is made.
TEST_F(CodeAndNameImportTest, TheGoodRowsBecomeLinesOfTheirOwnItems) {
    Settings({{"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"cinvstd", 0, 1}, {"iquantity", 0, 0}});
    const std::string items = Value("select count(*) from inventory");
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    TypePlan(window, "CODES1", {});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(std::string(PLENMOR_TEST_DATA) + "/calc_codes_and_names.xlsx");
        EXPECT_EQ(Codes(w), kCodes);
        w.HXToolbar1_OnCommand("selectall");
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    ui.ExpectNotice("单据保存完成!");
    Do(window, "press save");
    std::vector<std::string> lines;
    const suite::Recordset stored =
        account.Db().Query("select l.cinvcode, l.iquantity, l.pcost, l.pprice from qv_MaterialAppVouchs l"
                           " join qv_MaterialAppVouch h on h.id = l.id where h.ccode = 'CODES1' order by l.autoid");
    for (const auto& r : stored.Rows())
        lines.push_back(r[0].Text() + " " + suite::Decimal::FromText(r[1].Text()).ToString() + " " +
                        suite::Decimal::FromText(r[2].Text()).ToString() + " " +
                        suite::Decimal::FromText(r[3].Text()).ToString());
    EXPECT_EQ(lines, (Strings{"0101000000103 1250.5 1580 1975790", "030001 200 0.35 70", "0201000000410 15 6.4 96"}));
    EXPECT_EQ(Value("select count(*) from inventory"), items);
}

}  // namespace
}  // namespace plantest
