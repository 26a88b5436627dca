/*
 * Checks the SQL condition that a filter dialog builds from the values entered, and how remembered
 * values, callbacks and data rights change it. Each test queues the dialog runs and notices it
 * expects on a scripted UI and then shows the filter; a refused run opens the dialog again and
 * takes the next one queued, so the order of the Expect calls matters. Confirming gives -1 and
 * cancelling 0. Confirmed values are stored in the database by user, so a later filter in the same
 * test starts from them.
 */
#include "suite/services/general_filter.h"

#include <gtest/gtest.h>

#include "suite/services/data_rights.h"
#include "suite/services/login_local.h"
#include "suite_account.h"
#include "support/bad_texts.h"
#include "support/control_texts.h"

namespace {

using suite::FilterItemKind;
using suite::FilterValueChange;
using suite::LocalGeneralFilter;
using suite::ScriptedUi;
using suitetest::SuiteAccount;

const std::string kName = "测试过滤";
// The code "ST" and the filter name joined by a literal "[__]"; FilterKey() gives callbacks the
// same text.
const std::string kKey = "ST[__]测试过滤";

// Each test gets its own account, log and scripted UI. ui is given the address of log, so log is
// declared first and is destroyed after it.
struct GeneralFilterTest : ::testing::Test {
    SuiteAccount account;
    suite::CallLog log;
    ScriptedUi ui{&log};

    void SetUp() override {
        suite::Connection& db = account.Db();
        db.ExecuteScript(
            "CREATE TABLE t_plan (ccode VARCHAR(30), cname VARCHAR(60), cdepcode VARCHAR(12), ddate DATE);"
            "CREATE TABLE x (a INTEGER);"
            "INSERT INTO department (cdepcode, cdepname) VALUES ('D01', '一部'), ('D02', '二部'), ('D03', '三部');"
            "INSERT INTO t_plan VALUES ('A1', 'O''Neil', 'D01', '2024-03-31 10:00:00');");
        // The order of the items is the order of the bracketed conditions and of filterItems in
        // the transcript, whatever order the values are entered in. Index 0 is therefore the
        // department item throughout these tests.
        suite::StoreFilterDefinition(
            db, suite::FilterDef{"ST",
                                 kName,
                                 "t_plan",
                                 {{"部门编码", "部门编码", "cdepcode", FilterItemKind::CodeList, "Department",
                                   "department", "cdepcode", "cdepname"},
                                  {"名称", "名称", "cname", FilterItemKind::Text, "", "", "", ""},
                                  {"单据号", "单据号", "ccode", FilterItemKind::Range, "", "", "", ""},
                                  {"日期", "日期", "ddate", FilterItemKind::Date, "", "", "", ""}}});
    }

    // Each user works at a station of their own, "WS-" plus the name. Remembered values go by
    // user, so a new name starts with empty items.
    std::unique_ptr<suite::LocalLogin> Login(const std::string& user = "demo") {
        return std::make_unique<suite::LocalLogin>(account.Station("WS-" + user, user), log);
    }

