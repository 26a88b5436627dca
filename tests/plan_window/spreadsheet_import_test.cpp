// The spreadsheet import: the row check's codes, the records it creates and the plan lines it
// fills, on workbooks the tests write.
#include <cstring>
#include <fstream>
#include <memory>
#include <tuple>

#include "plan/window/frm_export_excel.h"
#include "plan_window/import_window_fixture.h"
#include "suite/base/text_encoding.h"
#include "support/bad_texts.h"
#include "support/control_texts.h"
#include "support/workbooks.h"

namespace plantest {
namespace {

TEST_F(SpreadsheetImportTest, NewCodesKeepOneSerialPerClassWhereverItsRowsStand) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    // 0201 holds 0201001, 0201003 and 0201004; 0202 holds 0202001 and 0202002. A second row of the
    // same new item (the key, its name, again) takes the first one's code: one item is made.
    auto w = Read({"分类\t名称\t单位", "0201\t平垫圈\t个", "0202\t护目镜\t个", "0201\t弹簧垫圈\t个",
                   "0201\t平垫圈\t个", "0201\t六角螺栓\t个", "\t\t", "0203\t未知\t个", "02\t上级\t个"});
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红", "0202003 红", "0201006 红", "0201005 红", "0201001 绿", " 灰",
                                  " 灰"}));
    // Reasons name the sheet's own row: the blank line 7 is gone from the grid, not from the count.
    EXPECT_EQ(w->RefusedBecause(6), "工作表第8行 存货分类[0203]不存在或不是末级分类, 请写末级存货分类的编码");
}

// Blanks around the key's names do not hide the item they name.
TEST_F(SpreadsheetImportTest, BlanksAroundTheKeyFindTheItem) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}});
    auto w = Read({"分类\t名称\t规格", "0201 \t深沟球轴承 \t6205", "0201\t\u3000六角螺栓\tM12×50 "});
    EXPECT_EQ(Codes(*w), (Strings{"0201004 绿", "0201001 绿"}));
    EXPECT_EQ(w->VSG1.TextMatrix(1, 2), "深沟球轴承");
}

TEST_F(SpreadsheetImportTest, ASerialThatOutgrowsItsWidthIsRefusedForThatRow) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}}, 1, 1, 3);
    account.Db().Execute("update inventory set cinvcode='0201998' where cinvcode='0201004'");
    auto w = Read({"分类\t名称", "0201\t甲", "0201\t乙", "0201\t丙"});
    EXPECT_EQ(Codes(*w), (Strings{"0201999 红", " 灰", " 灰"}));
    EXPECT_EQ(w->RefusedBecause(2), "工作表第3行 存货分类[0201]的流水号已超出3位");
    // Without a code the row takes no mark.
    w->HXToolbar1_OnCommand("selectall");
    EXPECT_TRUE(w->IsMarked(1));
    EXPECT_FALSE(w->IsMarked(2));
}

TEST_F(SpreadsheetImportTest, CodeLengthModeAndStartOutsideTheFirstRowAndColumn) {
    // Codes as long as the class's largest code (0301002): serials of five digits after "03".
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}}, 3, 2, 3, 1);
    auto w = Read({"分类\t名称", "03\t订书机", "03\t回形针", "03\t中性笔"}, 2, 1);
    EXPECT_EQ(Codes(*w), (Strings{"0301003 红", "0301004 红", "0301002 绿"}));
}

