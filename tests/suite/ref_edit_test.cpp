/*
 * Drives a RefEdit box as a person and as a module would and checks its text, validity, drawing
 * and events. Init or SetRefKind settles how the box behaves, and SetText or SetValue writes for
 * the module, while UserType, UserButton, UserKey, UserFocus and UserLeave stand for the person.
 * The choices come from a code and name list, from tables of the test account or from a data
 * source object. Picking lists are answered by a scripted interface, whose answers are queued
 * before the call that uses them and checked for leftovers at the end.
 */
#include "suite/controls/ref_edit.h"

#include <gtest/gtest.h>

#include "list_test_rows.h"
#include "suite/services/data_rights.h"
#include "suite/console/interaction.h"
#include "suite/services/login_local.h"
#include "suite_account.h"

namespace {

using suite::RefEdit;

// Counts what the box raised.
struct Raised {
    int changes = 0, got = 0, lost = 0;
    std::vector<int> keys;
    // The handlers keep this, so the Raised object must stay in place for as long as the box can
    // raise events.
    void Watch(RefEdit& box) {
        box.events.RefChange = [this] { ++changes; };
        box.events.GotFocus = [this] { ++got; };
        box.events.LostFocus = [this] { ++lost; };
        box.events.RefKeyDown = [this](int& key, int) { keys.push_back(key); };
    }
};

TEST(RefEditList, CodesAndNamesOfTheListText) {
    RefEdit box;
    // Codes stand before {##} and names after it, {#} parts the entries on each side, and the two
    // are paired by position: 0 with 否, 1 with 是.
    box.Init(nullptr, "0{#}1{##}否{#}是", false, "");
    EXPECT_EQ(box.Mode(), suite::RefMode::List);
    ASSERT_EQ(box.Entries().size(), 2u);
    EXPECT_EQ(box.Entries()[1].name, "是");

    struct Case {
        std::string written, code, shown;
        bool exists;
    } cases[] = {
        {"是", "1", "是", true},  // by name
        {"0", "0", "否", true},   // by code
        {"也许", "也许", "也许", false},
        {"", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // SetText takes a name or a code, and Text gives back the code. A text matching neither is
        // kept as written and ValueExists turns false, while an empty box counts as existing.
        box.SetText(c.written);
        EXPECT_EQ(box.Text(), c.code);
        EXPECT_EQ(box.DisplayText(), c.shown);
        EXPECT_EQ(box.ValueExists(), c.exists);
    }

    // An empty leading entry stands for no choice; names may be fewer than codes.
    auto entries = suite::ParseCodeNameList("{#}01{#}02{##}{#}普通采购");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].code, "");
    // Three codes meet two names, so 02 gets an empty one; the leading empty code takes the
    // leading empty name and 01 takes 普通采购.
    EXPECT_EQ(entries[2].name, "");
    EXPECT_EQ(suite::ParseCodeNameList("{##}").size(), 1u);
}

TEST(RefEditList, ChoosingThroughTheButton) {
    suite::ScriptedUi ui;
    RefEdit box;
    Raised raised;
    raised.Watch(box);
    box.SetSite({&ui, nullptr, "", 50});
    box.Init(nullptr, "0{#}1{##}否{#}是", false);
    ui.ExpectChooseRows("请选择", std::vector<size_t>{1});
    ui.ExpectChooseRows("请选择", std::vector<size_t>{1});  // the same entry again: no change
    ui.ExpectChooseRows("请选择", std::nullopt);
    EXPECT_TRUE(box.UserButton());
    EXPECT_EQ(box.Text(), "1");
    // Taking the current entry again still returns true but raises no change; only the dismissed
    // list returns false.
    EXPECT_TRUE(box.UserButton());
    EXPECT_FALSE(box.UserButton());
    EXPECT_EQ(raised.changes, 1);
    ui.VerifyDone();
}

