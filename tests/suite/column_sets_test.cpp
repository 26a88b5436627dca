/*
 * Checks how a stored column layout becomes a select list, an ORDER BY text and a layout XML, and
 * how a user's changes to it are kept. The fixture stores one layout under the default user; each
 * test then opens column sets for a user on the same account, so what one set stores, a later one
 * can read back. Dialogs are answered by scripted callbacks instead of a person.
 */
#include "suite/services/column_sets.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "suite_account.h"

namespace {

using suite::ColumnLayout;
using suite::LayoutColumn;
using suite::LocalColumnSets;
using suitetest::SuiteAccount;

// Sort 0 leaves the column out of the ordering; other values rank it, lowest first, apart from its
// display order.
LayoutColumn Col(const std::string& field, const std::string& caption, int order, bool shown = true, int sort = 0) {
    LayoutColumn c;
    c.field = field;
    c.caption = caption;
    c.order = order;
    c.shown = shown;
    c.sortOrder = sort;
    return c;
}

// The log is declared before the scripted ui because the ui is built with its address.
struct ColumnSetsTest : ::testing::Test {
    SuiteAccount account;
    suite::CallLog log;
    suite::ScriptedUi ui{&log};

    void SetUp() override {
        ColumnLayout plan{
            "7201",
            {Col("ccode", "单据号", 1, true, 2), Col("ddate", "日期", 2, true, 1), Col("cmemo", "备注", 3, false)}};
        // Ranked 1, the date leads the ordering although it is displayed second: "ddate
        // desc,ccode".
        plan.columns[1].sortDescending = true;
        plan.columns[0].referType = "2";
        plan.columns[0].pointBit = "2";
        suite::StoreColumnLayout(account.Db(), plan, suite::kDefaultLayoutUser);
    }

    // Only Init is checked here. Load's result is dropped, so a test that cares about a missing
    // layout calls Load itself.
    std::unique_ptr<LocalColumnSets> Open(const std::string& user, const std::string& key = "7201") {
        auto sets = std::make_unique<LocalColumnSets>(ui, log);
        EXPECT_TRUE(sets->Init(account.ConnectionText(), user));
        sets->Load(key, 1, 0);
        return sets;
    }
};

TEST_F(ColumnSetsTest, DefaultLayoutGivesSelectListOrderAndColSets) {
    auto sets = Open("demo");
    EXPECT_EQ(sets->SelectFields(), "ccode,ddate");
    EXPECT_EQ(sets->OrderBy(), "ddate desc,ccode");

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(sets->LayoutXml().c_str()));
    // The hidden 备注 is in the XML too, hence three nodes against two selected fields.
    auto colsets = doc.select_nodes("//ColSet");
    ASSERT_EQ(colsets.size(), 3u);
    pugi::xml_node first = colsets.first().node();
    EXPECT_STREQ(first.attribute("cCaption").value(), "单据号");
    EXPECT_STREQ(first.attribute("CanModify").value(), "1");
    EXPECT_STREQ(first.attribute("ReferType").value(), "2");
    EXPECT_STREQ(first.attribute("cPointBit").value(), "2");
    EXPECT_STREQ(first.attribute("cFieldName").value(), "ccode");
}

TEST_F(ColumnSetsTest, ConfirmedDialogIsStoredForThatUserOnly) {
    // Answers are queued before the dialogs are shown and used in turn: the first confirms, the
    // second cancels.
    ui.ExpectColumnDialog("7201", [](ColumnLayout l) -> std::optional<ColumnLayout> {
        l.columns[2].shown = true;                 // 备注 shown
        l.columns[2].order = 0;                    // first
        l.columns[0].sortOrder = 0;                // no longer sorted by code
        l.columns[1].field = "ddate, (select 1)";  // a dialog cannot change what is selected
        l.columns.push_back(Col("password", "口令", 9));
        return l;
    });
    ui.ExpectColumnDialog("7201", [](ColumnLayout) { return std::nullopt; });
    {
        auto sets = Open("u1");
        EXPECT_TRUE(sets->ShowDialog());
        EXPECT_EQ(sets->SelectFields(), "cmemo,ccode,ddate");
        EXPECT_FALSE(sets->ShowDialog());  // cancelled: nothing changes
    }
    // A fresh object reads the layout back from the account, which shows it was stored and not
    // just held in memory; u2 still gets the default.
    EXPECT_EQ(Open("u1")->SelectFields(), "cmemo,ccode,ddate");
    EXPECT_EQ(Open("u1")->OrderBy(), "ddate desc");
    EXPECT_EQ(Open("u2")->SelectFields(), "ccode,ddate");
    ui.VerifyDone();
}

TEST_F(ColumnSetsTest, UnknownKeyGivesAnEmptyLayout) {
    LocalColumnSets sets(ui, log);
    ASSERT_TRUE(sets.Init(account.ConnectionText(), "demo"));
    EXPECT_FALSE(sets.Load("nokey", 1, 0));
    EXPECT_EQ(sets.SelectFields(), "");
    EXPECT_EQ(sets.OrderBy(), "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(sets.LayoutXml().c_str()));
    EXPECT_TRUE(doc.select_nodes("//ColSet").empty());
}

}  // namespace