TEST_F(SpreadsheetImportTest, ConfirmedRowsReplaceTheLinesWithTheirItemsData) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0}});
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    Do(window, "cell 1 cinvcode 0101001");
    testsupport::WriteXlsxRows(folder.File("rows.xlsx"),
                               {"分类\t名称\t规格\t单位\t数量", "0101\t角钢\tL50×5\t米\t12.5", "0201\t垫片\tX\t个\t3",
                                "0102\t液压油\tL-HM46\t升\t36"});
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        w.HXToolbar1_OnCommand("selectall");
        // Row 2 has no record yet: the window stays with every row and its marks, row 2 says why.
        ui.ExpectNotice("工作表第3行的存货编码[0201005]没有存货档案,请先导入存货!");
        w.HXToolbar1_OnCommand("sok");
        EXPECT_TRUE(w.ModalVisible());
        EXPECT_EQ(Codes(w), (Strings{"0101003 绿", "0201005 红", "0102001 绿"}));
        for (int r = 1; r <= 3; ++r) EXPECT_TRUE(w.IsMarked(r)) << r;
        // Asked twice, the row says so once.
        ui.ExpectNotice("工作表第3行的存货编码[0201005]没有存货档案,请先导入存货!");
        w.HXToolbar1_OnCommand("sok");
        EXPECT_EQ(w.RefusedBecause(2), "存货编码[0201005]没有存货档案,请先导入存货");
        EXPECT_NE(w.Draw().find("(存货编码[0201005]没有存货档案,请先导入存货)"), std::string::npos) << w.Draw();
        w.HXToolbar1_OnCommand("exit");
    });
    Do(window, "press planexport");
    EXPECT_EQ(window.ctlVoucher1.BodyRowCount(), 1);
    EXPECT_EQ(window.ctlVoucher1.bodyText(1, "cinvcode"), "0101001");

    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(folder.File("rows.xlsx").string());
        w.Act(suite::FormAction::Parse("mark 1,3"));
        ui.ExpectMessage("导入将替换当前单据的 1 行, 是否继续?", suite::MsgAnswer::Yes);
        w.HXToolbar1_OnCommand("sok");
    });
    // The marked rows stand one after another: no empty line where row 2 stayed behind.
    Do(window, "press planexport");
    EXPECT_EQ(ui.Notices().back(), "导入 2 行; 1 行未导入: 工作表第3行 没有选择");
    auto& v = window.ctlVoucher1;
    EXPECT_EQ(v.BodyRowCount(), 2);
    struct Cell {
        int line;
        const char* key;
        const char* value;
    } cells[] = {
        {1, "cinvcode", "0101003"}, {1, "iquantity", "12.5"}, {1, "pcost", "22.5"},   {1, "pprice", "281.25"},
        {1, "tprice", "272.5"},     {1, "cwhname", "原材料库"}, {1, "iinvexchrate", "6"}, {1, "cassunit", "0302"},
        {1, "inum", "2.0833333333"}, {2, "cinvcode", "0102001"}, {2, "inum", "2"},
    };
    for (const Cell& c : cells) EXPECT_EQ(v.bodyText(c.line, c.key), c.value) << c.line << " " << c.key;
}

TEST_F(SpreadsheetImportTest, RecordsAreCreatedOnceAndAnUnknownUnitIsRefusedByTheCheck) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    auto w = Read({"分类\t名称\t单位", "0201\t平垫圈\t个", "0201\t弹簧垫圈\t副"});
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红", " 灰"}));
    EXPECT_EQ(w->RefusedBecause(2).rfind("工作表第3行 ", 0), 0u);
    EXPECT_NE(w->RefusedBecause(2).find(": 副 计量单位找不到"), std::string::npos);
    w->HXToolbar1_OnCommand("selectall");
    EXPECT_FALSE(w->IsMarked(2));

    w->Act(suite::FormAction::Parse("valuation 移动平均法"));
    ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201005 平垫圈").ExpectNotice("选中的行都已有存货档案, 没有新建存货!");
    w->HXToolbar1_OnCommand("scheck");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Value("select cinvname||'|'||cinvccode||'|'||ccomunitcode||'|'||cstcomunitcode||'|'||cvaluetype||'|'||"
                    "ccreateperson from inventory where cinvcode='0201005'"),
              "平垫圈|0201|0201|0202|移动平均法|演示用户");
    EXPECT_EQ(Value("select count(*) from Inventory_sub where cinvsubcode='0201005'"), "1");
    EXPECT_EQ(Value("select count(*)||'|'||max(partId) from bas_part where InvCode='0201005'"), "1|1");
    EXPECT_EQ(Value("select count(*) from inventory where cinvname='弹簧垫圈'"), "0");
    EXPECT_EQ(Codes(*w), (Strings{"0201005 绿", " 灰"}));
}

