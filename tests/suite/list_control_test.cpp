#include "suite/base/typed_number.h"
#include "suite/controls/list_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "list_test_rows.h"
#include "support/workbook_file.h"
#include "suite/base/error.h"
#include "suite/controls/list_columns.h"
#include "suite/controls/forms.h"
#include "suite/console/interaction.h"
#include "suite/base/session.h"
#include "suite/db/xml_document.h"

namespace {

using listtest::MakeRows;
using suite::ListControl;
namespace fs = std::filesystem;

// A page of plan lines as the plan list selects them: the mark column first, a quantity twice.
suite::Recordset PlanRows() {
    // A nullopt is a NULL and "" an empty text, and the memo column holds both so that tests can
    // tell them apart. The last field differs from foutquantity in letter case alone, and its 9s
    // appear nowhere else, so a lookup that picked the wrong one of the two would show.
    return MakeRows({{"selcol", suite::adVarWChar},
                     {"ccode", suite::adVarWChar},
                     {"cinvname", suite::adVarWChar},
                     {"iquantity", suite::adNumeric},
                     {"foutquantity", suite::adNumeric},
                     {"cmemo", suite::adVarWChar},
                     {"FOUTQUANTITY", suite::adNumeric}},
                    {{"", "P01", "螺栓", "12.5", "1", std::nullopt, "9"},
                     {"", "P01", "螺母", "3", "0", "", "9"},
                     {"", "P02", "垫圈", "7.125", std::nullopt, "急", "9"}});
}

// The attributes differ on purpose: iOrder does not follow field order, only iquantity and the
// hidden cmemo may be modified, and cPointBit 2 has a typed 3.456 stored as 3.46. selcol and
// foutquantity are left out, to show what becomes of fields the layout does not name.
const char* kLayout =
    "<ColumnSets key=\"7201\">"
    "<ColSet cCaption=\"单据号\" CanModify=\"0\" ReferType=\"\" cPointBit=\"\" cFieldName=\"ccode\" bShow=\"1\" "
    "iWidth=\"900\" iOrder=\"2\"/>"
    "<ColSet cCaption=\"存货名称\" CanModify=\"0\" ReferType=\"\" cPointBit=\"\" cFieldName=\"cinvname\" bShow=\"1\" "
    "iWidth=\"1500\" iOrder=\"1\"/>"
    "<ColSet cCaption=\"数量\" CanModify=\"1\" ReferType=\"2\" cPointBit=\"2\" cFieldName=\"iquantity\" bShow=\"1\" "
    "iWidth=\"900\" iOrder=\"3\"/>"
    "<ColSet cCaption=\"备注\" CanModify=\"1\" ReferType=\"\" cPointBit=\"\" cFieldName=\"cmemo\" bShow=\"0\" "
    "iWidth=\"900\" iOrder=\"4\"/>"
    "</ColumnSets>";

// Binary mode keeps the bytes as written, which the check of the exported workbook's first four
// bytes relies on. A file that cannot be opened gives an empty string, so the searches for
// expected text then fail.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log is declared before the ui that holds its address, so it is built first and destroyed
// last. The event handlers capture the fixture and read the list's current row at the moment of
// the event, which is how tests see whether the row moved before or after it.
struct ListTest : ::testing::Test {
    // The process id keeps test runs going on at the same time apart. Tests within one process
    // share the path, so both SetUp and TearDown empty it.
    fs::path folder = fs::temp_directory_path() / ("plenmor-list-" + std::to_string(::getpid()));
    suite::CallLog log;
    suite::ScriptedUi ui{&log};
    ListControl list;
    suite::Recordset rows = PlanRows();
    std::vector<std::string> events;