TEST(RefEdit, ChangeIsRaisedOnlyForThePersonsChanges) {
    RefEdit box;
    Raised raised;
    raised.Watch(box);
    box.SetRefKind(suite::refKindFreeText);
    struct Step {
        const char* name;
        std::function<void()> act;
        // Running total: the steps share one box and one counter, so their order matters. The
        // disabled step comes last because it leaves Enabled false.
        int changes;
    } steps[] = {
        {"module writes", [&] { box.SetText("P01"); }, 0},
        {"person types the same", [&] { box.UserType("P01"); }, 0},
        {"person types", [&] { box.UserType("P02"); }, 1},
        {"module writes again", [&] { box.SetValue(""); }, 1},
        {"disabled box", [&] { box.Enabled = false; box.UserType("P03"); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(raised.changes, s.changes);
    }
    EXPECT_EQ(box.Text(), "");
}

TEST(RefEdit, TypedTextKeepsToTheBoxsRules) {
    struct Case {
        const char* name;
        int kind;
        std::string bad;
        // 0 means no maximum length, and -1 leaves the box free to take letters.
        int maxLength, decimals;
        std::string typed, kept;
    } cases[] = {
        {"refused characters", suite::refKindFreeText, suite::kRefusedCharacters, 0, -1, "a<b>'c\"d|e&f,g", "abcdefg"},
        {"maximum length counts characters", suite::refKindFreeText, "", 3, -1, "急件备注", "急件备"},
        {"numeric box", suite::refKindFreeText, "", 0, 2, " 1,250.5 ", "1250.5"},
        {"date typed with slashes", suite::refKindDate, "", 0, -1, "2024/3/5", "2024-03-05"},
        {"date as it is", suite::refKindDate, "", 0, -1, "2024-12-31", "2024-12-31"},
        {"plain text", suite::refKindPlainText, suite::kRefusedCharacters, 100, -1, "备注'", "备注"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefEdit box;
        box.SetRefKind(c.kind);
        box.badstr = c.bad;
        box.MaxLength = c.maxLength;
        box.DecimalPlaces = c.decimals;
        // UserType returns true even when it alters the text, as with 1,250.5, which loses its
        // spaces and group comma and is not padded to two decimals.
        EXPECT_TRUE(box.UserType(c.typed));
        EXPECT_EQ(box.Text(), c.kept);
    }
    // A numeric box refuses a text that is no number whole, keeping its own: no character of it is
    // dropped to make one ("1a2.5x" is not 12.5, "1,25,0" not 1250).
    for (const char* refused : {"1a2.5x", "1,25,0", "2 000"}) {
        RefEdit box;
        box.DecimalPlaces = 2;
        ASSERT_TRUE(box.UserType("7"));
        EXPECT_FALSE(box.UserType(refused)) << refused;
        EXPECT_EQ(box.Text(), "7") << refused;
    }
    RefEdit plain;
    plain.SetRefKind(suite::refKindPlainText);
    EXPECT_FALSE(plain.ButtonVisible);
    EXPECT_FALSE(plain.UserButton());

    RefEdit date;
    date.SetRefKind(suite::refKindDate);
    for (const auto& [text, valid] : std::vector<std::pair<std::string, bool>>{
             {"2024-02-29", true}, {"2023-02-29", false}, {"2024-13-01", false}, {"昨天", false}, {"", true}}) {
        // SetText stores a date without judging it; ValueExists checks the calendar, so 29
        // February holds for 2024 and not for 2023.
        date.SetText(text);
        EXPECT_EQ(date.ValueExists(), valid) << text;
    }
}

TEST(RefEdit, KeysFocusAndValidation) {
    RefEdit box;
    Raised raised;
    raised.Watch(box);
    // The value the handler hands back: -1 refuses the leave and 0 allows it.
    int16_t keep = -1;
    box.events.RefValidate = [&](int16_t& cancel) { cancel = keep; };
    box.UserKey(13);
    box.UserFocus();
    box.UserFocus();  // already there
    EXPECT_FALSE(box.UserLeave());
    EXPECT_TRUE(box.HasFocus());
    keep = 0;
    EXPECT_TRUE(box.UserLeave());
    EXPECT_FALSE(box.HasFocus());
    EXPECT_EQ(raised.keys, std::vector<int>{13});
    // The second UserFocus raised nothing, and neither did the refused leave, so each event counts
    // once.
    EXPECT_EQ(raised.got, 1);
    EXPECT_EQ(raised.lost, 1);
}

struct RefEditReference : ::testing::Test {
    suitetest::SuiteAccount account;
    // Declared before ui and box, which are given its address, so it is destroyed after them.
    suite::CallLog log;
    suite::ScriptedUi ui{&log};
    std::shared_ptr<suite::LocalLogin> login;
    RefEdit box;
    Raised raised;

    void SetUp() override {
        // The rows differ where the tests need it: W2 has bmrp 0, so the condition bmrp=1 leaves
        // W1 alone.
        account.Db().ExecuteScript(
            "INSERT INTO department (cdepcode, cdepname, bdepend) VALUES ('01', '机加车间', 1), ('02', '设备部', 1);"
            "INSERT INTO warehouse (cwhcode, cwhname, bmrp) VALUES ('W1', '原料库', 1), ('W2', '成品库', 0);");
        login = std::make_shared<suite::LocalLogin>(account.Station("WS-A", "u1"), log);
        box.SetSite({&ui, &log, "", 50});
        raised.Watch(box);
    }
    void TearDown() override { ui.VerifyDone(); }
};

TEST_F(RefEditReference, ChoosingARowTakesItsCode) {
    box.Init(login, "department_aa", false, "<Ref><RefSet bAuth=\"0\" /></Ref>");
    ui.ExpectChooseRows("部门档案", std::vector<size_t>{1});
    EXPECT_TRUE(box.UserButton());
    EXPECT_EQ(box.Text(), "02");
    EXPECT_EQ(box.Draw(), "[02] 设备部");
    EXPECT_EQ(raised.changes, 1);
    ui.ExpectChooseRows("部门档案", std::nullopt);
    EXPECT_FALSE(box.UserButton());
    EXPECT_EQ(box.Text(), "02");
    EXPECT_EQ(raised.changes, 1);
}

TEST_F(RefEditReference, ValueExistsUnderTheExtraConditionAndRights) {
    box.Init(login, "warehouse_aa", false);
    std::vector<std::string> asked;
    // The box asks for the extra condition at each lookup, and the handler answers through the
    // reference parameter.
    box.events.RefEditExtraWhere = [&](const std::string& refId, const std::string&, std::string& extra) {
        asked.push_back(refId);
        extra = " bmrp=1 ";
    };
    struct Case {
        std::string value;
        bool exists;
    } cases[] = {{"W1", true}, {"w1 ", true}, {"W2", false}, {"W9", false}, {"x') or ('1'='1", false}, {"", true}};
    // w1 with a trailing space still finds W1. W2 is in the table but fails bmrp=1. The text with
    // quotes must be compared as one value; pasted into the statement it would turn the condition
    // true.
    for (const Case& c : cases) {
        box.SetText(c.value);
        EXPECT_EQ(box.Valid(), c.exists) << c.value;
    }
    EXPECT_EQ(asked.size(), 5u);  // an empty value is not looked up

    // The reference offers only what the condition lets through.
    ui.ExpectChooseRows("仓库档案", std::vector<size_t>{0});
    box.SetText("");
    EXPECT_TRUE(box.UserButton());
    EXPECT_EQ(box.Text(), "W1");
    EXPECT_EQ(log.Find("Reference", "Open").back().arguments[2], " bmrp=1 ");

    // Department rights, when the settings ask for them.
    suite::SetUserRestricted(account.Db(), "u1", "用户u1", true);
    suite::GrantDataRight(account.Db(), "u1", "Department", "W", "02");
    RefEdit dep;
    dep.Init(login, "Department_AA", false, "<Ref><RefSet bAuth=\"1\" /></Ref>");
    // 01 is in the table, but with bAuth 1 only granted departments count, and u1 was granted 02.
    // Init with bAuth 0 on the same box lifts this again.
    dep.SetText("01");
    EXPECT_FALSE(dep.ValueExists());
    dep.SetText("02");
    EXPECT_TRUE(dep.ValueExists());
    dep.Init(login, "Department_AA", false, "<Ref><RefSet bAuth=\"0\" /></Ref>");
    dep.SetText("01");
    EXPECT_TRUE(dep.ValueExists());
}

TEST_F(RefEditReference, AValueThatDoesNotExistIsToldAndTheFocusGoesBack) {
    box.Init(login, "qv_invfx_missing_id", false);
    box.SetText("X");
    EXPECT_FALSE(box.ValueExists());
    ui.ExpectNotice("输入的内容在参照中不存在!", "提示");
    // ShowNotExist gives the notice and sets the focus itself, raising GotFocus, though nobody
    // called UserFocus.
    box.ShowNotExist();
    EXPECT_TRUE(box.HasFocus());
    EXPECT_EQ(raised.got, 1);
}

// The module's data source of requirement types, as it describes them.
class TypeSource : public suite::IRefDataSource {
public:
    bool fail = false;
    // Compared at the end: the box must ask for the meta XML as often as for the rows.
    int metaCalls = 0, dataCalls = 0;
    void GetSrvRefMeta(std::string& sRefID, std::string&, std::string& MetaXML, std::string&, bool&) override {
        ++metaCalls;
        if (sRefID != "cneedid") return;
        MetaXML =
            "<Ref name='需求类型参照'>    <RefSet cRetFld='cneedid' cCheckFlds='cneedname' cShowFld='cneedid,cneedname' "
            "iShowStyle='0' iFilterStyle='1'>   </RefSet><DataSrc></DataSrc><RefColSet><Q9ColSet><Data>"
            "<ColSet cFld='cneedid' bDisp='1' cCaption='需求类型编号' iColWidth='1500' iAlign='1'/>"
            "<ColSet cFld='cneedName' bDisp='1' cCaption='需求类型名称' iColWidth='1500' iAlign='1'/>"
            "</Data></Q9ColSet></RefColSet></Ref>";
    }
    void GetSrvData(std::string& sRefID, std::string& sXML, pugi::xml_node&, std::shared_ptr<suite::Recordset>&,
                    std::shared_ptr<suite::Recordset>& RstGrid, std::shared_ptr<suite::Recordset>&, std::string& sMsg,
                    bool& bFlag) override {
        ++dataCalls;
        EXPECT_EQ(sRefID, "cneedid");
        EXPECT_EQ(sXML, "");
        // A failure is reported through bFlag and sMsg, not thrown, and RstGrid is left untouched.
        if (fail) {
            sMsg = "no such table: qv_xq";
            bFlag = false;
            return;
        }
        RstGrid = std::make_shared<suite::Recordset>(listtest::MakeRows(
            {{"cneedid", suite::adVarWChar}, {"cneedname", suite::adVarWChar}}, {{"01", "生产用料"}, {"02", "维修"}}));
        bFlag = true;
    }
};

TEST(RefEditDataSource, RowsComeFromTheModulesSource) {
    suite::ScriptedUi ui;
    auto source = std::make_shared<TypeSource>();
    RefEdit box;
    box.SetSite({&ui, nullptr, "", 50});
    box.Init(source, "cneedid");
    EXPECT_EQ(box.Mode(), suite::RefMode::DataSource);
    ui.ExpectChooseRows("需求类型参照", std::vector<size_t>{1});
    EXPECT_TRUE(box.UserButton());
    EXPECT_EQ(box.Text(), "02");
    EXPECT_EQ(box.Draw(), "[02] 维修");  // the name column spelled otherwise in the meta XML
    EXPECT_EQ(ui.Transcript().back().kind, suite::PromptKind::ChooseRows);
    EXPECT_TRUE(box.ValueExists());
    box.SetText("09");
    EXPECT_FALSE(box.ValueExists());

    // From here the source fails: its message is shown as the notice, the button returns false and
    // the text stays 09.
    source->fail = true;
    ui.ExpectNotice("no such table: qv_xq");
    EXPECT_FALSE(box.UserButton());
    EXPECT_EQ(box.Text(), "09");
    EXPECT_EQ(source->metaCalls, source->dataCalls);
    ui.VerifyDone();
}

}  // namespace