    // Shows the filter once; returns the result and the condition.
    std::pair<int16_t, std::string> Show(LocalGeneralFilter& flt, suite::Login& login) {
        std::string text;
        int16_t flag = 0;
        int16_t result = flt.ShowFilter(login, "", kName, "ST", text, flag);
        // The condition is taken from the filter and not from text, and it is there after a cancel
        // too, when result is 0 and the last confirmed condition is given.
        return {result, flt.GetFilterWhere()};
    }
};

TEST_F(GeneralFilterTest, ValuesAreQuotedAndEveryConditionBracketed) {
    auto login = Login();
    ui.ExpectFilter(kKey, {FilterValueChange{"名称", {"'; drop table x; --"}},
                           FilterValueChange{"单据号", {"A'1", "B"}}, FilterValueChange{"日期", {"", "2024-03-31"}}});
    LocalGeneralFilter flt(ui, log);
    auto [result, where] = Show(flt, *login);

    EXPECT_EQ(result, -1);
    // A quote inside a value is doubled, so A'1 becomes 'A''1'. A range with both ends gives >=
    // and <=; the date has only its upper end and gives <= alone, with 23:59:59 added so that the
    // whole last day is included.
    EXPECT_EQ(where,
              "((cname like '%''; drop table x; --%' escape '\\') and (ccode >= 'A''1' and ccode <= 'B') and "
              "(ddate <= '2024-03-31 23:59:59'))");
    // Spliced after "and" the way the module does it, the text stays one harmless condition.
    EXPECT_EQ(account.Count("SELECT count(*) FROM t_plan WHERE 1 = 1 and " + where), 0);
    // x can only be counted while it exists, so this also shows that the "drop table x" typed
    // above stayed plain text.
    EXPECT_EQ(account.Count("SELECT count(*) FROM x"), 0);
    ui.VerifyDone();
}

// A text item looks for the characters typed; % and _ are no wildcards.
TEST_F(GeneralFilterTest, TextConditionsTakePercentAndUnderscoreAsTyped) {
    account.Db().ExecuteScript(
        "INSERT INTO t_plan (ccode, cname) VALUES ('B1', '50% off'), ('B2', '500 off'), ('B3', 'a_b'), ('B4', 'axb'),"
        " ('B5', 'c\\d');");
    auto login = Login();
    // Each text would find more if its signs were wildcards: "0%" would also match B2, "a_b" also
    // B4, and "_" any name that is not empty. The last case looks for c\d, so the escape sign
    // itself has to be escaped in the condition.
    const std::pair<const char*, const char*> cases[] = {{"0%", "B1"}, {"a_b", "B3"}, {"_", "B3"}, {"c\\d", "B5"}};
    for (const auto& [typed, found] : cases) {
        SCOPED_TRACE(typed);
        ui.ExpectFilter(kKey, {FilterValueChange{"名称", {typed}}});
        LocalGeneralFilter flt(ui, log);
        auto [result, where] = Show(flt, *login);
        ASSERT_EQ(result, -1);
        // group_concat puts the codes of all matching rows in one text, so a row too many shows up
        // as "B1,B2" and fails the comparison.
        auto rows = account.Db().Query("SELECT group_concat(ccode) FROM t_plan WHERE " + where);
        EXPECT_EQ(rows.Field(0).Text(), found);
    }
    ui.VerifyDone();
}

TEST_F(GeneralFilterTest, ADateItemRefusesWhatIsNoDateAndTheDialogStaysOpen) {
    auto login = Login();
    // 2024-02-30 has the form of a date but is no day of the calendar, so a check of the form
    // alone would let it pass.
    ui.ExpectFilter(kKey, {FilterValueChange{"名称", {"O'"}}, FilterValueChange{"日期", {"2024-02-30", ""}}});
    ui.ExpectNotice("日期: 2024-02-30 不是有效的日期!");
    ui.ExpectFilter(kKey, {FilterValueChange{"日期", {"abc", "2024-03-31"}}});
    ui.ExpectNotice("日期: abc 不是有效的日期!");
    ui.ExpectFilter(kKey, {FilterValueChange{"日期", {"2024-03-01", "2024-03-31"}}});
    LocalGeneralFilter flt(ui, log);
    auto [result, where] = Show(flt, *login);
    EXPECT_EQ(result, -1);
    // The name comes from the first run, the dates from the third: a refusal throws out the bad
    // value but keeps what was entered in other items.
    EXPECT_EQ(where, "((cname like '%O''%' escape '\\') and (ddate >= '2024-03-01' and ddate <= '2024-03-31 23:59:59'))");
    ui.VerifyDone();
}

// A value typed again before the dialog is confirmed replaces the one before: the corrected
// range is checked anew, the refused date is no longer told.
TEST_F(GeneralFilterTest, ACorrectedValueIsCheckedAnew) {
    auto login = Login();
    // Both values are entered in one dialog run, and no notice is queued: month 13 is overwritten
    // before that run is confirmed.
    ui.ExpectFilter(kKey, {FilterValueChange{"日期", {"2026-13-01", "2026-12-31"}},
                           FilterValueChange{"日期", {"2026-12-01", "2026-12-31"}}});
    LocalGeneralFilter flt(ui, log);
    auto [result, where] = Show(flt, *login);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(where, "((ddate >= '2026-12-01' and ddate <= '2026-12-31 23:59:59'))");
    ui.VerifyDone();
}

// Bytes that are no text are refused by the item they were typed into, whatever its kind, before a
// condition or the remembered values could hold them; what was typed elsewhere stays.
TEST_F(GeneralFilterTest, ValuesThatAreNoTextAreRefusedAndNeverRemembered) {
    auto login = Login();
    for (const testsupport::BadText& bad : testsupport::BadTexts()) {
        SCOPED_TRACE(bad.name);
        ui.ExpectFilter(kKey, {FilterValueChange{"名称", {"O'"}}, FilterValueChange{"单据号", {"A", bad.bytes}}});
        ui.ExpectNotice("单据号: 不是有效的文字");
        ui.ExpectFilter(kKey, {FilterValueChange{"日期", {bad.bytes, ""}}});
        ui.ExpectNotice("日期: 不是有效的文字");
        ui.ExpectFilter(kKey, {FilterValueChange{"名称", {bad.bytes}}});
        ui.ExpectNotice("名称: 不是有效的文字");
        ui.ExpectFilter(kKey, {FilterValueChange{"单据号", {"A", "B"}}});
        LocalGeneralFilter flt(ui, log);
        auto [result, where] = Show(flt, *login);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(where, "((cname like '%O''%' escape '\\') and (ccode >= 'A' and ccode <= 'B'))");
        // The three rows are O', A and B, one for each value. The count stays 3 on every pass of
        // the loop, so confirming replaces the user's remembered values and does not add to them.
        EXPECT_EQ(account.Count("SELECT count(*) FROM suite_filter_memory"), 3);
    }
    ui.VerifyDone();
}

// Control characters (and a tab, which the condition's values are joined by) are refused by the
// item as bytes that are no text are; nothing of them is remembered.
TEST_F(GeneralFilterTest, ValuesWithControlCharactersAreRefusedAndNeverRemembered) {
    auto login = Login();
    for (const testsupport::ControlText& c : testsupport::ControlTexts()) {
        SCOPED_TRACE(c.name);
        ui.ExpectFilter(kKey, {FilterValueChange{"单据号", {"A", c.bytes}}});
        ui.ExpectNotice(std::string("单据号: ") + c.refusal);
        ui.ExpectFilter(kKey, {FilterValueChange{"名称", {c.bytes}}});
        ui.ExpectNotice(std::string("名称: ") + c.refusal);
        ui.ExpectFilter(kKey, {FilterValueChange{"单据号", {"A", "B"}}});
        LocalGeneralFilter flt(ui, log);
        auto [result, where] = Show(flt, *login);
        EXPECT_EQ(result, -1);
        // There is no cname part: the text refused in the second run was not left in its item when
        // the dialog opened again.
        EXPECT_EQ(where, "((ccode >= 'A' and ccode <= 'B'))");
        EXPECT_EQ(account.Count("SELECT count(*) FROM suite_filter_memory WHERE cvalue NOT IN ('A', 'B')"), 0);
    }
    ui.VerifyDone();
}

TEST_F(GeneralFilterTest, ConditionsMatchTheRowsTheyDescribe) {
    struct Case {
        FilterValueChange change;
        // t_plan holds a single row, A1 in department D01, so the count is 1 for a match and 0 for
        // none.
        long long rows;
    } cases[] = {
        {{"名称", {"O'Neil"}}, 1},
        {{"名称", {"o'n"}}, 1},                       // a text item finds what contains it
        {{"日期", {"2024-03-31", "2024-03-31"}}, 1},  // a date-time on the last day lies inside
        {{"日期", {"2024-04-01", ""}}, 0},
        {{"部门编码", {"d01"}}, 1},  // codes compare as the database compares them
        {{"部门编码", {"D02", "D03"}}, 0},
    };
    int user = 0;
    for (const auto& c : cases) {
        auto login = Login("u" + std::to_string(++user));  // nothing remembered from the other cases
        ui.ExpectFilter(kKey, {c.change});
        LocalGeneralFilter flt(ui, log);
        auto [result, where] = Show(flt, *login);
        ASSERT_EQ(result, -1);
        EXPECT_EQ(account.Count("SELECT count(*) FROM t_plan WHERE 1 = 1 and " + where), c.rows) << where;
    }
    ui.VerifyDone();
}

TEST_F(GeneralFilterTest, NoValuesNoCondition) {
    auto login = Login();
    // Blanks alone count as no text, and a range with two empty ends adds no bracket. The dialog
    // is still confirmed, so the result is -1 with an empty condition; code that splices it after
    // "and" has to test for empty first.
    ui.ExpectFilter(kKey, {FilterValueChange{"名称", {"  "}}, FilterValueChange{"单据号", {"", ""}}});
    LocalGeneralFilter flt(ui, log);
    EXPECT_EQ(Show(flt, *login), std::make_pair(int16_t{-1}, std::string()));
}

TEST_F(GeneralFilterTest, CancelGivesTheLastConfirmedConditionOfThatUser) {
    auto demo = Login("demo");
    auto other = Login("other");
    {
        ui.ExpectFilterCancel(kKey);  // nothing confirmed yet
        LocalGeneralFilter flt(ui, log);
        EXPECT_EQ(Show(flt, *demo), std::make_pair(int16_t{0}, std::string()));
    }
    std::string confirmed;
    {
        ui.ExpectFilter(kKey, {FilterValueChange{"部门编码", {"D02", "D01"}}, FilterValueChange{"名称", {"x"}}});
        LocalGeneralFilter flt(ui, log);
        confirmed = Show(flt, *demo).second;
        EXPECT_EQ(confirmed, "((cdepcode in ('D02','D01')) and (cname like '%x%' escape '\\'))");
    }
    {
        // The dialog opens with the remembered values; a change then a cancel keeps them.
        ui.ExpectFilter(kKey, {FilterValueChange{"名称", {"changed"}}});
        // Taken when the dialog opens again, after Refuse below has turned down the confirmation
        // of "changed".
        ui.ExpectFilterCancel(kKey);
        struct Refuse : suite::FilterCallback {
            void CallBack_FilterInit(suite::Filter&) override {}
            void CallBack_ValueChange(const std::string&, suite::Filter&) override {}
            void CallBack_FilterClick(suite::Filter&, bool& cancel) override { cancel = true; }
        };
        LocalGeneralFilter flt(ui, log);
        flt.SetFilterCallback(std::make_shared<Refuse>());
        // The condition is the one confirmed before, with D02, D01 and x. "changed" was entered
        // but never confirmed, so it reaches neither the condition nor the remembered values.
        EXPECT_EQ(Show(flt, *demo), std::make_pair(int16_t{0}, confirmed));
        auto& shown = ui.Transcript().back().filterItems;
        ASSERT_EQ(shown.size(), 4u);
        // The codes come back in the order they were entered, not sorted.
        EXPECT_EQ(shown[0].values, (std::vector<std::string>{"D02", "D01"}));
    }
    {
        ui.ExpectFilterCancel(kKey);
        LocalGeneralFilter flt(ui, log);
        EXPECT_EQ(Show(flt, *other), std::make_pair(int16_t{0}, std::string()));
    }
    ui.VerifyDone();
}

// Records what the filter calls back, and refuses the first confirmation.
struct RecordingCallback : suite::FilterCallback {
    std::vector<std::string> events;
    int refusals = 1;
    std::string seenValue, seenText, seenWhere;