    void SetUp() override {
        fs::remove_all(folder);
        list.SetSite({&ui, &log, (folder / "out").string(), 50});
        // The handlers are set before the rows are loaded, so a test that expects an exact list of
        // events, or none, also proves that loading a page raises nothing.
        list.events.RowChange = [&] { events.push_back("change " + std::to_string(list.CurrentRow())); };
        list.events.RowDblClick = [&] { events.push_back("dblclick " + std::to_string(list.CurrentRow())); };
        // The flag is -1 for a row now marked and 0 for one now unmarked, as in "check -1 2" and
        // "check 0 2".
        list.events.RowCheckChange = [&](int16_t flag, int row) {
            events.push_back("check " + std::to_string(flag) + " " + std::to_string(row));
        };
        list.SetRecordset(rows);
        list.SetColumnLayout(kLayout);
        list.ListTitle = "Tavrel单列表";
    }
    void TearDown() override {
        fs::remove_all(folder);
        ui.VerifyDone();
    }
};

TEST_F(ListTest, RowsColumnsAndCaptions) {
    EXPECT_EQ(list.RowCount(), 4);  // caption row + 3
    EXPECT_EQ(list.CurrentRow(), 1);
    EXPECT_EQ(list.ColIndex("selcol"), 0);
    EXPECT_EQ(list.ColIndex("CINVNAME"), 2);
    EXPECT_EQ(list.ColIndex("foutquantity"), 4);  // the first of two fields of one name
    EXPECT_EQ(list.ColIndex("cnothing"), -1);
    EXPECT_EQ(list.ColKey(6), "FOUTQUANTITY");
    EXPECT_EQ(list.CellText(0, 1), "单据号");        // caption from the layout
    EXPECT_EQ(list.CellText(0, 4), "foutquantity");  // a field outside the layout keeps its name
    EXPECT_EQ(list.CellText(2, 2), "螺母");
    EXPECT_EQ(list.CellText(1, 5), "");  // NULL reads as empty text
    // Rows run from 0 to 3 and columns from 0 to 6, so 4 and 7 are the first values past each end.
    EXPECT_THROW(list.CellText(4, 0), suite::Error);
    EXPECT_THROW(list.CellText(1, 7), suite::Error);

    // Laid-out columns by their order, then the others in field order; hidden and repeated
    // fields are not shown.
    std::vector<int> shown = list.ShownColumns();
    // By iOrder come cinvname (column 2), ccode (1) and iquantity (3); then the fields outside the
    // layout, selcol (0) and foutquantity (4). cmemo (5) has bShow 0 and column 6 repeats
    // foutquantity.
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 3, 0, 4}));
    EXPECT_FALSE(list.ColShown(5));
    EXPECT_FALSE(list.ColShown(6));
}

// A person names a column by key in any letter case or by its caption; of two columns of one
// caption the shown one.
TEST_F(ListTest, ColumnsByKeyOrCaption) {
    // A caption has to match whole: 名称 is only the end of 存货名称 and finds nothing. An empty name
    // finds nothing either, rather than the first column.
    const std::pair<const char*, int> named[] = {{"CCODE", 1}, {"单据号", 1}, {"存货名称", 2}, {"备注", 5},
                                                 {"数量", 3},   {"名称", -1},  {"", -1}};
    for (auto [name, col] : named) EXPECT_EQ(suite::NamedListColumn(list, name), col) << name;
    list.SetCellText(0, 5, "数量");  // the hidden memo column captioned as the shown quantity
    EXPECT_EQ(suite::NamedListColumn(list, "数量"), 3);
}

TEST_F(ListTest, RowXmlKeepsNullsAndEmptyTextsApartAndTheFirstOfTwoFields) {
    list.SetCellText(1, 4, "2.5");  // the module writes the first foutquantity
    pugi::xml_document doc;
    list.RowXml(1, doc);
    std::vector<pugi::xml_node> rowsOut = suite::SelectRows(doc);
    ASSERT_EQ(rowsOut.size(), 1u);
    pugi::xml_node row = rowsOut[0];
    EXPECT_EQ(suite::AttributeText(row, "ccode"), "P01");
    EXPECT_EQ(suite::AttributeText(row, "foutquantity"), "2.5");
    EXPECT_FALSE(suite::HasAttribute(row, "cmemo"));  // NULL
    EXPECT_FALSE(suite::HasAttribute(row, "FOUTQUANTITY"));

    // The same document is filled again and must hold the new row alone: were row 2 added after
    // row 1, the first row found would still lack cmemo. The node taken earlier belongs to the old
    // content, so it is fetched anew.
    list.RowXml(2, doc);
    row = suite::SelectRows(doc)[0];
    EXPECT_TRUE(suite::HasAttribute(row, "cmemo"));  // empty text
    EXPECT_EQ(suite::AttributeText(row, "cmemo"), "");

    // A NULL cell the module writes becomes text.
    list.SetCellText(3, 4, "");
    // This cell was NULL when loaded, and a NULL has no attribute. Writing even an empty text
    // makes the attribute appear.
    list.RowXml(3, doc);
    EXPECT_TRUE(suite::HasAttribute(suite::SelectRows(doc)[0], "foutquantity"));
    EXPECT_NE(list.RowXml(1).find("z:row"), std::string::npos);
}

