/*
 * Checks the voucher control as a store of one header row and numbered lines, driven by code more
 * than by a person. Documents and a template go in, writes change texts and row marks, and the
 * documents come out again with the marks that tell a save what to do. Most tests start from the
 * same stored voucher, with lines A001 and A002, in a chosen state. The state decides whether a
 * write marks a stored row, while the template decides which keys exist, their order and which are
 * required. Line numbers count visible lines, whereas the marks cover removed ones too.
 */
#include "suite/controls/voucher_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "suite/base/error.h"
#include "voucher_fixture.h"

namespace {

using suite::VoucherControl;
using namespace vouchertest;

// ---- row marks -------------------------------------------------------------------------------

TEST(VoucherControlMarks, WritesLoadsAndRemovals) {
    // Each case acts on a freshly shown voucher and compares the marks of the header and of all
    // lines, removed ones included.
    struct Case {
        const char* name;
        // Voucher state at the start: 0 is browsing; 1 and 2 are the states in which writes mark
        // rows.
        int state;
        std::function<void(VoucherControl&)> act;
        std::string head;
        // One mark per line of the document in stored order, so a removed line still has its place
        // here.
        std::vector<std::string> lines;
    } cases[] = {
        {"browsing writes mark nothing", 0,
         [](VoucherControl& vc) {
             // Browsing suppresses the M marks, though the writes themselves are allowed.
             vc.SetHeaderText("ccode", "X");
             vc.SetBodyText(1, "cinvcode", "Y");
         },
         "", {"", ""}},
        {"header write while editing", 1, [](VoucherControl& vc) { vc.SetHeaderText("CMEMO", "m"); }, "M", {"", ""}},
        {"cell write marks its line only", 1, [](VoucherControl& vc) { vc.SetBodyText(2, "iquantity", 5); }, "",
         {"", "M"}},
        {"the same text is no change", 1, [](VoucherControl& vc) { vc.SetBodyText(1, "iquantity", "12.5"); }, "",
         {"", ""}},
        {"emptying an item is a change", 1, [](VoucherControl& vc) { vc.SetBodyText(1, "cinvcode", std::nullopt); },
         "", {"M", ""}},
        {"emptying a NULL item is none", 1, [](VoucherControl& vc) { vc.SetBodyText(1, "cbatch", ""); }, "",
         {"", ""}},
        {"a line added while browsing is A", 0, [](VoucherControl& vc) { vc.AddLine(); }, "", {"", "", "A"}},
        {"a write beyond the last line creates A lines", 1,
         [](VoucherControl& vc) { vc.SetBodyText(4, "cinvcode", "Z"); }, "", {"", "", "A", "A"}},
        {"a write beyond the last line while browsing still creates A lines", 0,
         [](VoucherControl& vc) { vc.SetBodyText(3, "cinvcode", "Z"); }, "", {"", "", "A"}},
        {"an added line stays A when written", 2,
         [](VoucherControl& vc) {
             // Writing into an added line must not turn its A into M, since the line does not
             // exist in the stored voucher yet.
             vc.AddLine();
             vc.SetBodyText(3, "iquantity", 1);
         },
         "", {"", "", "A"}},
        {"a removed stored line is D", 1, [](VoucherControl& vc) { EXPECT_TRUE(vc.RemoveLine(1)); }, "", {"D", ""}},
        {"a removed added line is kept as D", 2,
         [](VoucherControl& vc) {
             // Even a line that was never stored stays in the document after removal, its mark
             // going from A to D.
             vc.AddLine();
             EXPECT_TRUE(vc.RemoveLine(3));
         },
         "", {"", "", "D"}},
        {"lines renumber after a removal", 1,
         [](VoucherControl& vc) {
             vc.RemoveLine(1);
             vc.SetBodyText(1, "iquantity", 7);
         },
         "", {"D", "M"}},
        {"a person's edit marks", 1, [](VoucherControl& vc) { EXPECT_TRUE(vc.UserEditCell(2, "iquantity", "4")); },
         "", {"", "M"}},
        {"a refused edit marks nothing", 0, [](VoucherControl& vc) { EXPECT_FALSE(vc.UserEditCell(2, "iquantity", "4")); },
         "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherControl vc;
        ShowStored(vc, c.state);
        // Some actions hold expectations of their own; the trace above names the case if one of
        // them fails.
        c.act(vc);
        auto [head, lines] = Marks(vc);
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(lines, c.lines);
    }
}

// Three lines become two after a removal, and the numbers close up: A002 moves from 2 to 1.
TEST(VoucherControlMarks, RemovedLinesAreHiddenFromCountAndNumbering) {
    VoucherControl vc;
    ShowStored(vc, 1);
    vc.AddLine();
    EXPECT_EQ(vc.BodyRowCount(), 3);
    EXPECT_TRUE(vc.RemoveLine(1));
    EXPECT_EQ(vc.BodyRowCount(), 2);
    EXPECT_EQ(vc.bodyText(1, "cinvcode"), "A002");
    // Number 3 was valid before the removal. Removing a number out of range answers false, whereas
    // reading one throws.
    EXPECT_FALSE(vc.RemoveLine(3));
    EXPECT_FALSE(vc.RemoveLine(0));
    EXPECT_THROW(vc.bodyText(3, "cinvcode"), suite::Error);
}

TEST(VoucherControlMarks, RemovingTheCurrentLineKeepsRowWithinTheLines) {
    VoucherControl vc;
    ShowStored(vc, 1);
    vc.UserSelectLine(2);
    // Without an argument the current line is removed. Row follows from 2 to 1 and then to 0,
    // which means no line is left, and a further call answers false.
    EXPECT_TRUE(vc.RemoveLine());
    EXPECT_EQ(vc.row(), 1);
    EXPECT_TRUE(vc.RemoveLine());
    EXPECT_EQ(vc.row(), 0);
    EXPECT_FALSE(vc.RemoveLine());
}

// ---- documents -----------------------------------------------------------------------------

TEST(VoucherControlDocuments, EveryRowIsMarkedAndEmptiedItemsStay) {
    // The documents come without a mark column, and the control must supply it. Otherwise a
    // changed row would leave without saying so.
    VoucherControl vc;
    vc.SetTemplate(PlanTemplate());
    // Documents that carry no editprop column at all.
    vc.SetVoucherDom(Document({"id", "ccode", "cmemo"}, {{"1", "0001", "old"}}),
                     Document({"autoid", "cinvcode", "iquantity"}, {{"11", "A001", "2"}}));
    vc.SetVoucherState(suite::kVoucherEditing);
    // An emptied item stays in the row as an empty attribute. If it were dropped, a reader of the
    // document could not tell "set to empty" from "not part of this voucher".
    vc.SetHeaderText("cmemo", std::nullopt);
    vc.SetBodyText(1, "iquantity", suite::FieldValue());

    pugi::xml_document head, body;
    vc.GetVoucherDom(head, body);
    // The documents are filled by the call above; these handles point into them and are good only
    // until the documents are filled again.
    pugi::xml_node h = suite::RowAt(head, 0), b = suite::RowAt(body, 0);
    ASSERT_TRUE(suite::HasAttribute(h, "cmemo"));
    EXPECT_EQ(suite::AttributeText(h, "cmemo"), "");
    ASSERT_TRUE(suite::HasAttribute(b, "iquantity"));
    EXPECT_EQ(suite::AttributeText(b, "iquantity"), "");
    EXPECT_EQ(suite::EditProp(h), "M");
    EXPECT_EQ(suite::EditProp(b), "M");

    // A row the voucher never touched still carries the mark attribute.
    vc.AddLine();
    // A second control without template or writes, to show that the mark attribute is added to
    // untouched rows as well.
    VoucherControl other;
    other.SetVoucherDom(Document({"id"}, {{"1"}}), Document({"autoid"}, {{"1"}, {"2"}}));
    other.GetVoucherDom(head, body);
    for (const pugi::xml_node& row : suite::SelectRows(body)) EXPECT_TRUE(suite::HasAttribute(row, "editprop"));
}

// Loading replaces the content but keeps the marks the documents bring, along with the voucher
// state.
TEST(VoucherControlDocuments, SetVoucherDomTakesMarksAsTheyCome) {
    VoucherControl vc;
    vc.SetTemplate(PlanTemplate());
    vc.SetVoucherState(suite::kVoucherEditing);
    // A line, a lock and the load flag are left over on purpose. The load has to clear all three
    // while the editing state stays.
    vc.AddLine();
    vc.LockCell(1, "iquantity");
    vc.LoadFlag = true;
    vc.SetVoucherDom(StoredHead(), Document({"autoid", "cinvcode", "editprop"},
                                            {{"1", "A", "D"}, {"2", "B", "M"}, {"3", "C", ""}}));
    EXPECT_FALSE(vc.LoadFlag);
    EXPECT_EQ(vc.VoucherState(), suite::kVoucherEditing);
    // Row 1 is the first visible line. The first document row is marked D, so number 1 means the
    // row with "B".
    EXPECT_EQ(vc.row(), 1);
    EXPECT_EQ(vc.BodyRowCount(), 2);
    EXPECT_EQ(vc.bodyText(1, "cinvcode"), "B");
    EXPECT_FALSE(vc.CellLocked(1, "iquantity"));
    EXPECT_EQ(Marks(vc).second, (std::vector<std::string>{"D", "M", ""}));

    // Handing the control its own header document back keeps it intact.
    pugi::xml_document body;
    body.reset(StoredBody());
    // The argument refers to the document the control is about to replace. If the old content were
    // cleared before being copied, the header would be lost and ccode would no longer read "0001".
    vc.SetVoucherDom(vc.HeaderDom(), body);
    EXPECT_EQ(vc.headerText("ccode"), "0001");

    // Without lines there is no current line, so row falls to 0.
    vc.SetVoucherDom(StoredHead(), Document({"autoid"}, {}));
    EXPECT_EQ(vc.row(), 0);
}

TEST(VoucherControlDocuments, LoadVoucherModes) {
    VoucherControl vc;
    vc.SetTemplate(PlanTemplate());
    // Mode 0 starts a new voucher: the header is marked A and the stored lines are not taken over.
    vc.LoadVoucher(0, StoredHead(), StoredBody());
    auto [head, lines] = Marks(vc);
    EXPECT_EQ(head, "A");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(vc.row(), 0);
    EXPECT_EQ(vc.headerText("ddate"), "");  // a column of the documents, no template item
    EXPECT_EQ(vc.VoucherState(), suite::kVoucherBrowsing);        // the window sets the state itself

    VoucherControl copy;
    copy.SetTemplate(PlanTemplate());
    // Mode 3 makes a copy. The header and remaining lines become A whatever marks they had, and
    // the line marked D is left out, so C moves up to number 2.
    copy.LoadVoucher(3, StoredHead(),
                     Document({"autoid", "cinvcode", "editprop"}, {{"1", "A", ""}, {"2", "B", "D"}, {"3", "C", "M"}}));
    EXPECT_EQ(copy.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(copy.headerText("ccode"), "0001");
    auto [copyHead, copyLines] = Marks(copy);
    EXPECT_EQ(copyHead, "A");
    EXPECT_EQ(copyLines, (std::vector<std::string>{"A", "A"}));  // the removed line is no part of the copy
    EXPECT_EQ(copy.bodyText(2, "cinvcode"), "C");

    // Mode 1 is not taken by this call and throws.
    EXPECT_THROW(vc.LoadVoucher(1, StoredHead(), StoredBody()), suite::Error);
}

// ---- keys and lines ------------------------------------------------------------------------

TEST(VoucherControlKeys, UnknownKeysAndLinesOutOfRangeThrow) {
    VoucherControl vc;
    ShowStored(vc, 1);
    EXPECT_EQ(vc.headerText("CCODE"), "0001");      // keys compare without regard to case
    EXPECT_EQ(vc.headerText("crdname"), "");        // NULL in the document
    EXPECT_EQ(vc.bodyText(2, "cwhcode"), "");
    // The calls are kept as functions so that one loop can run them; the index printed on failure
    // tells which call was taken. They share one control, so a call that changed it before
    // throwing would show up in the line count at the end.
    const std::vector<std::function<void()>> failing = {
        [&] { vc.headerText("nosuch"); },
        [&] { vc.SetHeaderText("nosuch", "x"); },
        [&] { vc.bodyText(1, "nosuch"); },
        [&] { vc.SetBodyText(1, "nosuch", "x"); },
        [&] { vc.SetBodyText(5, "nosuch", "x"); },
        [&] { vc.headerText("cinvcode"); },  // a line item is no header item
        [&] { vc.GetItem("nosuch", 1); },
        [&] { vc.GetItem(99, 1); },
        [&] { vc.bodyText(0, "cinvcode"); },
        [&] { vc.bodyText(3, "cinvcode"); },
        [&] { vc.SetBodyText(0, "cinvcode", "x"); },
        [&] { vc.UserEditCell(1, "nosuch", "x"); },
        [&] { vc.UserEditCell(4, "cinvcode", "x"); },  // two lines below the last
    };
    for (size_t i = 0; i < failing.size(); ++i) EXPECT_THROW(failing[i](), suite::Error) << i;
    EXPECT_EQ(vc.BodyRowCount(), 2);  // the failed write beyond the lines created none
}

// An item known from the template can be read and written even when the loaded documents lack its
// column. It reads as empty until something is written.
TEST(VoucherControlKeys, TemplateItemsOutsideTheDocumentsAreKnown) {
    VoucherControl vc;
    vc.SetTemplate(PlanTemplate());
    vc.SetVoucherDom(Document({"id"}, {{"1"}}), Document({"autoid"}, {}));
    vc.SetVoucherState(suite::kVoucherAdding);
    EXPECT_EQ(vc.headerText("ccode"), "");
    vc.SetHeaderText("ccode", "0009");
    EXPECT_EQ(vc.headerText("ccode"), "0009");
    vc.SetBodyText(1, "cinvcode", "A1");
    EXPECT_EQ(vc.BodyRowCount(), 1);
    EXPECT_EQ(vc.bodyText(1, "CINVCODE"), "A1");
}

// Numbers become plain decimal text without exponent or padding zeros: 1.5e-7 gives 0.00000015 and
// 1.50 gives 1.5. A double keeps the digits needed to read it back exactly, so 0.1 + 0.2 shows its
// binary rounding.
TEST(VoucherControlValues, NumbersAreWrittenAsShortestDecimalText) {
    VoucherControl vc;
    ShowStored(vc, 1);
    struct Case {
        std::function<void()> write;
        const char* expected;
    } cases[] = {
        {[&] { vc.SetBodyText(1, "iquantity", 0.1); }, "0.1"},
        {[&] { vc.SetBodyText(1, "iquantity", 0.1 + 0.2); }, "0.30000000000000004"},
        {[&] { vc.SetBodyText(1, "iquantity", 1e20); }, "100000000000000000000"},
        {[&] { vc.SetBodyText(1, "iquantity", 1.5e-7); }, "0.00000015"},
        {[&] { vc.SetBodyText(1, "iquantity", -0.0); }, "0"},
        {[&] { vc.SetBodyText(1, "iquantity", 12); }, "12"},
        {[&] { vc.SetBodyText(1, "iquantity", 2.5f); }, "2.5"},
        {[&] { vc.SetBodyText(1, "iquantity", suite::Decimal::FromText("1.50")); }, "1.5"},
        {[&] { vc.SetBodyText(1, "iquantity", suite::FieldValue(suite::FieldValue::Kind::Real, "3.250")); }, "3.25"},
        {[&] { vc.SetBodyText(1, "iquantity", 1234567.891); }, "1234567.891"},
    };
    // The writes run in order on the same cell, each replacing the text of the one before.
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(vc.bodyText(1, "iquantity"), c.expected);
    }
    // Not-a-number has no decimal text, so the write is refused.
    EXPECT_THROW(vc.SetBodyText(1, "iquantity", std::nan("")), suite::Error);
}

TEST(VoucherControlValues, DecimalsChangeTheRenderingOnly) {
    VoucherControl vc;
    ShowStored(vc, 1);
    vc.SetDecimals(1, "IQUANTITY", 2);
    vc.SetBodyText(1, "iquantity", 1.23456);
    EXPECT_EQ(vc.bodyText(1, "iquantity"), "1.23456");
    EXPECT_EQ(vc.Decimals(1, "iquantity"), 2);
    // -1 means no decimals were set. The setting belongs to section 1 and does not carry over to
    // the header.
    EXPECT_EQ(vc.Decimals(0, "iquantity"), -1);
    std::string drawn = vc.Draw();
    EXPECT_NE(drawn.find("1.23"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("1.23456"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("3.00"), std::string::npos) << drawn;
}

TEST(VoucherControlValues, DrawShowsVisibleHeaderItemsThenNumberedLines) {
    VoucherControl vc;
    auto items = PlanTemplate();
    // The position in the list matters here: index 3 has to stay the memo, or another item is
    // hidden and the checks below lose their meaning.
    items[3].visible = false;  // cmemo
    vc.SetTemplate(items);
    vc.SetVoucherDom(StoredHead(), StoredBody());
    std::string drawn = vc.Draw();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the header items come first, in template order.
    EXPECT_EQ(drawn.rfind("单据编号: 0001\n部门编码: 0101\n部门: 机加车间\n", 0), 0u) << drawn;
    EXPECT_EQ(drawn.find("备注"), std::string::npos);
    EXPECT_NE(drawn.find("行号  存货编码  数量  批号  仓库编码  仓库"), std::string::npos) << drawn;
    // The line break in front ties the number to the start of a row, so a 1 inside another cell
    // cannot match.
    EXPECT_NE(drawn.find("\n1     A001      12.5"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\n2     A002      3     B7"), std::string::npos) << drawn;
}

// ---- counting and descriptors ----------------------------------------------------------------

TEST(VoucherControlItems, ColumnsCountFromOneInTemplateOrder) {
    VoucherControl vc;
    ShowStored(vc, 1);
    // The count includes column 0, so 6 stands for five items. Loops over the columns run from 1
    // to one below the count, as the loop here does.
    ASSERT_EQ(vc.BodyColCount(), 6);
    ASSERT_EQ(vc.HeaderItemCount(), 7);
    std::vector<std::string> keys;
    for (int c = 1; c < vc.BodyColCount(); ++c) keys.push_back(vc.GetItem(c, 1).ItemKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"cinvcode", "iquantity", "cbatch", "cwhcode", "cwhname"}));
    EXPECT_EQ(vc.BodyColumnKey(3), "cbatch");
    EXPECT_EQ(vc.BodyColumnOf("CWHCODE"), 4);
    // 0 is the answer for a key that is no column of the section; it cannot be mistaken for an
    // item, since those start at 1.
    EXPECT_EQ(vc.BodyColumnOf("autoid"), 0);  // a document column, no item
    EXPECT_EQ(vc.GetItem(2, 0).FieldName, "cdepcode");

    // Without a template of its own a section shows its document's columns.
    VoucherControl bare;
    // Both sections fall back to their documents, whose columns then take numbers in document
    // order, so autoid becomes column 1.
    bare.SetVoucherDom(StoredHead(), StoredBody());
    EXPECT_EQ(bare.BodyColCount(), 8);  // seven columns besides editprop, plus column 0
    EXPECT_EQ(bare.BodyColumnKey(1), "autoid");
}

// A descriptor starts from its template item and may then be changed by the caller. Such changes
// last until the next template load.
TEST(VoucherControlItems, DescriptorsComeFromTheTemplateAndStayWritable) {
    VoucherControl vc;
    auto items = PlanTemplate();
    items[0].altName = "cvouchcode";
    items[0].refCheck = 1;
    items[0].refSourceKind = 2;
    items[0].refSource = "A,B";
    vc.SetTemplate(items);
    vc.SetVoucherDom(StoredHead(), StoredBody());

    suite::ItemDescriptor& code = vc.GetItem("CCODE", 0);
    EXPECT_EQ(code.FieldName, "ccode");
    EXPECT_EQ(code.AltFieldName, "cvouchcode");
    EXPECT_EQ(code.RefCheck, 1);
    EXPECT_EQ(code.RefSourceKind, 2);
    EXPECT_EQ(code.RefSource, "A,B");
    // An item without an alternative name in the template uses its own key for it.
    EXPECT_EQ(vc.GetItem("cmemo", 0).AltFieldName, "cmemo");
    EXPECT_FALSE(vc.GetItem("cwhname", 1).Editable);
    EXPECT_EQ(vc.GetItem("ddate", 0).FieldName, "ddate");  // a document column

    vc.GetItem("iquantity", 1).Editable = false;
    // The flag was cleared by key and is read by number, so both ways must lead to the same
    // descriptor and not to copies.
    EXPECT_FALSE(vc.GetItem(2, 1).Editable);
    vc.EnableHeaderItem("ccode", false);
    EXPECT_FALSE(vc.HeaderItemEnabled("ccode"));
    // Item 1 is ccode, so enabling by number undoes the disabling by key.
    vc.EnableHeaderItem(1, true);
    EXPECT_TRUE(vc.GetItem("ccode", 0).Editable);
    vc.SetTemplate(items);  // a template load starts afresh
    EXPECT_TRUE(vc.GetItem("iquantity", 1).Editable);
}

// ---- checks ----------------------------------------------------------------------------------

TEST(VoucherControlChecks, FirstEmptyRequiredItem) {
    struct Case {
        const char* name;
        std::function<void(VoucherControl&)> act;
        bool headOk;
        const char* headErr;
        bool bodyOk;
        const char* bodyErr;
    } cases[] = {
        {"complete", [](VoucherControl&) {}, true, "", true, ""},
        {"empty code", [](VoucherControl& vc) { vc.SetHeaderText("ccode", ""); }, false, "单据编号不能为空!", true, ""},
        {"blank code", [](VoucherControl& vc) { vc.SetHeaderText("ccode", "  "); }, false, "单据编号不能为空!", true,
         ""},
        {"quantity of line 2", [](VoucherControl& vc) { vc.SetBodyText(2, "iquantity", ""); }, true, "", false,
         "数量不能为空!"},
        {"first item of the first failing line", [](VoucherControl& vc) {
             // The quantity is emptied first, yet the message names the item code: the order of
             // the template decides, not the order of the writes.
             vc.SetBodyText(2, "iquantity", "");
             vc.SetBodyText(2, "cinvcode", "");
         },
         true, "", false, "存货编码不能为空!"},
        {"removed lines are not checked", [](VoucherControl& vc) {
             // The line is made invalid before it is removed, so the check passes only if removed
             // lines are skipped.
             vc.SetBodyText(2, "iquantity", "");
             vc.RemoveLine(2);
         },
         true, "", true, ""},
        {"an added empty line is", [](VoucherControl& vc) { vc.AddLine(); }, true, "", false, "存货编码不能为空!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherControl vc;
        ShowStored(vc, 1);
        c.act(vc);
        // The leftover text shows that a passing check empties the message instead of leaving the
        // caller's old one.
        std::string err = "stale";
        EXPECT_EQ(vc.CheckHeader(err), c.headOk);
        EXPECT_EQ(err, c.headErr);
        err = "stale";
        EXPECT_EQ(vc.CheckBody(err), c.bodyOk);
        EXPECT_EQ(err, c.bodyErr);
    }
}

// A line counts as blank when its template items are NULL or empty. The first line has autoid 11
// and still is blank; the second has batch "B" and is not.
TEST(VoucherControlChecks, BlankLineLooksAtTemplateItemsOnly) {
    VoucherControl vc;
    vc.SetTemplate(PlanTemplate());
    vc.SetVoucherDom(StoredHead(), Document({"autoid", "cinvcode", "cbatch", "editprop"},
                                            {{"11", std::nullopt, "", ""}, {"12", std::nullopt, "B", ""}}));
    EXPECT_TRUE(vc.IsBlankLine(1));  // autoid is no template item
    EXPECT_FALSE(vc.IsBlankLine(2));
    // A line out of range throws, so it cannot be taken for a blank one.
    EXPECT_THROW(vc.IsBlankLine(3), suite::Error);
}

}  // namespace