// Every value typing refuses greys its row with the sheet's row, caption and reason; the row
// takes no mark even with a code of its own. A number with thousands separators is read as the
// number, a date with dots as the date.
TEST_F(SpreadsheetImportTest, ValuesTypingRefusesGreyTheirRows) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0},
              {"dduedate", 0, 0}});
    std::ofstream(folder.File("rows.csv"), std::ios::binary)
        << "分类,名称,单位,数量,日期\n0201,平垫圈,个,\"1,250.5\",2026-12-20\n0201,垫圈,个,-5,2026-12-20\n"
           "0201,垫圈,个,3,2026-02-30\n0201,垫圈,个,abc,2026-12-20\n0201,垫圈,个,\"1,25\",2026-12-20\n"
           "0201,垫圈,个,0,2026.12.20\n";
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    w->ReadWorkbook(folder.File("rows.csv").string());
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红", " 灰", " 灰", " 灰", " 灰", " 灰"}));
    EXPECT_EQ(w->VSG1.TextMatrix(1, 4), "1250.5");
    EXPECT_EQ(w->VSG1.TextMatrix(6, 5), "2026-12-20");
    struct Refusal {
        int row;
        const char* ends;
    } refusals[] = {{2, ": -5 数量不能为0或负数"},
                    {3, ": 2026-02-30 不是有效的日期, 请写成 年-月-日, 如 2027-01-05"},
                    {4, ": abc 不是数字, 请写数字, 如 1250.5 或 1,250.50"},
                    {5, ": 1,25 不是数字, 请写数字, 如 1250.5 或 1,250.50"},
                    {6, ": 0 数量不能为0或负数"}};
    for (const Refusal& r : refusals) {
        const std::string reason = w->RefusedBecause(r.row);
        EXPECT_EQ(reason.rfind("工作表第" + std::to_string(r.row + 1) + "行 ", 0), 0u) << reason;
        EXPECT_TRUE(reason.size() > std::strlen(r.ends) && reason.ends_with(r.ends)) << reason;
    }
    w->HXToolbar1_OnCommand("selectall");
    for (int r = 2; r <= 6; ++r) EXPECT_FALSE(w->IsMarked(r)) << r;
    EXPECT_TRUE(w->IsMarked(1));
}

// A cell whose bytes are no text greys its row by line and caption, without showing the bytes;
// the row takes no mark and nothing of it is stored. A text file with such bytes is read in the
// encoding they fit or refused whole.
TEST_F(SpreadsheetImportTest, CellsThatAreNoTextGreyTheirRows) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    Strings rows = {"分类\t名称\t单位"};
    for (const testsupport::BadText& bad : testsupport::BadTexts())
        if (bad.bytes.find('\0') == std::string::npos)  // a workbook's XML cannot hold a NUL
            rows.push_back("0201\t" + bad.bytes + "\t个");
    rows.push_back("0201\t平垫圈\t个");
    auto w = Read(rows);
    const int last = static_cast<int>(rows.size()) - 1;
    for (int r = 1; r < last; ++r) {
        const std::string reason = w->RefusedBecause(r);
        EXPECT_EQ(reason.rfind("工作表第" + std::to_string(r + 1) + "行 ", 0), 0u) << reason;
        EXPECT_TRUE(reason.ends_with(": 不是有效的文字")) << reason;
        EXPECT_TRUE(suite::IsValidText(reason)) << r;
    }
    EXPECT_EQ(Codes(*w).back(), "0201005 红");
    w->HXToolbar1_OnCommand("selectall");
    for (int r = 1; r < last; ++r) EXPECT_FALSE(w->IsMarked(r)) << r;
    const std::string before = Value("select count(*) from inventory");
    ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201005 平垫圈");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Value("select count(*) from inventory"), std::to_string(std::stoi(before) + 1));

    for (const testsupport::BadText& bad : testsupport::BadTexts()) {
        SCOPED_TRACE(bad.name);
        const std::string bytes = "分类,名称,单位\n0201," + bad.bytes + ",个\n";
        std::ofstream(folder.File("bad.csv"), std::ios::binary) << bytes;
        auto csv = std::make_shared<plan::FrmExportExcel>(*station.state);
        csv->EnsureLoaded();
        // Refused whole, or read in the encoding the bytes fit.
        if (bad.bytes.find('\0') != std::string::npos) ui.ExpectNotice("无法读取文件 bad.csv: 不是文本文件");
        else if (!suite::DecodeTextFile(bytes)) ui.ExpectNotice("无法读取文件 bad.csv: 无法识别的文字编码");
        csv->ReadWorkbook(folder.File("bad.csv").string());
        for (int r = 1; r < csv->VSG1.Rows(); ++r) {
            bool text = true;
            for (int c = 1; c < csv->VSG1.Cols(); ++c) text = text && suite::IsValidText(csv->VSG1.TextMatrix(r, c));
            EXPECT_TRUE(text || csv->RefusedBecause(r).ends_with(": 不是有效的文字")) << r;
        }
    }
}