TEST_F(ListTest, MarksFromThePersonRaiseEventsSelectAllDoesNot) {
    list.SelectAll();
    for (int r = 1; r < list.RowCount(); ++r) EXPECT_TRUE(list.IsMarked(r)) << r;
    EXPECT_EQ(list.CellText(0, 0), "selcol");  // the caption row is never marked
    list.SelectNone();
    for (int r = 0; r < list.RowCount(); ++r) EXPECT_FALSE(list.IsMarked(r)) << r;
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(list.UserClickMark(2));
    EXPECT_EQ(list.CellText(2, 0), "Y");
    EXPECT_TRUE(list.UserClickMark(2));
    EXPECT_EQ(list.CellText(2, 0), "");
    // Row 3 is already unmarked, so asking for the state it has returns false and raises no event.
    // The expected events below therefore hold one entry for row 3, from the next call.
    EXPECT_FALSE(list.UserMark(3, false));  // unchanged: no click
    EXPECT_TRUE(list.UserMark(3, true));
    EXPECT_FALSE(list.UserClickMark(0));
    EXPECT_EQ(events, (std::vector<std::string>{"check -1 2", "check 0 2", "check -1 3"}));

    // A list without a mark column has nothing to mark.
    ListControl plain;
    // Here column 0 is an ordinary field. Marking has to go by the selcol field and not by
    // position, or SelectAll would overwrite the code "A".
    suite::Recordset r = MakeRows({{"ccode", suite::adVarWChar}}, {{"A"}});
    plain.SetRecordset(r);
    plain.SelectAll();
    EXPECT_EQ(plain.CellText(1, 0), "A");
    EXPECT_FALSE(plain.UserClickMark(1));
}

TEST_F(ListTest, FormatsShapeTheShownTextOnlyAndOutliveNewPages) {
    // Formats are kept by field name in any letter case: set here as IQUANTITY, read back below as
    // iquantity.
    list.SetColumnFormat("IQUANTITY", "0.00");
    list.SetColumnFormat("foutquantity", "0.");
    EXPECT_EQ(list.ShownText(1, 3), "12.50");
    EXPECT_EQ(list.CellText(1, 3), "12.5");
    // 7.125 is exactly halfway between two hundredths and goes up to 7.13; rounding halves to the
    // even digit would give 7.12.
    EXPECT_EQ(list.ShownText(3, 3), "7.13");
    EXPECT_EQ(list.ShownText(1, 4), "1");
    EXPECT_EQ(list.ShownText(1, 2), "螺栓");  // text stays text

    suite::Recordset next = PlanRows();
    list.SetRecordset(next);
    list.SetColumnLayout(kLayout);
    EXPECT_EQ(list.ShownText(2, 3), "3.00");
    EXPECT_EQ(list.ColumnFormat("iquantity"), "0.00");
}

