// The import road as a person walks it: the sheet's headings checked against the settings, grey
// rows never taken, every reason named by the sheet's own row, the typed lines asked about, and
// imported lines showing their item at once.
#include <memory>
#include <string>
#include <vector>

#include "plan/window/frm_export_excel.h"
#include "plan_window/import_window_fixture.h"
#include "suite/base/decimal.h"
#include "suite/files/spreadsheet.h"

namespace plantest {
namespace {

using ImportRoadTest = SpreadsheetImportTest;

// Headings that name the settings' items in other places stop the read before any row is
// checked; the row named is the sheet's own start row. Headings the import does not know pass.
TEST_F(ImportRoadTest, HeadingsInAnotherOrderAreRefusedBeforeAnyRow) {
    struct Case {
        int startRow, startCol;
        std::string headings;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {1, 1, "分类\t存货名称\t存货编码\t主计量单位\t数量",
         "工作表第1行的列标题与导入设置不一致: 第2列是[存货名称], 设置为[存货编码]; 第3列是[存货编码], 设置为[存货名称]"},
        {3, 2, "存货分类\t主计量单位\t存货名称\t存货编码\tiquantity",
         "工作表第3行的列标题与导入设置不一致: 第3列是[主计量单位], 设置为[存货编码]; 第5列是[存货编码], 设置为[主计量单位]"},
        {1, 1, "分类\t存货编码\t名称\t单位\t数量", nullptr},
        // The short headings a department writes are known, and every misplaced one is named.
        {1, 1, "名称\t分类\t单位\t编码\t数量",
         "工作表第1行的列标题与导入设置不一致: 第1列是[名称], 设置为[存货分类]; 第2列是[分类], 设置为[存货编码]; "
         "第3列是[单位], 设置为[存货名称]; 第4列是[编码], 设置为[主计量单位]"},
        {1, 1, "存货分类\tCINVCODE\t存货名称\t主计量单位\t数量", nullptr},
        {1, 1, "存货分类(cinvccode)\t存货名称(cinvname)\t存货编码(cinvcode)\t主计量单位\t数量",
         "工作表第1行的列标题与导入设置不一致: 第2列是[存货名称(cinvname)], 设置为[存货编码]; 第3列是[存货编码(cinvcode)], "
         "设置为[存货名称]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headings);
        Settings({{"cinvccode", 0, 1}, {"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}},
                 c.startRow, c.startCol);
        const std::string items = Value("select count(*) from inventory");
        auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
        w->EnsureLoaded();
        testsupport::WriteXlsxRows(folder.File("order.xlsx"), {c.headings, "0101\t0101001\t圆钢\t公斤\t5"},
                                   c.startRow - 1, c.startCol - 1);
        if (c.refusal)
            ui.ExpectNotice(std::string(c.refusal) + "; 没有导入任何行, 请按导入设置排列工作表的列, 或修改EXCEL计划导入设置");
        w->ReadWorkbook(folder.File("order.xlsx").string());
        EXPECT_EQ(Codes(*w), c.refusal ? Strings{} : Strings{"0101001 绿"});
        EXPECT_EQ(Value("select count(*) from inventory"), items);
    }
}

// A workbook saved by the spreadsheet program (data/calc_heading_order.fods), its code column
// headed "存货编码 " with a trailing blank: read in the settings' order, refused in another, and
// nothing is made from it either way.
TEST_F(ImportRoadTest, AWorkbookSavedByTheSpreadsheetProgramIsReadOnlyInTheSettingsOrder) {
    const std::string workbook = std::string(PLENMOR_TEST_DATA) + "/calc_heading_order.xlsx";
    const std::string items = Value("select count(*) from inventory");
    Settings({{"cinvccode", 0, 1}, {"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0},
              {"dduedate", 0, 0}});
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    ui.ExpectNotice("工作表第1行的列标题与导入设置不一致: 第2列是[存货名称], 设置为[存货编码]; 第3列是[存货编码], "
                    "设置为[存货名称]; 没有导入任何行, 请按导入设置排列工作表的列, 或修改EXCEL计划导入设置");
    w->ReadWorkbook(workbook);
    EXPECT_EQ(Codes(*w), Strings{});

    Settings({{"cinvccode", 0, 1}, {"cinvname", 0, 1}, {"cinvcode", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0},
              {"dduedate", 0, 0}});
    w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    w->ReadWorkbook(workbook);
    EXPECT_EQ(Codes(*w), (Strings{"0101001 绿", "0201001 绿"}));
    // The grid keeps the sheet's order: the code in its third column, the demand date in its sixth.
    EXPECT_EQ(w->CodeColumn(), 3);
    EXPECT_EQ(w->VSG1.TextMatrix(2, 6), "2026-12-21");
    EXPECT_EQ(Value("select count(*) from inventory"), items);
}

// A sheet without a class column takes the stored items it names; a new item, which needs its
// class, is refused with what to do, and only then is the missing class column said.
TEST_F(ImportRoadTest, ASheetWithoutAClassColumnTakesItsStoredItems) {
    Settings({{"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"iquantity", 0, 0}});
    EXPECT_TRUE(Read({"存货编码\t存货名称\t数量", "0101001\t圆钢\t5", "0201001\t六角螺栓\t1,250"}));
    ui.ExpectNotice("未找到[存货分类]对应列!");
    auto w = Read({"存货编码\t存货名称\t数量", "0101001\t圆钢\t5", "0201001\t六角螺栓\t1,250", "0201000000779\t垫片\t3"});
    EXPECT_EQ(Codes(*w), (Strings{"0101001 绿", "0201001 绿", "0201000000779 灰"}));
    EXPECT_EQ(w->RefusedBecause(3),
              "工作表第4行 存货编码[0201000000779]没有存货档案, 新存货需要存货分类: 请在EXCEL计划导入设置中加上存货分类列");
}

// Columns in another order under headings the import cannot read: a code that is a stored item's
// name, a name that is a stored item's code, or the name and model of a stored item make no new
// item; the row is grey with every reason.
TEST_F(ImportRoadTest, ARowThatWouldRepeatAStoredItemIsGreyWithItsReasons) {
    Settings({{"cinvccode", 0, 1}, {"cinvcode", 0, 1}, {"cinvname", 0, 1}, {"cinvstd", 0, 1}, {"cinvm_unit", 0, 1}});
    auto w = Read({"分类\t甲\t乙\t丙\t单位", "0101\t圆钢\t0101001\tΦ20\t公斤", "0201\t0201000000777\t六角螺栓\tM12×50\t个",
                   "0201\t0201000000778\t六角螺栓\tM16\t个"});
    EXPECT_EQ(Codes(*w), (Strings{"圆钢 灰", "0201000000777 灰", "0201000000778 红"}));
    EXPECT_EQ(w->RefusedBecause(1),
              "工作表第2行 存货编码[圆钢]是存货[0101001 圆钢]的名称, 不能用作新存货的编码; 请检查工作表的列是否与导入设置一致; "
              "工作表第2行 存货名称[0101001]是存货[0101001 圆钢]的编码, 不能另建存货; 请检查工作表的列是否与导入设置一致");
    EXPECT_EQ(w->RefusedBecause(2),
              "工作表第3行 存货[六角螺栓 M12×50]已有存货档案[0201001], 不能另建存货; 请在工作表中改用存货编码 0201001");
    w->HXToolbar1_OnCommand("selectall");
    EXPECT_EQ(w->MarkedRows().size(), 1u);
}

// A grey row takes no mark by any road, whatever its reason, and says why; each cell is checked
// and each fault named; a date typing takes is read as the plan stores it.
TEST_F(ImportRoadTest, AGreyRowTakesNoMarkAndNamesEveryFault) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 0, 1}, {"iquantity", 0, 0}, {"dduedate", 0, 0}, {"cinvcode", 0, 1}});
    auto w = Read({"分类\t名称\t数量\t需求日期\t编码", "01\t杂项\t-5\t2026.13.01\t0101002", "0101\t钢板\t8\t2026.12.31\t0101002",
                   "0101\t钢板\t2\t2026/1/5 8:05\t0101002"});
    EXPECT_EQ(Codes(*w), (Strings{"0101002 灰", "0101002 绿", "0101002 绿"}));
    const std::string reasons =
        "工作表第2行 数量: -5 数量不能为0或负数; 工作表第2行 需求日期: 2026.13.01 不是有效的日期, 请写成 年-月-日, 如 "
        "2027-01-05; 工作表第2行 存货分类[01]不存在或不是末级分类, 请写末级存货分类的编码";
    EXPECT_EQ(w->RefusedBecause(1), reasons);
    EXPECT_EQ(w->VSG1.TextMatrix(2, 4), "2026-12-31");
    EXPECT_EQ(w->VSG1.TextMatrix(3, 4), "2026-01-05 08:05");
    ui.ExpectNotice("第1行不能选择: " + reasons);
    w->Act(suite::FormAction::Parse("mark 1,2"));
    EXPECT_FALSE(w->IsMarked(1));
    EXPECT_TRUE(w->IsMarked(2));
    w->HXToolbar1_OnCommand("selectall");
    EXPECT_FALSE(w->IsMarked(1));
    w->VSG1.SetRow(1);
    w->VSG1_DblClick();
    EXPECT_FALSE(w->IsMarked(1));
}

// A formula whose workbook stores no result is no empty cell: its row stays, grey, named by the
// sheet's row and the column, and is never taken.
TEST_F(ImportRoadTest, AFormulaWithoutItsResultGreysItsRow) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}});
    suite::Worksheet sheet;
    sheet.file = "script.xlsx";
    for (const auto& [row, col, text] : std::vector<std::tuple<int, int, std::string>>{
             {1, 1, "分类"}, {1, 2, "名称"}, {1, 3, "单位"}, {1, 4, "数量"}, {2, 1, "0201"}, {2, 2, "六角螺栓"},
             {2, 3, "个"}, {4, 1, "0201"}, {4, 2, "六角螺栓"}, {4, 3, "个"}, {4, 4, "36"}})
        sheet.Put(row, col, text);
    sheet.formulasWithoutResult = {{2, 4}, {3, 4}};
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    w->ReadWorksheet(sheet);
    EXPECT_EQ(Codes(*w), (Strings{" 灰", " 灰", "0201001 绿"}));
    EXPECT_EQ(w->RefusedBecause(1), "工作表第2行 数量: 公式没有计算结果, 请在表格程序中打开并保存后再导入");
    EXPECT_EQ(w->RefusedBecause(2).rfind("工作表第3行 数量: 公式没有计算结果", 0), 0u) << w->RefusedBecause(2);
    w->HXToolbar1_OnCommand("selectall");
    EXPECT_EQ(w->MarkedRows(), (std::vector<int>{3}));
}

// The start row set to the first line of data: the import says which line it took as headings.
TEST_F(ImportRoadTest, HeadingsThatLookLikeDataAreNamed) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}, {"cinvcode", 0, 1}});
    struct Case {
        std::string first;
        const char* why;
    } cases[] = {
        {"0201\t六角螺栓\t个\t500\t", "第4列[500]是数量"},
        {"0201\t六角螺栓\t个\t\t0201001", "第5列[0201001]是存货编码"},
        {"分类\t名称\t单位\t数量\t编码", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        if (c.why)
            ui.ExpectNotice(std::string("导入把工作表第1行当作列标题, 没有导入它, 但它像是一行数据(") + c.why +
                            "); 起始行应是列标题所在的行: 请在数据上方加一行列标题, 或在EXCEL计划导入设置中改正起始行");
        auto w = Read({c.first, "0201\t六角螺栓\t个\t200\t0201001"});
        EXPECT_EQ(Codes(*w), (Strings{"0201001 绿"}));
    }
}