// A cell with a control character greys its row by line and caption as bytes that are no text do;
// the window draws the refused cell escaped, and nothing of the row is stored.
TEST_F(SpreadsheetImportTest, CellsWithControlCharactersGreyTheirRows) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    std::string csv = "分类,名称,单位\r\n";
    for (const testsupport::ControlText& c : testsupport::ControlTexts()) csv += "0201,\"" + c.bytes + "\",个\r\n";
    csv += "0201,平垫圈,个\r\n";
    std::ofstream(folder.File("controls.csv"), std::ios::binary) << csv;
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    w->ReadWorkbook(folder.File("controls.csv").string());
    const auto& texts = testsupport::ControlTexts();
    ASSERT_EQ(w->VSG1.Rows(), static_cast<int>(texts.size()) + 2);
    const std::string drawn = w->Draw();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].name);
        const int r = static_cast<int>(i) + 1;
        const std::string reason = w->RefusedBecause(r);
        EXPECT_EQ(reason.rfind("工作表第" + std::to_string(r + 1) + "行 ", 0), 0u) << reason;
        EXPECT_TRUE(reason.ends_with(std::string(": ") + texts[i].refusal)) << reason;
        EXPECT_NE(drawn.find(texts[i].drawn), std::string::npos) << drawn;
    }
    for (unsigned char ch : drawn) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << static_cast<int>(ch);
    w->HXToolbar1_OnCommand("selectall");
    for (int r = 1; r <= static_cast<int>(texts.size()); ++r) EXPECT_FALSE(w->IsMarked(r)) << r;
    const std::string before = Value("select count(*) from inventory");
    ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201005 平垫圈");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Value("select count(*) from inventory"), std::to_string(std::stoi(before) + 1));
}

// A workbook saved by a spreadsheet program keeps a name that reads backwards as it was typed
// ("Qh5" + U+202E + "Zh5" shows "Qh55hZ"), or one with a character nobody sees (a zero width
// space, a line separator): its row is greyed by line and caption, drawn escaped, and nothing of
// it is stored.
TEST_F(SpreadsheetImportTest, AWorkbookNameWithAHiddenCharacterGreysItsRow) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    std::vector<std::string> rows{"分类\t名称\t单位"};
    std::vector<const testsupport::ControlText*> texts;
    for (const testsupport::ControlText& c : testsupport::ControlTexts())
        if (std::string(c.refusal) == "含有文字方向控制字符" || std::string(c.refusal) == "含有不可见字符") {
            rows.push_back("0201\t" + c.bytes + "\t个");
            texts.push_back(&c);
        }
    rows.push_back("0201\t平垫圈\t个");
    auto w = Read(rows);
    ASSERT_EQ(w->VSG1.Rows(), static_cast<int>(texts.size()) + 2);
    const std::string drawn = w->Draw();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]->name);
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(w->RefusedBecause(r), "工作表第" + std::to_string(r + 1) + "行 存货名称: " + texts[i]->refusal);
        EXPECT_NE(drawn.find(texts[i]->drawn), std::string::npos) << drawn;
    }
    EXPECT_FALSE(testsupport::HoldsRawControl(drawn)) << drawn;
    w->HXToolbar1_OnCommand("selectall");
    const std::string before = Value("select count(*) from inventory");
    ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201005 平垫圈");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Value("select count(*) from inventory"), std::to_string(std::stoi(before) + 1));
    EXPECT_EQ(Value("select count(*) from inventory where cinvname like 'Qh5%'"), "0");
}

// A grey row of bytes that are no text is drawn with them escaped, not shown back raw.
TEST_F(SpreadsheetImportTest, ARefusedRowIsDrawnWithoutItsRawBytes) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}});
    auto w = Read({"分类\t名称", "0201\t平\xff垫圈"});
    EXPECT_EQ(w->RefusedBecause(1).rfind("工作表第2行 ", 0), 0u) << w->RefusedBecause(1);
    const std::string drawn = w->Draw();
    EXPECT_TRUE(suite::IsValidText(drawn)) << drawn;
    EXPECT_NE(drawn.find("平\\xff垫圈"), std::string::npos) << drawn;
}