TEST_F(ListTest, CellEditsOnlyWhereTheLayoutAllows) {
    std::vector<std::string> edits;
    int16_t cancelNext = 0;
    // A nonzero cancel stops the edit after the row has become current but before anything is
    // stored, so a cancelled edit leaves a "before" entry with no "after".
    list.events.BeforeCellEdit = [&](int16_t& cancel) {
        edits.push_back("before " + std::to_string(list.CurrentRow()));
        cancel = cancelNext;
    };
    // The value is passed by reference and what the handler leaves in it is stored. It arrives
    // already rounded: a typed 3.456 reaches the handler as 3.46, with 3 as the previous text.
    list.events.AfterCellEdit = [&](int row, int col, std::string& value, const std::string& previous) {
        edits.push_back("after " + std::to_string(row) + " " + std::to_string(col) + " " + value + " " + previous);
        if (value.rfind('-', 0) == 0) value = previous;  // the window refuses negative quantities
    };
    struct Case {
        const char* name;
        int row, col;
        std::string typed;
        int16_t cancel;
        bool taken;
        std::string stored;
    } cases[] = {
        {"not in the layout", 1, 4, "5", 0, false, "1"},
        {"layout says no", 1, 1, "P09", 0, false, "P01"},
        {"caption row", 0, 3, "5", 0, false, "数量"},
        {"not a number", 1, 3, "abc", 0, false, "12.5"},
        {"rounded to the layout's decimals", 2, 3, "3.456", 0, true, "3.46"},
        {"cancelled before", 3, 3, "8", -1, false, "7.125"},
        {"handed back by the window", 1, 3, "-2", 0, true, "12.5"},
        {"the separators the program prints", 2, 3, "1,234.567", 0, true, "1234.57"},
        {"grouped otherwise", 2, 3, "1,23", 0, false, "1234.57"},
    };
    // The cases run in order on one list and build on each other: the 3.46 stored in row 2 is the
    // previous value when 1,234.567 is typed there later. Reordering them changes both expected
    // sequences below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cancelNext = c.cancel;
        // A text that is no number is refused whole, and the person told why.
        if (c.col == 3 && c.row > 0 && !suite::ParseTypedNumber(c.typed))
            ui.ExpectNotice("数量: " + c.typed + " 不是数字!", "提示");
        // An edit the handler hands back still counts as taken: "-2" returns true although the
        // cell keeps 12.5.
        EXPECT_EQ(list.UserEditCell(c.row, c.col, c.typed), c.taken);
        EXPECT_EQ(list.CellText(c.row, c.col), c.stored);
    }
    // Cases refused by the layout, the caption row or the number check are missing here, since
    // they end before BeforeCellEdit is raised.
    EXPECT_EQ(edits, (std::vector<std::string>{"before 2", "after 2 3 3.46 3", "before 3", "before 1",
                                               "after 1 3 -2 12.5", "before 2", "after 2 3 1234.57 3.46"}));
    // The edit made its row current first.
    EXPECT_EQ(events, (std::vector<std::string>{"change 2", "change 3", "change 1", "change 2"}));
}

TEST_F(ListTest, LocateFromTheCurrentRowOn) {
    // Setting the row from code raises no RowChange: the one event expected at the end comes from
    // the search that moves to row 3.
    list.SetCurrentRow(2);
    ui.ExpectFindRow(suite::FindAnswer{"ccode", "P0"});     // row 2 itself matches
    ui.ExpectFindRow(suite::FindAnswer{"cinvname", "螺"});  // rows above the current one are not searched
    ui.ExpectFindRow(suite::FindAnswer{"存货名称", "垫"});  // by its caption
    // No answer, as when the person gives up the search, leaves the current row where it was.
    ui.ExpectFindRow(std::nullopt);
    list.FindRow(true);
    EXPECT_EQ(list.CurrentRow(), 2);
    list.FindRow(true);
    EXPECT_EQ(list.CurrentRow(), 2);
    list.FindRow(true);
    EXPECT_EQ(list.CurrentRow(), 3);
    list.FindRow(true);
    EXPECT_EQ(list.CurrentRow(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"change 3"}));
    // Offered: the shown columns in display order, without the mark column, each by key and caption.
    EXPECT_EQ(ui.Transcript()[0].text, "cinvname,存货名称,ccode,单据号,iquantity,数量,foutquantity");
}