// "导入存货" for a new item without a unit names the sheet's row and the settings column it
// needs; a stored item needs none.
TEST_F(ImportRoadTest, ANewItemWithoutAUnitNamesTheColumnItNeeds) {
    struct Case {
        std::vector<std::tuple<std::string, int, int>> settings;
        std::vector<std::string> rows;
        const char* notice;
    } cases[] = {
        {{{"cinvccode", 0, 1}, {"cinvname", 1, 1}},
         {"分类\t名称", "0201\t六角螺栓", "", "0201\t平垫圈"},
         "工作表第4行的新存货[0201005]需要计量单位: EXCEL计划导入设置中没有取入存货档案的[主计量单位](cinvm_unit)列, "
         "请在导入设置中加入它, 存货档案没有生成!"},
        {{{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}},
         {"分类\t名称\t单位", "", "0201\t平垫圈\t"},
         "工作表第3行 主计量单位: 为空, 新存货[0201005]需要计量单位, 存货档案没有生成!"},
        {{{"cinvccode", 0, 1}, {"cinvname", 1, 1}}, {"分类\t名称", "0201\t六角螺栓"}, "选中的行都已有存货档案, 没有新建存货!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        Settings(c.settings);
        auto w = Read(c.rows);
        const std::string items = Value("select count(*) from inventory");
        w->HXToolbar1_OnCommand("selectall");
        ui.ExpectNotice(c.notice);
        w->HXToolbar1_OnCommand("scheck");
        EXPECT_EQ(Value("select count(*) from inventory"), items);
    }
}

// A plan holding typed lines asks before "确认" replaces them: no keeps the plan and the window
// as they were; yes fills the lines, each showing its item as typing its code shows it.
TEST_F(ImportRoadTest, TypedLinesAreAskedAboutAndImportedLinesShowTheirItem) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"iquantity", 0, 0}, {"dduedate", 0, 0}});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    Do(window, "head cdepcode 0101");
    Do(window, "head crdcode 01");
    Do(window, "cell 1 cinvcode 0101001");
    Do(window, "cell 1 iquantity 100");
    Do(window, "cell 2 cinvcode 0101002");
    Do(window, "cell 2 iquantity 200");
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"), {"分类\t名称\t规格\t数量\t需求日期",
                                                          "0201\t六角螺栓\tM12×50\t500\t2026.12.31",
                                                          "0102\t液压油\tL-HM46\t36\t2026-12-20"});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        w.Act(suite::FormAction::Parse("mark 2"));
        ui.ExpectMessage("导入将替换当前单据的 2 行, 是否继续?", suite::MsgAnswer::No);
        w.HXToolbar1_OnCommand("sok");
        EXPECT_TRUE(w.ModalVisible());
        EXPECT_EQ(w.MarkedRows(), (std::vector<int>{2}));
        EXPECT_EQ(Codes(w), (Strings{"0201001 绿", "0102001 绿"}));
        w.HXToolbar1_OnCommand("exit");
    });
    Do(window, "press planexport");
    auto& v = window.ctlVoucher1;
    ASSERT_EQ(v.BodyRowCount(), 2);
    EXPECT_EQ(v.bodyText(2, "iquantity"), "200");

    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        w.HXToolbar1_OnCommand("selectall");
        ui.ExpectMessage("导入将替换当前单据的 2 行, 是否继续?", suite::MsgAnswer::Yes);
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    ASSERT_EQ(v.BodyRowCount(), 2);
    struct Cell {
        int line;
        const char* key;
        const char* value;
    } cells[] = {
        {1, "cinvcode", "0201001"}, {1, "cinvname", "六角螺栓"}, {1, "cinvm_unit", "个"},  {1, "cinva_unit", "盒"},
        {1, "cwhname", "五金库"},   {1, "icurreq", "2800"},      {1, "dduedate", "2026-12-31"}, {1, "inum", "5"},
        {2, "cinvcode", "0102001"}, {2, "cinvstd", "L-HM46"},    {2, "cinvm_unit", "升"}, {2, "iinvexchrate", "18"},
    };
    for (const Cell& c : cells) EXPECT_EQ(v.bodyText(c.line, c.key), c.value) << c.line << " " << c.key;
    Do(window, "head ccode IMPORT-2612");
    ui.ExpectNotice("单据保存完成!");
    Do(window, "press save");
    EXPECT_EQ(Value("select count(*) from QV_MaterialAppVouchs where cinvcode in ('0201001','0102001')"), "2");
}