// A folder chosen for import, a sheet kept in columns the settings do not read and an empty sheet
// each say so, and the grid stays as it was.
TEST_F(SpreadsheetImportTest, AFolderOrASheetWithoutReadableColumnsSaysWhy) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    auto w = Read({"分类\t名称\t单位", "0201\t平垫圈\t个"});
    std::filesystem::create_directory(folder.File("计划.xlsx"));
    ui.ExpectNotice("不是文件: 计划.xlsx 是文件夹, 请选择其中的工作簿文件");
    w->ReadWorkbook(folder.File("计划.xlsx").string());
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红"}));

    testsupport::WriteXlsxRows(folder.File("far.xlsx"), {"分类\t名称\t单位", "0201\t平垫圈\t个"}, 0, 16383);
    ui.ExpectNotice("工作表没有可读的列: far.xlsx 的内容在 XFD 列, 导入读取第2行起的 A 至 C 列; "
                    "请把数据移到这些列, 或改正EXCEL计划导入设置的起始行列");
    w->ReadWorkbook(folder.File("far.xlsx").string());
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红"}));

    std::ofstream(folder.File("empty.csv"), std::ios::binary) << "";
    ui.ExpectNotice("工作表没有内容: empty.csv, 请选择填好计划的工作簿");
    w->ReadWorkbook(folder.File("empty.csv").string());
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红"}));
}

// A text file in any of the encodings spreadsheet programs write reads the same; any other is
// refused by name.
TEST_F(SpreadsheetImportTest, TextFilesAreReadInTheirOwnEncoding) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    const std::string csv = "分类,名称,单位\r\n0201,平垫圈,个\r\n0201,弹簧垫圈,个\r\n";
    struct Encoding {
        const char* name;
        std::string bytes;
    } encodings[] = {
        {"utf8.csv", csv},
        {"bom.csv", "\xEF\xBB\xBF" + csv},
        {"gbk.csv", *suite::ConvertText(csv, "UTF-8", "GBK")},
        {"utf16.csv", "\xFF\xFE" + *suite::ConvertText(csv, "UTF-8", "UTF-16LE")},
        {"utf16be.csv", "\xFE\xFF" + *suite::ConvertText(csv, "UTF-8", "UTF-16BE")},
    };
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.name);
        std::ofstream(folder.File(e.name), std::ios::binary) << e.bytes;
        auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
        w->EnsureLoaded();
        w->ReadWorkbook(folder.File(e.name).string());
        EXPECT_EQ(Codes(*w), (Strings{"0201005 红", "0201006 红"}));
        EXPECT_EQ(w->VSG1.TextMatrix(2, 2), "弹簧垫圈");
    }
    std::ofstream(folder.File("latin1.csv"), std::ios::binary) << "caf\xE9,\xE9t\xE9\r\n";
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    ui.ExpectNotice("无法读取文件 latin1.csv: 无法识别的文字编码");
    w->ReadWorkbook(folder.File("latin1.csv").string());
}

// A workbook saved by the spreadsheet program (data/calc_plan_rows.fods), whose default format is
// its own custom "General": the model typed as the number 6205 names the existing 深沟球轴承 6205,
// the quantity 500 stays 500, and the check creates no item.
TEST_F(SpreadsheetImportTest, AWorkbookSavedByTheSpreadsheetProgramFindsItsItemsByTheirNumberModels) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvstd", 1, 1}, {"cinvm_unit", 0, 1}, {"iquantity", 0, 0},
              {"dduedate", 0, 0}});
    const std::string workbook = std::string(PLENMOR_TEST_DATA) + "/calc_plan_rows.xlsx";
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    const std::string items = Value("select count(*) from inventory");
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(workbook);
        EXPECT_EQ(Codes(w), (Strings{"0201004 绿", "0201001 绿"}));
        EXPECT_EQ(w.VSG1.TextMatrix(1, 3), "6205");
        EXPECT_EQ(w.VSG1.TextMatrix(1, 5), "500");
        w.HXToolbar1_OnCommand("selectall");
        ui.ExpectNotice("选中的行都已有存货档案, 没有新建存货!");
        w.HXToolbar1_OnCommand("scheck");
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    EXPECT_EQ(Value("select count(*) from inventory"), items);
    auto& v = window.ctlVoucher1;
    ASSERT_EQ(v.BodyRowCount(), 2);
    EXPECT_EQ(v.bodyText(1, "cinvcode"), "0201004");
    EXPECT_EQ(v.bodyText(1, "cinvstd"), "6205");
    EXPECT_EQ(v.bodyText(1, "iquantity"), "500");
    EXPECT_EQ(v.bodyText(1, "dduedate"), "2026-12-20");
    EXPECT_EQ(v.bodyText(2, "cinvcode"), "0201001");
    EXPECT_EQ(v.bodyText(2, "iquantity"), "120");
}