    void CallBack_FilterInit(suite::Filter& flt) override {
        events.push_back("init " + flt.FilterKey());
        flt.SetItemFlag("部门编码", 0);
        flt.SetItemCondition("部门编码", "部门", " cdepcode <> 'D02'");
    }
    void CallBack_ValueChange(const std::string& key, suite::Filter&) override { events.push_back("change " + key); }
    void CallBack_FilterClick(suite::Filter& flt, bool& cancel) override {
        events.push_back("click");
        suite::FilterItem& item = flt.FilterItems("部门编码");
        // These three are overwritten at each click, so after the test they hold what the last
        // click saw. At the first click no department had been entered yet.
        seenValue = item.ItemValue();
        seenText = item.ItemText();
        seenWhere = item.ItemWhere();
        // The value before the decrement is compared: 1 > 0 refuses the first click, 0 > 0 lets
        // the second through, and from then on the number is negative and nothing is refused.
        cancel = refusals-- > 0;
    }
};

TEST_F(GeneralFilterTest, CallbacksSeeTheItemsAndARefusedConfirmationAsksAgain) {
    auto login = Login();
    auto callback = std::make_shared<RecordingCallback>();
    ui.ExpectFilter(kKey, {FilterValueChange{"名称", {"a"}}});
    ui.ExpectFilter(kKey, {FilterValueChange{"部门编码", {"D01", "D03"}}});
    LocalGeneralFilter flt(ui, log);
    flt.SetFilterCallback(callback);
    auto [result, where] = Show(flt, *login);

    EXPECT_EQ(result, -1);
    // init comes once although the dialog opens twice, and in each run the change is told before
    // the click.
    EXPECT_EQ(callback->events,
              (std::vector<std::string>{"init " + kKey, "change 名称", "click", "change 部门编码", "click"}));
    // Several values are joined by a tab, codes and names in the same order. ItemWhere is the
    // condition of this item alone, with a leading blank and no brackets, unlike its part in the
    // whole condition below.
    EXPECT_EQ(callback->seenValue, "D01\tD03");
    EXPECT_EQ(callback->seenText, "一部\t三部");
    EXPECT_EQ(callback->seenWhere, " cdepcode in ('D01','D03')");
    // The name entered in the refused run is still there beside the departments of the second run.
    EXPECT_EQ(where, "((cdepcode in ('D01','D03')) and (cname like '%a%' escape '\\'))");
    // The item's condition narrowed what the dialog offered.
    const auto& offered = ui.Transcript().back().filterItems[0].offered;
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].value, "D01");
    EXPECT_EQ(offered[1].value, "D03");
    EXPECT_THROW(flt.FilterItems("无此项"), suite::Error);
    ui.VerifyDone();
}

