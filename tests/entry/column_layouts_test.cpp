/*
 * Drives the column layout helpers against a recording column-set service and in-memory XML, and
 * the code and name list builder against the test account's database. The layout helpers run Init,
 * then Load, then ShowDialog when the flag is -1, and return one of the service's texts.
 * SetColRefer and SetColModify edit a document in place, and Columns condenses the columns to
 * three characters apiece for comparison.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "entry/code_name_list.h"
#include "entry/column_layouts.h"
#include "support/scripted_state.h"
#include "suite/db/xml_document.h"

namespace {

// A column-set service with a fixed layout that records how it was driven.
struct FakeColumnSets : suite::ColumnSets {
    bool initOk = true, confirm = true;
    std::vector<std::string> calls;

    bool Init(const std::string&, const std::string& userId) override {
        calls.push_back("Init " + userId);
        return initOk;
    }
    // Both numeric arguments go into the record, so a test can compare the exact call, as in "Load
    // 7235 1 0".
    bool Load(const std::string& key, int a, int b) override {
        calls.push_back("Load " + key + " " + std::to_string(a) + " " + std::to_string(b));
        return true;
    }
    bool ShowDialog() override {
        calls.push_back("ShowDialog");
        return confirm;
    }
    std::string LayoutXml() const override { return "<ColSets/>"; }
    std::string SelectFields() const override { return "ccode,cinvcode"; }
    std::string OrderBy() const override { return "ccode desc"; }
};

struct ColumnLayoutsTest : testsupport::ScriptedModuleTest {};

TEST_F(ColumnLayoutsTest, TheDialogIsShownOnlyForMinusOne) {
    using Calls = std::vector<std::string>;
    // show-dialog flag, person confirms, confirmed flag after, calls
    const std::tuple<int16_t, bool, int16_t, Calls> cases[] = {
        {0, true, 5, {"Init demo", "Load 7235 1 0"}},
        {1, true, 5, {"Init demo", "Load 7235 1 0"}},
        {-1, true, -1, {"Init demo", "Load 7235 1 0", "ShowDialog"}},
        {-1, false, 0, {"Init demo", "Load 7235 1 0", "ShowDialog"}},
    };
    for (const auto& [flag, confirm, after, calls] : cases) {
        FakeColumnSets service;
        service.confirm = confirm;
        // Starts at 5, which no dialog result produces, so a 5 afterwards shows the flag was left
        // alone. A confirmed dialog gives -1 and a cancelled one 0; the layout is returned in both
        // cases.
        int16_t confirmed = 5;
        EXPECT_EQ(entry::GetListFormat(state().session, service, "7235", flag, confirmed), "<ColSets/>");
        EXPECT_EQ(confirmed, after) << flag;
        EXPECT_EQ(service.calls, calls) << flag;
    }

    FakeColumnSets service;
    EXPECT_EQ(entry::GetListSelectFields(state().session, service, "7201", 0), "ccode,cinvcode");
    EXPECT_EQ(entry::GetListOrderBy(state().session, service, "7201", -1), "ccode desc");
    // The record runs on over both calls, so its last entry belongs to the order-by request, the
    // one made with -1.
    EXPECT_EQ(service.calls.back(), "ShowDialog");

    // A failed Init reaches the caller as an exception, not as an empty text.
    service.initOk = false;
    EXPECT_THROW(entry::GetListOrderBy(state().session, service, "7201", 0), suite::Error);
}

// One column is nested in Cols and one caption ends in a blank, so a lookup has to search at any
// depth and compare captions exactly. All four columns start as "004".
const char* kLayout =
    "<Layout>"
    "<ColSet cCaption=\"计划采购量\" CanModify=\"0\" ReferType=\"0\" cPointBit=\"4\"/>"
    "<Cols><ColSet cCaption=\"名称\" CanModify=\"0\" ReferType=\"0\" cPointBit=\"4\"/></Cols>"
    "<ColSet cCaption=\"名称\" CanModify=\"0\" ReferType=\"0\" cPointBit=\"4\"/>"
    "<ColSet cCaption=\"名称 \" CanModify=\"0\" ReferType=\"0\" cPointBit=\"4\"/>"
    "</Layout>";

// CanModify, ReferType and cPointBit of every column, in document order.
std::vector<std::string> Columns(const pugi::xml_document& doc) {
    std::vector<std::string> out;
    for (auto col : suite::SelectNodes(doc, "//ColSet"))
        out.push_back(std::string(col.attribute("CanModify").value()) + col.attribute("ReferType").value() +
                      col.attribute("cPointBit").value());
    return out;
}

TEST(ColumnChangesTest, EveryColumnOfTheCaptionChangesAndNothingElse) {
    using Cols = std::vector<std::string>;
    // In the first row kind 2 with 3 decimals turns "004" into "023". Kind 0 leaves cPointBit at 4
    // although 3 was passed. The kind "x" goes unnoticed while no column has the caption, but
    // throws further down, where 名称 matches.
    const std::tuple<std::string, std::string, int, Cols> referCases[] = {
        {"计划采购量", "2", 3, {"023", "004", "004", "004"}},
        {"计划采购量", "2", 0, {"020", "004", "004", "004"}},  // 0 decimals are set too
        {"计划采购量", "0", 3, {"004", "004", "004", "004"}},  // not a fixed-decimal kind
        {"名称", "2", 6, {"004", "026", "026", "004"}},       // both columns, not the one with a blank
        {"没有", "2", 6, {"004", "004", "004", "004"}},
        {"没有", "x", 6, {"004", "004", "004", "004"}},
    };
    for (const auto& [caption, kind, decimals, cols] : referCases) {
        // Parsed anew for each case, because the edit changes the document itself.
        pugi::xml_document doc;
        ASSERT_TRUE(suite::LoadXml(doc, kLayout));
        entry::SetColRefer(doc, caption, kind, decimals);
        EXPECT_EQ(Columns(doc), cols) << caption << kind;
    }

    pugi::xml_document doc;
    ASSERT_TRUE(suite::LoadXml(doc, kLayout));
    entry::SetColModify(doc, "名称", "1");
    // A caption that matches no column is not an error and leaves the document as it was.
    entry::SetColModify(doc, "没有", "1");
    EXPECT_EQ(Columns(doc), (Cols{"004", "104", "104", "004"}));

    EXPECT_THROW(entry::SetColRefer(doc, "名称", "x", 2), suite::Error);
    ASSERT_TRUE(suite::LoadXml(doc, "<L><ColSet cCaption=\"a\" ReferType=\"0\"/><ColSet/></L>"));
    EXPECT_THROW(entry::SetColModify(doc, "a", "1"), suite::Error);  // no caption on the second
    ASSERT_TRUE(suite::LoadXml(doc, "<L><ColSet cCaption=\"a\" ReferType=\"0\"/></L>"));
    EXPECT_THROW(entry::SetColModify(doc, "a", "1"), suite::Error);  // no CanModify to change
    EXPECT_THROW(entry::SetColRefer(doc, "a", "2", 1), suite::Error);  // no cPointBit to change
}

// The result is the first column's values joined by {#}, then {##}, then the second column's
// values joined the same way. No rows leave just {##}. A null becomes an empty piece, which keeps
// both halves equally long, and a third column is ignored.
TEST_F(ColumnLayoutsTest, CodeNameListOfTwoColumns) {
    const std::pair<std::string, std::string> cases[] = {
        {"values('01','A'),('02','B')", "01{#}02{##}A{#}B"},
        {"values('01','A')", "01{##}A"},
        {"select 1,2 where 1=0", "{##}"},
        {"values('01','A'),('02',null)", "01{#}02{##}A{#}"},
        {"values('0''1','A''B',9)", "0'1{##}A'B"},
    };
    for (const auto& [sql, text] : cases) EXPECT_EQ(entry::BuildCodeNameList(state().session, sql), text) << sql;
    EXPECT_EQ(entry::BuildCodeNameList(state().session, "select ?,?", {std::string("x"), std::string("y")}), "x{##}y");

    // A query with a single column has no names to read: the person gets a notice and the caller
    // an empty text instead of an exception.
    ui().ExpectNotice("在对应所需名称或序数的集合中，未找到项目。", "提示");
    EXPECT_EQ(entry::BuildCodeNameList(state().session, "values('01')"), "");

    std::string bad = "select cnothing from nowhere";
    std::string why;
    // Runs the failing query directly first to learn the database's own message, since the notice
    // has to show exactly that text.
    try {
        account.Db().Query(bad);
    } catch (const suite::Error& e) {
        why = e.Description();
    }
    ui().ExpectNotice(why, "提示");
    EXPECT_EQ(entry::BuildCodeNameList(state().session, bad), "");
}

}  // namespace