// An item typing would refuse (not purchased) is grey from the read, with why by the sheet's row:
// it takes no mark, and the plan's lines stay as they were.
TEST_F(ImportRoadTest, AnItemThePlanMayNotHoldIsGreyFromTheRead) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"iquantity", 0, 0}});
    account.Db().Execute("update inventory set bpurchase=0 where cinvcode='0201001'");
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"), {"分类\t名称\t数量", "", "0201\t六角螺栓\t5"});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        EXPECT_EQ(Codes(w), Strings{"0201001 灰"});
        EXPECT_EQ(w.RefusedBecause(1), "工作表第3行: 存货[0201001]不是采购存货!");
        w.HXToolbar1_OnCommand("selectall");
        EXPECT_TRUE(w.MarkedRows().empty());
        ui.ExpectNotice("请选择记录!");
        w.HXToolbar1_OnCommand("sok");
        EXPECT_TRUE(w.ModalVisible());
        w.HXToolbar1_OnCommand("exit");
    });
    Do(window, "press planexport");
    EXPECT_EQ(window.ctlVoucher1.BodyRowCount(), 0);
}

// An item found by its code shows its own name and model on the line, where the sheet leaves
// them out; a sheet's name or model that is not the item's greys the row instead of giving way.
TEST_F(ImportRoadTest, AnImportedLineShowsTheItemsOwnNameAndModel) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 0, 1}, {"cinvstd", 0, 1}, {"iquantity", 0, 0}, {"cinvcode", 0, 1}});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"), {"分类\t名称\t规格\t数量\t编码", "0101\t\t\t3\t0101002",
                                                          "0101\t钢板料\t10mm\t4\t0101002"});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        EXPECT_EQ(w.RefusedBecause(2), "工作表第3行 存货编码[0101002]是存货[0101002 钢板 δ10mm], 与存货名称[钢板料] "
                                       "规格型号[10mm]不符; 请在工作表中改正存货编码或存货名称、规格型号");
        w.HXToolbar1_OnCommand("selectall");
        EXPECT_EQ(w.MarkedRows(), (std::vector<int>{1}));
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    auto& v = window.ctlVoucher1;
    EXPECT_EQ(v.bodyText(1, "cinvname"), "钢板");
    EXPECT_EQ(v.bodyText(1, "cinvstd"), "δ10mm");
    EXPECT_EQ(v.bodyText(1, "iquantity"), "3");
}