TEST_F(GeneralFilterTest, DepartmentRightsLimitWhatTheDepartmentItemOffers) {
    suite::SetUserRestricted(account.Db(), "demo", "", true);
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "D01");
    suite::GrantDataRight(account.Db(), "demo", "Department", "W", "D03");
    auto login = Login();

    // Reads the newest transcript entry, so it has to be called after the dialog of interest and
    // before the next one is shown.
    auto offeredCodes = [&] {
        std::vector<std::string> codes;
        for (const auto& o : ui.Transcript().back().filterItems[0].offered) codes.push_back(o.value);
        return codes;
    };
    // Without the switch every department is offered, and D02 may be remembered.
    ui.ExpectFilter(kKey, {FilterValueChange{"部门编码", {"D02", "D03"}}});
    {
        LocalGeneralFilter flt(ui, log);
        Show(flt, *login);
    }
    EXPECT_EQ(offeredCodes(), (std::vector<std::string>{"D01", "D02", "D03"}));

    // The grants above have no effect until this switch is set on the login. With it, the offer
    // shrinks from three departments to D01 and D03, and the remembered D02 and D03 to D03 alone.
    login->SetAuthString("department=true");
    ui.ExpectFilterCancel(kKey);
    {
        LocalGeneralFilter flt(ui, log);
        // A remembered department the user may no longer use is dropped.
        EXPECT_EQ(Show(flt, *login), std::make_pair(int16_t{0}, std::string("((cdepcode in ('D03')))")));
    }
    EXPECT_EQ(offeredCodes(), (std::vector<std::string>{"D01", "D03"}));

    ui.ExpectFilter(kKey, {FilterValueChange{"部门编码", {"D02"}}});
    LocalGeneralFilter flt(ui, log);
    // D02 is no longer offered, so a scripted run that enters it ends in an exception and gives no
    // condition.
    EXPECT_THROW(Show(flt, *login), suite::UnexpectedPrompt);
}