TEST_F(ListTest, PrintPreviewAndExportRenderTheShownColumnsAndRows) {
    list.SetColumnFormat("iquantity", "0.00");
    // Hiding, merging and colouring are done on the body grid, and printing has to take them over
    // from there.
    suite::FlexGrid& body = list.GridObject().GetGridBody();
    body.SetRowHidden(2, true);
    body.SetMergeCells(suite::gridMergeFree);
    body.SetMergeCol(1, true);
    // The colour number holds blue, green and red from high byte to low, so 0xC7F3F7 must be
    // printed with the bytes turned round, as #F7F3C7.
    body.SetCell(suite::gridCellBackColor, 3, 0, 3, 6, 0xC7F3F7);
    list.SetCellText(3, 1, "P01");  // rows 1 and 3 now merge their codes (row 2 is hidden)
    list.SetCellText(1, 2, "<b>螺栓</b>");

    list.PrintList();
    list.PreviewList();
    list.ExportList();
    ASSERT_EQ(list.Printed().size(), 3u);
    for (const auto& p : list.Printed()) {
        EXPECT_EQ(fs::path(p.path).parent_path(), folder / "out");
        EXPECT_TRUE(fs::exists(p.path)) << p.path;
    }
    std::string page = ReadFile(list.Printed()[0].path);
    EXPECT_NE(page.find("<title>Tavrel单列表</title>"), std::string::npos);
    EXPECT_NE(page.find("<th>存货名称</th><th>单据号</th><th>数量</th><th>foutquantity</th>"), std::string::npos);
    EXPECT_EQ(page.find("备注"), std::string::npos);   // hidden column
    EXPECT_EQ(page.find("selcol"), std::string::npos);  // mark column
    EXPECT_EQ(page.find("螺母"), std::string::npos);    // hidden row
    EXPECT_NE(page.find("&lt;b&gt;螺栓&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"number\">12.50</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"code\" rowspan=\"2\">P01</td>"), std::string::npos);
    EXPECT_NE(page.find("background:#F7F3C7"), std::string::npos);
    std::string book = ReadFile(list.Printed()[2].path);
    ASSERT_GE(book.size(), 4u);
    // A workbook is a zip archive, and these four bytes open one. The length is given so that
    // exactly four bytes are compared.
    EXPECT_EQ(book.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(log.Count("ListControl", "PrintList"), 1u);
    EXPECT_EQ(log.Count("ListControl", "ExportList"), 1u);
    EXPECT_EQ(list.CellText(1, 3), "12.5");

    // With no output folder in the site there is nowhere to write, and printing has to fail with
    // an error rather than pick a place itself.
    list.SetSite({&ui, &log, "", 50});
    EXPECT_THROW(list.PrintList(), suite::Error);
}

// Dates of a date column, or date texts of any column, print without a midnight time and export
// as date cells; a time of day stays.
TEST_F(ListTest, DatesPrintAsDatesAndExportAsDateCells) {
    // The first row has a midnight time in the date column and a plain date in a text column; the
    // second has a real time of day and a code that only looks like a date. Each takes a different
    // path to its printed class and cell format.
    suite::Recordset dated = MakeRows({{"selcol", suite::adVarWChar},
                                       {"ddate", suite::adDBTimeStamp},
                                       {"cnote", suite::adVarWChar},
                                       {"iquantity", suite::adNumeric}},
                                      {{"", "2026-12-01T00:00:00", "2026-12-03", "1.5"},
                                       {"", "2026-12-02T08:30:00", "P-2026-12", "2"}});
    list.SetRecordset(dated);
    list.SetColumnLayout("<ColumnSets key=\"x\"><ColSet cCaption=\"单据日期\" CanModify=\"0\" ReferType=\"\" "
                         "cPointBit=\"\" cFieldName=\"ddate\" bShow=\"1\" iWidth=\"300\" iOrder=\"1\"/></ColumnSets>");
    list.SetColumnFormat("iquantity", "0.000");
    list.PrintList();
    list.ExportList();
    std::string page = ReadFile(list.Printed()[0].path);
    EXPECT_NE(page.find("@page{size:297mm 210mm;"), std::string::npos);  // lists print landscape
    EXPECT_NE(page.find("<h1>Tavrel单列表</h1>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"date\">2026-12-01</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td class=\"date\">2026-12-02 08:30:00</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"date\">2026-12-03</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"code\">P-2026-12</td>"), std::string::npos);
    EXPECT_EQ(page.find("T00:00:00"), std::string::npos);

    workbooktest::Workbook book(list.Printed()[1].path);
    // Title, blank row, captions in row 3, the rows below.
    EXPECT_EQ(book.Text("A3"), "单据日期");
    EXPECT_GE(book.ColumnWidth(0), 10.0);  // wider than the layout's 300 twips: the caption fits
    struct Cell {
        const char* ref;
        const char* value;
        const char* format;
    };
    // Workbook dates are day numbers with the time as a fraction: 2026-12-01 is 46357, and 08:30
    // on the next day is 46358 plus 8.5/24, or 46358.3541…. Only the first ten characters are
    // compared, so the last digits of the fraction do not matter.
    for (const Cell& c : {Cell{"A4", "46357", "yyyy-mm-dd"}, Cell{"A5", "46358.354166666664", "yyyy-mm-dd hh:mm:ss"},
                          Cell{"B4", "46359", "yyyy-mm-dd"}, Cell{"C4", "1.5", "#,##0.000"}}) {
        EXPECT_EQ(book.CellValue(c.ref).substr(0, 10), std::string(c.value).substr(0, 10)) << c.ref;
        EXPECT_EQ(book.NumberFormatOf(c.ref), c.format) << c.ref;
    }
    EXPECT_EQ(book.Text("B5"), "P-2026-12");
}

TEST_F(ListTest, TheBodyGridSharesTheCellsAcrossPages) {
    suite::FlexGrid* body = &list.GridObject().GetGridBody();
    EXPECT_EQ(body->TextMatrix(2, 2), list.CellText(2, 2));
    // A mark is just the text "Y" in the mark column, so writing it through the body grid marks
    // the row for the list too.
    body->SetTextMatrix(2, 0, "Y");
    EXPECT_TRUE(list.IsMarked(2));
    suite::Recordset next = MakeRows({{"selcol", suite::adVarWChar}, {"cbs", suite::adVarWChar}}, {{"", "t"}});
    list.SetRecordset(next);
    // The grid object must stay the same one when a new page is loaded, since callers may hold on
    // to its address; only its rows and columns are replaced.
    EXPECT_EQ(&list.GridObject().GetGridBody(), body);
    EXPECT_EQ(body->Rows(), 2);
    EXPECT_EQ(body->TextMatrix(1, 1), "t");
}

TEST_F(ListTest, PersonsDoubleClickAndDraw) {
    list.UserDblClick(0);  // the caption row does nothing
    // The row becomes current before the double click is reported, so a handler that reads
    // CurrentRow gets the row that was clicked.
    list.UserDblClick(3);
    list.UserClickMark(3);
    EXPECT_EQ(events, (std::vector<std::string>{"change 3", "dblclick 3", "check -1 3"}));
    list.TotalCount = 3;
    std::string screen = list.Draw();
    EXPECT_NE(screen.find("Tavrel单列表  共3条"), std::string::npos);
    // The ">" stands at the current row and the "Y" is its mark, both left by the calls above.
    EXPECT_NE(screen.find(">3  Y     垫圈"), std::string::npos) << screen;
    EXPECT_NE(screen.find("存货名称"), std::string::npos);
}

TEST_F(ListTest, TheConsolesWordsForAPersonsActions) {
    struct Case {
        std::string line;
        bool taken;
        bool throws;
    } cases[] = {
        {"mark 1,3", true, false},  {"unmark 3", true, false},     {"line 2", true, false},
        {"open 3", true, false},    {"cell 2 iquantity 4", true, false},
        {"mark 4", true, true},     {"line x", true, true},        {"cell 1 ccode P9", true, true},
        {"cell 1 cnone 1", true, true}, {"press save", false, false},
        {"cell 2 数量 5", true, false}, {"cell 1 单据号 P9", true, true},
    };
    // A line that is not one of the list's own, such as "press save", returns false and changes
    // nothing. One that is but names a missing row, an unknown column or a column the layout locks
    // throws instead, and taken is then not looked at.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        suite::FormAction a = suite::FormAction::Parse(c.line);
        if (c.throws)
            EXPECT_THROW(list.Act(a), suite::Error);
        else
            EXPECT_EQ(list.Act(a), c.taken);
    }
    EXPECT_TRUE(list.IsMarked(1));
    EXPECT_FALSE(list.IsMarked(3));
    EXPECT_EQ(list.CellText(2, 3), "5");
    // Marking does not move the current row, so "mark 1,3" gives only check events. The last
    // accepted edit is in row 2, already current since the edit before it, and so adds no further
    // "change 2".
    EXPECT_EQ(events, (std::vector<std::string>{"check -1 1", "check -1 3", "check 0 3", "change 2", "change 3",
                                               "dblclick 3", "change 2"}));
}

TEST(ListControl, ANewListHasTheCaptionRowAlone) {
    ListControl list;
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.ColCount(), 0);
    EXPECT_EQ(list.ColIndex("selcol"), -1);
    EXPECT_THROW(list.ColKey(0), suite::Error);
    list.SelectAll();
    list.FindRow(true);  // no site: no one to ask
    // Row 0 as the current row means there is no data row to be on.
    EXPECT_EQ(list.CurrentRow(), 0);
}

TEST_F(ListTest, EmptyPageAndMalformedLayout) {
    suite::Recordset none = MakeRows({{"selcol", suite::adVarWChar}, {"id", suite::adInteger}}, {});
    list.SetRecordset(none);
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.CurrentRow(), 0);
    list.SelectAll();
    // Printing a list with no rows must not throw; the test has no other check on what is written.
    list.PrintList();
    EXPECT_THROW(list.SetColumnLayout("<ColSet"), suite::Error);
}

}  // namespace