// Every cell of the sheet is checked and converted whatever the settings hold: without a class
// column "1,200" still reaches the plan as 1200, a number typing refuses and an item typing
// refuses (not a purchase item) are grey from the read with their reasons, and a row whose item
// would have to be made, which needs the class, is grey too. Only a row a check passed takes a mark.
TEST_F(ImportRoadTest, EveryCellIsCheckedAndConvertedWhateverTheSettingsHold) {
    Settings({{"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"iquantity", 0, 0}});
    account.Db().Execute("update inventory set bpurchase=0 where cinvcode='0201004'");
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"),
                               {"存货编码\t存货名称\t数量", "0101001\t圆钢\t1,200", "0101002\t钢板\t1,25,0",
                                "0201004\t深沟球轴承\t3", "0199001\t新料\t5"});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    TypePlan(window, "IMP1", {});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        ui.ExpectNotice("未找到[存货分类]对应列!");
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        EXPECT_EQ(Codes(w), (Strings{"0101001 绿", "0101002 灰", "0201004 灰", "0199001 灰"}));
        EXPECT_EQ(w.VSG1.TextMatrix(1, 3), "1200");  // the code column stays where the sheet has it
        EXPECT_EQ(w.RefusedBecause(2), "工作表第3行 数量: 1,25,0 不是数字, 请写数字, 如 1250.5 或 1,250.50");
        EXPECT_EQ(w.RefusedBecause(3), "工作表第4行: 存货[0201004]不是采购存货!");
        EXPECT_EQ(w.RefusedBecause(4), "工作表第5行 存货编码[0199001]没有存货档案, 新存货需要存货分类: "
                                       "请在EXCEL计划导入设置中加上存货分类列");
        w.HXToolbar1_OnCommand("selectall");
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(w.IsMarked(r), r == 1) << r;
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    ui.ExpectNotice("单据保存完成!");
    Do(window, "press save");
    auto stored = [&](const char* column) {
        return suite::Decimal::FromText(Value(std::string("select l.") + column +
                                              " from qv_MaterialAppVouchs l join qv_MaterialAppVouch h on h.id = l.id"
                                              " where h.ccode = 'IMP1'"))
            .ToString();
    };
    EXPECT_EQ(stored("iquantity"), "1200");
    EXPECT_EQ(stored("pprice"), "5760");  // 1200 x 4.8
    EXPECT_EQ(stored("tprice"), "5520");  // 1200 x 4.6
}

// A sheet names its items on many rows: every line of an item shows it with its own quantity and
// amounts, and the rows of one new item make one item. An item made by "生成存货" after a refused
// "确认" is taken by the next one: what a confirm reads of an item lasts for that confirm alone.
TEST_F(ImportRoadTest, EveryRowOfARepeatedItemFillsItsLineAndAnItemMadeAfterARefusalIsTaken) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    Do(window, "head cdepcode 0101");
    Do(window, "head crdcode 01");
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"),
                               {"分类\t名称\t规格\t单位\t数量", "0101\t角钢\tL50×5\t米\t1,250.50",
                                "0201\t平垫圈\tΦ12\t个\t400", "0101\t角钢\tL50×5\t米\t12",
                                "0201\t平垫圈\tΦ12\t个\t2,000"});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        EXPECT_EQ(Codes(w), (Strings{"0101003 绿", "0201005 红", "0101003 绿", "0201005 红"}));
        w.HXToolbar1_OnCommand("selectall");
        ui.ExpectNotice("工作表第3行的存货编码[0201005]、工作表第5行的存货编码[0201005]没有存货档案,请先导入存货!");
        w.HXToolbar1_OnCommand("sok");
        ASSERT_TRUE(w.ModalVisible());
        w.Act(suite::FormAction::Parse("valuation 移动平均法"));
        ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201005 平垫圈");
        w.HXToolbar1_OnCommand("scheck");
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    auto& v = window.ctlVoucher1;
    ASSERT_EQ(v.BodyRowCount(), 4);
    struct Cell {
        int line;
        const char* key;
        const char* value;
    } cells[] = {
        {1, "cinvcode", "0101003"}, {1, "iquantity", "1250.50"},  {1, "pprice", "28136.25"},     {1, "tprice", "27260.9"},
        {1, "cwhname", "原材料库"}, {1, "inum", "208.4166666667"}, {3, "cinvcode", "0101003"}, {3, "iquantity", "12"},
        {3, "pprice", "270"},       {3, "tprice", "261.6"},      {3, "inum", "2"},             {3, "cwhname", "原材料库"},
        {2, "cinvcode", "0201005"}, {2, "cinvname", "平垫圈"},   {2, "iquantity", "400"},      {2, "icurreq", "0"},
        {2, "inum", "4"},           {4, "cinvcode", "0201005"}, {4, "cinvname", "平垫圈"},   {4, "iquantity", "2000"},
        {4, "icurreq", "0"},        {4, "inum", "20"},
    };
    for (const Cell& c : cells) EXPECT_EQ(v.bodyText(c.line, c.key), c.value) << c.line << " " << c.key;
    EXPECT_EQ(v.bodyText(2, "cinvm_unit"), v.bodyText(4, "cinvm_unit"));
    EXPECT_EQ(Value("select count(*) from inventory where cinvname='平垫圈'"), "1");
}