TEST_F(GeneralFilterTest, SetupAskedThroughTheUiAndUnknownFiltersRefused) {
    auto login = Login();
    // Two setup dialogs are queued: the one answered true makes ShowFilterSetup return -1, the one
    // answered false 0.
    ui.ExpectFilterSetup(kKey, true).ExpectFilterSetup(kKey, false);
    LocalGeneralFilter flt(ui, log);
    std::string sub = "ST", text;
    EXPECT_EQ(flt.ShowFilterSetup(*login, "", kName, sub, text), -1);
    EXPECT_EQ(flt.ShowFilterSetup(*login, "", kName, sub, text), 0);
    ui.VerifyDone();

    int16_t flag = 0;
    EXPECT_THROW(flt.ShowFilter(*login, "", "无此过滤", "ST", text, flag), suite::Error);
}

TEST_F(GeneralFilterTest, DefinitionsThatWouldPasteSqlAreRefused) {
    // The column is changed directly in the table, past StoreFilterDefinition, so the refusal has
    // to come from loading. A column name goes into the condition as SQL and not as a quoted
    // value, which is why quoting cannot help here.
    account.Db().Execute("UPDATE suite_filter_item SET ccolumn = 'cname); drop table x; --' WHERE ckey = '名称'");
    EXPECT_THROW(suite::LoadFilterDefinition(account.Db(), "ST", kName), suite::Error);
}

