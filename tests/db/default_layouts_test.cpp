// The default column layouts a new account gets: readable captions, technical columns hidden,
// decimals from the account, and a stored layout never overwritten.
#include "db/default_layouts.h"

#include <gtest/gtest.h>

#include "suite/services/column_sets.h"
#include "support/temp_account.h"

namespace {

using suite::ColumnLayout;
using suite::LayoutColumn;

// Finds a column by its exact, case-sensitive field name. The result refers into the layout passed
// in, so keep that layout alive while the reference is used. A missing column throws, so the
// failing test names the layout key and the field.
const LayoutColumn& Column(const ColumnLayout& layout, const std::string& field) {
    for (const auto& c : layout.columns)
        if (c.field == field) return c;
    throw std::runtime_error(layout.key + " has no column " + field);
}

// Reads what the account has stored for the default user, not what the code would build now.
// Throwing on an absent layout keeps the dereference below valid.
ColumnLayout Stored(suite::Connection& db, const std::string& key) {
    auto layout = suite::LoadColumnLayout(db, key, suite::kDefaultLayoutUser);
    if (!layout) throw std::runtime_error("no default layout for " + key);
    return *layout;
}

TEST(DefaultLayouts, EveryListKeyHasOneWithReadableCaptionsAndTechnicalColumnsHidden) {
    testsupport::TempAccount account;
    // Names are compared exactly, so autoid and AutoID both have to be listed.
    const char* technical[] = {"id", "autoid", "hxts", "bhxts", "ssautoid", "sautoid", "cuser", "cbs",
                               "iverifystate", "iswfcontrolled", "cpautoid", "vt_id", "AutoID"};
    // No test code seeds here: Stored throws unless creating the account already stored a layout
    // for the key.
    for (const std::string& key : db::DefaultLayoutKeys()) {
        ColumnLayout layout = Stored(account.Db(), key);
        int shown = 0;
        for (const auto& c : layout.columns) {
            for (const char* t : technical)
                if (c.field == t) {
                    EXPECT_FALSE(c.shown) << key << " shows " << c.field;
                }
            if (!c.shown) continue;
            ++shown;
            EXPECT_NE(c.caption, c.field) << key << " shows the raw name " << c.field;
            EXPECT_FALSE(c.canModify) << key << " " << c.field;
        }
        // Hiding too much or too little fails as well: a list must show from 2 to 30 columns.
        EXPECT_GE(shown, 2) << key;
        EXPECT_LE(shown, 30) << key;
    }
}

TEST(DefaultLayouts, CaptionsComeFromTheCardsOrTheirOwnNames) {
    testsupport::TempAccount account;
    struct Case {
        const char* key;
        const char* field;
        const char* caption;
    };
    const Case cases[] = {
        {"7201", "cinvcode", "存货编码"},    {"7201", "fkoutquantity", "累计申请数量"},
        {"7201", "dduedate", "需求日期"},    {"QVGZ", "ioutquantity", "出库数量"},
        {"QVGZ", "pfiquantity", "批复数量"}, {"7235", "puiquantity", "计划采购量"},
        {"7235", "iquantity", "需求数量"},   {"7701", "imoney", "定额金额"},
        {"7771", "csign", "是否费用部门"}, {"7203", "cneedname", "需求类型名称"},
        {"qv11", "cfxname", "指标名称"},     {"qv17", "cwhname", "仓库"},
        {"7221", "cinvname", "存货名称"},    {"7201", "icurreq", "录入时现存量"},
        {"7235", "cpucomunitname", "主计量单位"},
    };
    // The layout loaded here is a temporary that lives until the comparison ends, so reading the
    // caption through the reference is valid.
    for (const Case& c : cases) EXPECT_EQ(Column(Stored(account.Db(), c.key), c.field).caption, c.caption) << c.key;
}

TEST(DefaultLayouts, NumberColumnsTakeTheAccountsDecimals) {
    testsupport::TempAccount account;
    // The two settings get different values, so a mix-up between them would show: 3 must reach
    // iquantity and 4 pcost, while pprice stays at 2.
    account.Db().Execute("UPDATE accinformation SET cvalue = '3' WHERE csysid = 'AA' AND cid = '19'");
    account.Db().Execute("UPDATE accinformation SET cvalue = '4' WHERE csysid = 'AA' AND cid = '20'");
    // Built afresh, because the stored layout dates from before the two updates and seeding would
    // not replace it.
    ColumnLayout plan = db::DefaultLayout(account.Db(), "7201");
    EXPECT_EQ(Column(plan, "iquantity").referType, "2");
    EXPECT_EQ(Column(plan, "iquantity").pointBit, "3");
    EXPECT_EQ(Column(plan, "pcost").pointBit, "4");
    EXPECT_EQ(Column(plan, "pprice").pointBit, "2");
    EXPECT_EQ(Column(plan, "cinvcode").referType, "");
    // An unknown key gives an empty layout, not an exception.
    EXPECT_TRUE(db::DefaultLayout(account.Db(), "no such key").Empty());
}

TEST(DefaultLayouts, SeedingKeepsWhatIsStoredAndFillsWhatIsMissing) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    ColumnLayout changed = Stored(db, "7201");
    changed.columns[0].shown = false;
    suite::StoreColumnLayout(db, changed, suite::kDefaultLayoutUser);
    // Removes the key's rows for every user, so seeding finds nothing stored under it.
    db.Execute("DELETE FROM suite_column_layout WHERE ckey = 'QVGZ'");

    db::SeedDefaultLayouts(db);
    // Whole layouts are compared, so a change to any compared part of the stored one would fail,
    // not just to the first column's flag.
    EXPECT_EQ(Stored(db, "7201"), changed);
    EXPECT_EQ(Stored(db, "QVGZ"), db::DefaultLayout(db, "QVGZ"));
}

// The plan list's stock column holds the stock of when the line was typed: layouts stored under
// its older caption, the default's and a person's, are named for what it holds when the account
// opens; a caption a person chose stays.
TEST(DefaultLayouts, TheStockWhenTypedIsCaptionedSoInStoredLayouts) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    ColumnLayout older = Stored(db, "7201");
    // Edits the copy in a loop because Column gives only a const reference.
    for (auto& c : older.columns)
        if (c.field == "icurreq") c.caption = "现存量";
    suite::StoreColumnLayout(db, older, suite::kDefaultLayoutUser);
    // The user is a separate argument, so the same layout can be stored again for a second user.
    suite::StoreColumnLayout(db, older, "clerk");
    ColumnLayout chosen = older;
    for (auto& c : chosen.columns)
        if (c.field == "icurreq") c.caption = "当时库存";
    // This caption is neither the older default nor the new one, so seeding has to decide by the
    // caption's text: 现存量 becomes 录入时现存量, while 当时库存 is left alone.
    suite::StoreColumnLayout(db, chosen, "wang");

    db::SeedDefaultLayouts(db);
    EXPECT_EQ(Column(Stored(db, "7201"), "icurreq").caption, "录入时现存量");
    // Personal layouts are loaded directly, as Stored reads only the default user's; the
    // dereference relies on the rows stored above.
    EXPECT_EQ(Column(*suite::LoadColumnLayout(db, "7201", "clerk"), "icurreq").caption, "录入时现存量");
    EXPECT_EQ(Column(*suite::LoadColumnLayout(db, "7201", "wang"), "icurreq").caption, "当时库存");
}

}  // namespace