// Items of 13-digit codes beside the demo's, and the settings of a worksheet that brings its codes.
class ItemCodeImportTest : public SpreadsheetImportTest {
protected:
    void SetUp() override {
        SpreadsheetImportTest::SetUp();
        for (const auto& [code, name, std, cls] :
             std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
                 {"0201000000301", "六角螺栓", "M16×60", "0201"},
                 {"0202000000401", "护目镜", "防冲击", "0202"},
                 {"0201000000303", "平垫圈", "Φ16", "0201"},
                 {"0201A0000305", "开口销", "4×40", "0201"}})
            account.Db().Execute(
                "insert into inventory (cinvcode,cinvname,cinvstd,cinvccode,ccomunitcode,cgroupcode,igrouptype,"
                "iinvrcost,iinvncost,cdefwarehouse,bpurchase) values (?,?,?,?,'0201','02',1,2.5,2.4,'02',1)",
                {code, name, std, cls});
        Settings({{"cinvccode", 0, 1}, {"cinvname", 0, 1}, {"cinvstd", 0, 1}, {"cinvm_unit", 0, 1},
                  {"iquantity", 0, 0}, {"cinvcode", 0, 1}});
    }
    std::string Items() { return Value("select count(*) from inventory"); }
};

// The workbook saved by the spreadsheet program (data/calc_item_codes.fods): the code under the
// format "0000000000000" is found, the one with a trailing blank too; the number that lost its
// leading zero names the item it would duplicate and takes no mark; only the new code becomes an
// item, and the confirmed rows become lines of the existing items.
TEST_F(ItemCodeImportTest, CodesAsTheSheetShowsThemMakeNoSecondItem) {
    plan::FrmVouch& window = Open();
    Do(window, "press add");
    const std::string items = Items();
    ui.ExpectModal("Tavrel导入", [&](suite::ModalWindow& m) {
        auto& w = dynamic_cast<plan::FrmExportExcel&>(m);
        w.ReadWorkbook(std::string(PLENMOR_TEST_DATA) + "/calc_item_codes.xlsx");
        EXPECT_EQ(Codes(w), (Strings{"0201000000301 绿", "0202000000401 绿", "201000000301 灰", "0201000000303 绿",
                                     "0201000000304 红"}));
        const std::string likeCode = "工作表第4行 存货编码[201000000301]与存货[0201000000301 六角螺栓]只差前导零、空格或大小写, "
                                     "不能另建存货; 请在工作表中改用 0201000000301";
        EXPECT_EQ(w.RefusedBecause(3), likeCode);
        EXPECT_EQ(w.RefusedBecause(5), "");
        w.HXToolbar1_OnCommand("selectall");
        EXPECT_FALSE(w.IsMarked(3));
        ui.ExpectNotice("第3行不能选择: " + likeCode);
        w.Act(suite::FormAction::Parse("mark 3"));
        EXPECT_FALSE(w.IsMarked(3));
        ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201000000304 弹簧垫圈");
        w.HXToolbar1_OnCommand("scheck");
        EXPECT_EQ(w.RefusedBecause(5), "");
        w.HXToolbar1_OnCommand("sok");
    });
    Do(window, "press planexport");
    EXPECT_EQ(Items(), std::to_string(std::stoi(items) + 1));
    EXPECT_EQ(Value("select count(*) from inventory where upper(ltrim(trim(cinvcode),'0'))"
                    " in ('201000000301','202000000401','201000000303','201000000304')"),
              "4");
    EXPECT_EQ(Value("select cinvname||'|'||cinvstd from inventory where cinvcode='0201000000304'"), "弹簧垫圈|Φ16");
    // The grey row leaves no empty line; the plan says which row stayed behind.
    EXPECT_EQ(ui.Notices().back().rfind("导入 4 行; 1 行未导入: 工作表第4行 存货编码[201000000301]", 0), 0u)
        << ui.Notices().back();
    auto& v = window.ctlVoucher1;
    const char* lines[] = {"0201000000301", "0202000000401", "0201000000303", "0201000000304"};
    EXPECT_EQ(v.BodyRowCount(), 4);
    for (int line = 1; line <= 4; ++line) EXPECT_EQ(v.bodyText(line, "cinvcode"), lines[line - 1]) << line;
    EXPECT_EQ(v.bodyText(2, "iquantity"), "12.50");
    EXPECT_EQ(v.bodyText(2, "pprice"), "31.25");
}