TEST(GeneralFilterSeedTest, EveryModuleFilterNamesColumnsItsTargetHas) {
    SuiteAccount account(true);
    suite::SeedFilterDefinitions(account.Db());
    // from is pasted after FROM and may name two sources, as "qv_materialappm, qv_materialappd"
    // does. A column found in both would then be ambiguous unless the item qualifies it.
    struct Target {
        const char* sub;
        const char* name;
        const char* from;
    } targets[] = {
        {"ST", "Tavrel单列表", "qv_kcmaterialapplist"},
        {"ST", "计划跟踪", "qv_track"},
        {"ST", "需求均衡列表", "qv_kcmaterialapplist"},
        {"ST", "Tavrel单表头列表", "qv_materialappm, qv_materialappd"},
        {"EQ", "作业计划明细表", "EQ_QWorkPlan"},
        {"ST", "部门费用定额", "v_qv_informationlist"},
        {"ST", "费用部门", "v_qv_depsign"},
        {"ST", "需求类型列表", "qv_xq"},
        {"ST", "材料分项指标", "qv_invfx"},
        {"ST", "材料分项指标存货对照", "v_qv_invdz"},
    };
    for (const auto& t : targets) {
        auto def = suite::LoadFilterDefinition(account.Db(), t.sub, t.name);
        // ASSERT and not EXPECT, because def is dereferenced next and a missing definition has to
        // end the test here.
        ASSERT_TRUE(def) << t.name;
        EXPECT_FALSE(def->items.empty()) << t.name;
        for (const auto& item : def->items) {
            // Preparing the statement fails for a column the target lacks or two sources share.
            EXPECT_NO_THROW(account.Db().Query(std::string("SELECT count(*) FROM ") + t.from + " WHERE " + item.column +
                                               " IS NULL"))
                << t.name << " " << item.key;
            // Items with an empty source have no list to choose from. For the others, the code and
            // name columns must both exist in the source they are read from.
            if (!item.source.empty()) {
                EXPECT_NO_THROW(
                    account.Db().Query("SELECT " + item.sourceCode + ", " + item.sourceName + " FROM " + item.source))
                    << t.name << " " << item.key;
            }
        }
    }
    for (const char* key : {"部门编码", "仓库编码"}) {
        // def is used unchecked: the loop above has already ended the test if this definition is
        // missing.
        auto def = suite::LoadFilterDefinition(account.Db(), "ST", "需求均衡列表");
        EXPECT_TRUE(std::any_of(def->items.begin(), def->items.end(), [&](auto& i) { return i.key == key; })) << key;
    }
}

}  // namespace