// A code written as a formula that gives a text, in a workbook LibreOffice saved as .xls
// (data/calc_code_formulas.fods): the file keeps the number 0, not the code. The row is grey
// saying so and what to do, and no item "0" is ever made; the same sheet as .xlsx is read.
TEST_F(ImportRoadTest, ACodeFormulasTextThatTheXlsDidNotKeepIsGreyNeverTheItem0) {
    Settings({{"cinvcode", 1, 1}, {"cinvname", 0, 1}, {"iquantity", 0, 0}});
    const std::string items = Value("select count(*) from inventory");
    const std::string data = std::string(PLENMOR_TEST_DATA) + "/calc_code_formulas.";
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    w->ReadWorkbook(data + "xls");
    EXPECT_EQ(Codes(*w), (Strings{" 灰", " 灰", " 灰", "0201004 灰"}));
    EXPECT_EQ(w->RefusedBecause(1), "工作表第2行 存货编码: 公式的文字结果没有保存在 .xls 文件中(只存了数字0), "
                                    "请在表格程序中把工作表另存为 .xlsx 后再导入; 工作表第2行 没有存货编码; "
                                    "存货名称[圆钢]是存货[0101001 圆钢 Φ20]; 请在存货编码列填写 0101001");
    EXPECT_EQ(w->RefusedBecause(4), "工作表第5行 数量: 0 数量不能为0或负数");
    w->HXToolbar1_OnCommand("selectall");
    for (int r = 1; r <= 4; ++r) EXPECT_FALSE(w->IsMarked(r)) << r;
    ui.ExpectNotice("请选择记录!");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Value("select count(*) from inventory"), items);
    EXPECT_EQ(Value("select count(*) from inventory where cinvcode='0'"), "0");

    w->ReadWorkbook(data + "xlsx");
    EXPECT_EQ(Codes(*w), (Strings{"0101001 绿", "0101002 绿", "0201001 绿", "0201004 灰"}));
}

}  // namespace
}  // namespace plantest