// The same sheet saved in the old binary format reads the same codes.
TEST_F(ItemCodeImportTest, TheOldBinaryFormatReadsTheSameCodes) {
    auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
    w->EnsureLoaded();
    w->ReadWorkbook(std::string(PLENMOR_TEST_DATA) + "/calc_item_codes.xls");
    EXPECT_EQ(Codes(*w), (Strings{"0201000000301 绿", "0202000000401 绿", "201000000301 灰", "0201000000303 绿",
                                  "0201000000304 红"}));
    EXPECT_EQ(w->VSG1.TextMatrix(2, 5), "12.50");
    w->HXToolbar1_OnCommand("selectall");
    EXPECT_FALSE(w->IsMarked(3));
}

// Codes a person takes for one: letter case and blanks around a code (the ideographic and the
// no-break space too) find the stored item under its own spelling; a second row's code like the
// first's new code is refused, naming that row.
TEST_F(ItemCodeImportTest, CodesLikeAStoredOrAnEarlierRowsCodeAreRefused) {
    auto w = Read({"分类\t名称\t规格\t单位\t数量\t存货编码", "0201\t开口销\t4×40\t个\t5\t0201a0000305",
                   "0201\t开口销\t4×40\t个\t5\t00201A0000305", "0201\t垫片\tX\t个\t5\t0201000000306",
                   "0201\t垫片\tX\t个\t5\t201000000306", "0201\t垫片\tX\t个\t5\t0201000000306",
                   " 0201 \t护目镜\t防冲击\t个\t5\t 0202000000401", "0201\t平垫圈\tΦ16\t个\t5\t0201000000303\u3000",
                   "0201\t平垫圈\tΦ16\t个\t5\t\u00a00201000000303"});
    EXPECT_EQ(Codes(*w), (Strings{"0201A0000305 绿", "00201A0000305 灰", "0201000000306 红", "201000000306 灰",
                                  "0201000000306 红", "0202000000401 绿", "0201000000303 绿", "0201000000303 绿"}));
    EXPECT_NE(w->RefusedBecause(2).find("与存货[0201A0000305 开口销]"), std::string::npos);
    EXPECT_EQ(w->RefusedBecause(4), "工作表第5行 存货编码[201000000306]与工作表第4行的[0201000000306]只差前导零、空格或大小写, "
                                    "不能另建存货; 请在工作表中改用 0201000000306");
    w->HXToolbar1_OnCommand("selectall");
    const bool marks[] = {true, false, true, false, true, true, true, true};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(w->IsMarked(r), marks[r - 1]) << r;
    const std::string items = Items();
    ui.ExpectNotice("生成存货档案完成! 新建存货 1 个: 0201000000306 垫片");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Items(), std::to_string(std::stoi(items) + 1));
}

// A like code stored after the check (by another station) stops "导入存货" before anything is
// made.
TEST_F(ItemCodeImportTest, ALikeCodeStoredAfterTheCheckStopsTheRecords) {
    auto w = Read({"分类\t名称\t规格\t单位\t数量\t存货编码", "0201\t垫片\tX\t个\t5\t0201000000306",
                   "0201\t垫圈\tY\t个\t5\t0201000000307"});
    w->HXToolbar1_OnCommand("selectall");
    account.Db().Execute("insert into inventory (cinvcode,cinvname,cinvccode) values ('201000000307','垫圈','0202')");
    const std::string items = Items();
    ui.ExpectNotice("工作表第3行的存货编码[0201000000307]与存货[201000000307 垫圈]只差前导零、空格或大小写, 不能另建存货; "
                    "请在工作表中改用 201000000307, 存货档案没有生成!");
    w->HXToolbar1_OnCommand("scheck");
    EXPECT_EQ(Items(), items);
    EXPECT_FALSE(w->IsMarked(2));
    EXPECT_TRUE(w->IsMarked(1));
}

TEST_F(SpreadsheetImportTest, ANewCodePassesOverAStoredCodeItOnlyLooksDifferentFrom) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}});
    account.Db().Execute("insert into inventory (cinvcode,cinvname,cinvccode) values ('201005','别的','0202')");
    auto w = Read({"分类\t名称", "0201\t新件"});
    EXPECT_EQ(Codes(*w), (Strings{"0201006 红"}));
}

// A workbook kind the import does not read, and a workbook whose first sheet is empty or holds
// only its headings, say which and what to do; the grid stays as it was.
TEST_F(SpreadsheetImportTest, WorkbooksItCannotReadSayWhatToDo) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    auto w = Read({"分类\t名称\t单位", "0201\t平垫圈\t个"});
    testsupport::WriteXlsxRows(folder.File("headings.xlsx"), {"分类\t名称\t单位"});
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {std::string(PLENMOR_TEST_DATA) + "/calc_item_codes.ods",
         "无法读取工作簿: calc_item_codes.ods 是 OpenDocument 表格, 请在表格程序中另存为 .xlsx 或 .xls"},
        {std::string(PLENMOR_TEST_DATA) + "/calc_second_sheet.xlsx",
         "工作表没有内容: calc_second_sheet.xlsx 的第一个工作表“Sheet1”是空的; 导入只读取第一个工作表, 数据在工作表“计划”中, "
         "请在表格程序中把要导入的工作表移到第一个位置后再导入"},
        {std::string(PLENMOR_TEST_DATA) + "/calc_second_sheet.xls",
         "工作表没有内容: calc_second_sheet.xls 的第一个工作表“Sheet1”是空的; 导入只读取第一个工作表, 数据在工作表“计划”中, "
         "请在表格程序中把要导入的工作表移到第一个位置后再导入"},
        {folder.File("headings.xlsx").string(),
         "工作表没有计划行: headings.xlsx 的第一个工作表“Sheet1”在第2行起是空的(导入把第1行当作表头), "
         "请选择填好计划的工作簿"},
    };
    for (const Case& c : cases) {
        ui.ExpectNotice(c.message);
        w->ReadWorkbook(c.file);
        EXPECT_EQ(Codes(*w), (Strings{"0201005 红"})) << c.file;
    }
}

TEST_F(SpreadsheetImportTest, AFileThatIsNoWorkbookKeepsTheGrid) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}});
    auto w = Read({"分类\t名称", "0201\t甲"});
    w->HXToolbar1_OnCommand("selectall");
    std::ofstream(folder.File("notes.txt")) << "a,\"b";
    ui.ExpectNotice("无法读取文件 notes.txt: 引号未闭合");
    w->ReadWorkbook(folder.File("notes.txt").string());
    EXPECT_EQ(Codes(*w), (Strings{"0201005 红"}));
    EXPECT_TRUE(w->IsMarked(1));
}

TEST_F(SpreadsheetImportTest, AnUnknownButtonIsNamedWithTheButtonsThatCanBePressed) {
    Settings({{"cinvccode", 0, 1}, {"cinvname", 1, 1}, {"cinvm_unit", 0, 1}});
    auto w = Read({"分类\t名称\t单位", "0201\t平垫圈\t个"});
    try {
        w->Act(suite::FormAction::Parse("press foo"));
        FAIL() << "an unknown button was taken";
    } catch (const suite::Error& e) {
        EXPECT_EQ(std::string(e.what()), "没有按钮“foo”。可按的按钮: sfile 文件, scheck 导入存货, selectall 全选, "
                                         "selectnone 全消, sok 确认, exit 退出");
    }
}

}  // namespace
}  // namespace plantest
