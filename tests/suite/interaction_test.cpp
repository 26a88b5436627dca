/*
 * Checks the two ways a prompt of the program gets its answer without a window: ScriptedUi, which
 * a test loads with expected prompts and their answers, and ConsoleUi, which reads text lines and
 * prints what a person would see. A scripted prompt is compared with the next expectation, and a
 * mismatch throws and is also kept for VerifyDone, which a test calls last. A console prompt takes
 * its lines from a source: a script source fails on a line it cannot use, a terminal source asks
 * again. The same source serves successive prompts, so each one must take exactly its own lines.
 * Ask and FakeModal serve both halves.
 */
#include "suite/console/interaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using suite::ConsoleUi;
using suite::MsgAnswer;
using suite::MsgButtons;
using suite::MsgIcon;
using suite::NoAnswer;
using suite::ScriptedUi;
using suite::ScriptLineSource;
using suite::UnexpectedPrompt;

const std::string kAskDelete = "确认要删除此单据吗?";

// The default title takes part in the checks: the title mismatch below relies on it, and the
// console prints it before the text.
MsgAnswer Ask(suite::Ui& ui, const std::string& text, MsgButtons buttons = MsgButtons::YesNo,
              const std::string& title = "提示") {
    // The icon follows the buttons: a box with Ok alone is a notice, any other set is a question.
    return ui.MessageBox(text, title, buttons == MsgButtons::Ok ? MsgIcon::Information : MsgIcon::Question, buttons);
}

// ---- scripted ---------------------------------------------------------------------------

TEST(ScriptedUiTest, AnswersInOrderAndRecordsEveryMessage) {
    ScriptedUi ui;
    // Expectations are answered in the order they are added, so the question has to come before
    // the notice.
    ui.ExpectMessage(kAskDelete, MsgAnswer::Yes, "提示").ExpectNotice("单据删除成功!");
    EXPECT_EQ(Ask(ui, kAskDelete), MsgAnswer::Yes);
    EXPECT_EQ(Ask(ui, "单据删除成功!", MsgButtons::Ok, "系统提示"), MsgAnswer::Ok);  // any title when none expected
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{kAskDelete, "单据删除成功!"}));
    EXPECT_NO_THROW(ui.VerifyDone());
}

TEST(ScriptedUiTest, QuestionNobodyExpectedFails) {
    ScriptedUi ui;
    EXPECT_THROW(Ask(ui, kAskDelete), UnexpectedPrompt);
    // The failure is kept as well as thrown, so VerifyDone still throws after the prompt's own
    // exception has been caught.
    EXPECT_EQ(ui.Failures().size(), 1u);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{kAskDelete}));  // still recorded
    EXPECT_THROW(ui.VerifyDone(), UnexpectedPrompt);
}

TEST(ScriptedUiTest, MismatchesFail) {
    // Each case loads one expectation, then raises one prompt that differs from it in the way
    // named. Everything else agrees where it can: in the title case the text and the answer match,
    // so only "错误" against the default "提示" can fail.
    struct Case {
        const char* what;
        std::function<void(ScriptedUi&)> expect;
        std::function<void(ScriptedUi&)> prompt;
    } cases[] = {
        {"text", [](ScriptedUi& ui) { ui.ExpectMessage("确认要全选吗?", MsgAnswer::Yes); },
         [](ScriptedUi& ui) { Ask(ui, kAskDelete); }},
        {"title", [](ScriptedUi& ui) { ui.ExpectMessage(kAskDelete, MsgAnswer::Yes, "错误"); },
         [](ScriptedUi& ui) { Ask(ui, kAskDelete); }},
        {"kind", [](ScriptedUi& ui) { ui.ExpectFilterCancel("ST[__]计划跟踪"); },
         [](ScriptedUi& ui) { Ask(ui, kAskDelete); }},
        {"answer not on the buttons", [](ScriptedUi& ui) { ui.ExpectMessage("完成", MsgAnswer::Yes); },
         [](ScriptedUi& ui) { Ask(ui, "完成", MsgButtons::Ok); }},
        {"cancel on a yes/no box", [](ScriptedUi& ui) { ui.ExpectMessage(kAskDelete, MsgAnswer::Cancel); },
         [](ScriptedUi& ui) { Ask(ui, kAskDelete); }},
        {"filter key", [](ScriptedUi& ui) { ui.ExpectFilterCancel("ST[__]计划跟踪"); },
         [](ScriptedUi& ui) { ui.FilterDialog("ST[__]费用部门", {}); }},
        {"unknown filter item",
         [](ScriptedUi& ui) {
             // The prompt offers an empty item list, so the filter key matches and the item's name
             // alone is refused.
             ui.ExpectFilter("ST[__]费用部门", {{"无此项", {"1"}}});
         },
         [](ScriptedUi& ui) { ui.FilterDialog("ST[__]费用部门", {}); }},
        {"row out of range", [](ScriptedUi& ui) { ui.ExpectChooseRows("部门", std::vector<size_t>{2}); },
         [](ScriptedUi& ui) {
             // Scripted rows count from zero: two rows allow 0 and 1, so 2 is the first index out
             // of range.
             ui.ChooseRows("部门", {"编码"}, {{"D01"}, {"D02"}}, true);
         }},
        {"several rows in a single choice",
         [](ScriptedUi& ui) {
             ui.ExpectChooseRows("部门", std::vector<size_t>{0, 1});
         },
         [](ScriptedUi& ui) {
             // The last argument false asks for a single row. Rows 0 and 1 both exist, so it is
             // their number that fails.
             ui.ChooseRows("部门", {"编码"}, {{"D01"}, {"D02"}}, false);
         }},
        {"disabled menu entry", [](ScriptedUi& ui) { ui.ExpectContextMenu("close"); },
         [](ScriptedUi& ui) {
             // The entry's key matches the script; the false marks it disabled, and that is what
             // refuses it.
             ui.ContextMenu({{"close", "行关闭", false}});
         }},
    };
    for (const auto& c : cases) {
        // A new ui for each case, so that no failure or unused answer carries over into the next
        // one.
        ScriptedUi ui;
        c.expect(ui);
        EXPECT_THROW(c.prompt(ui), UnexpectedPrompt) << c.what;
        EXPECT_THROW(ui.VerifyDone(), UnexpectedPrompt) << c.what;
    }
}

TEST(ScriptedUiTest, SwallowedFailureAndLeftoverAnswersAreReported) {
    ScriptedUi ui;
    ui.ExpectMessage(kAskDelete, MsgAnswer::No);
    try {
        Ask(ui, "确认要全选吗?");  // code under test that catches everything
    } catch (...) {
    }
    // Added after the failed prompt, so nothing ever asks for it. The mismatched delete question
    // was used up by that prompt, which is why Leftover names this notice alone.
    ui.ExpectNotice("never shown");
    EXPECT_EQ(ui.Leftover(), (std::vector<std::string>{"MessageBox \"never shown\""}));
    // Caught by hand because the message itself is checked: one report has to name both the
    // swallowed prompt and the unused answer.
    try {
        ui.VerifyDone();
        FAIL() << "VerifyDone passed";
    } catch (const UnexpectedPrompt& e) {
        std::string report = e.what();
        EXPECT_NE(report.find("确认要全选吗?"), std::string::npos) << report;
        EXPECT_NE(report.find("never shown"), std::string::npos) << report;
    }
}

// A modal window that closes on "close" and counts the other actions it understands.
struct FakeModal : suite::ModalWindow {
    bool visible = true;
    std::vector<std::string> actions;
    std::string ModalCaption() const override { return "处理信息"; }
    bool ModalVisible() const override { return visible; }
    bool ModalAction(const std::string& action) override {
        // Both known actions are recorded, but "ok" leaves the window open. An unknown action
        // returns false before it is recorded.
        if (action == "close")
            visible = false;
        else if (action != "ok")
            return false;
        actions.push_back(action);
        return true;
    }
};

TEST(ScriptedUiTest, ModalWindowMustBeClosedByItsScript) {
    ScriptedUi ui;
    FakeModal closed, leftOpen;
    ui.ExpectModal("处理信息", [](suite::ModalWindow& w) { w.ModalAction("close"); });
    // The window accepts "ok" and stays visible, so RunModal throws although the script ran
    // without an error.
    ui.ExpectModal("处理信息", [](suite::ModalWindow& w) { w.ModalAction("ok"); });
    EXPECT_NO_THROW(ui.RunModal(closed));
    EXPECT_THROW(ui.RunModal(leftOpen), UnexpectedPrompt);
}

// ---- console ----------------------------------------------------------------------------

struct ConsoleFixture {
    explicit ConsoleFixture(std::vector<std::string> lines) : in(std::move(lines)), ui(in, out) {}
    // in and out must stand before ui: members are built in the order they are declared, and the
    // constructor hands both to ui.
    ScriptLineSource in;
    std::ostringstream out;
    ConsoleUi ui;
};

TEST(ConsoleUiTest, NoticesArePrintedAndNeedNoAnswer) {
    ConsoleFixture c({});
    EXPECT_EQ(Ask(c.ui, "单据保存完成!", MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(Ask(c.ui, "无标题", MsgButtons::Ok, ""), MsgAnswer::Ok);
    // The title and a colon go before the text; an empty title leaves out the colon too.
    EXPECT_EQ(c.out.str(), "提示: 单据保存完成!\n无标题\n");
}

TEST(ConsoleUiTest, QuestionsTakeTheNextScriptLine) {
    // The comment and the blank line are skipped, which leaves three lines for the first three
    // questions. The word "answer" may be left out, as in the last one.
    ConsoleFixture c({"# a comment", "", "answer yes", "answer cancel", "no"});
    EXPECT_EQ(Ask(c.ui, kAskDelete), MsgAnswer::Yes);
    EXPECT_EQ(Ask(c.ui, "是否保存对当前单据的编辑？", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    EXPECT_EQ(Ask(c.ui, kAskDelete), MsgAnswer::No);
    EXPECT_THROW(Ask(c.ui, kAskDelete), NoAnswer);  // the script ended with a question open
}

TEST(ConsoleUiTest, ScriptLineThatDoesNotAnswerFails) {
    // The first line is no answer at all; the other two are answers that a yes/no box has no
    // button for.
    for (const char* line : {"press save", "answer ok", "answer cancel"}) {
        ConsoleFixture c({line});
        EXPECT_THROW(Ask(c.ui, kAskDelete), UnexpectedPrompt) << line;
    }
}

TEST(ConsoleUiTest, TerminalAsksAgainAfterALineItCannotUse) {
    // "maybe" is refused with the answers the box accepts, and the same question then takes the
    // next line.
    std::istringstream terminal("maybe\nanswer no\n");
    suite::StreamLineSource in(terminal, true);
    std::ostringstream out;
    ConsoleUi ui(in, out);
    EXPECT_EQ(Ask(ui, kAskDelete), MsgAnswer::No);
    EXPECT_NE(out.str().find("? “maybe”不能回答这里的问题: answer yes 或 answer no"), std::string::npos) << out.str();
}

TEST(ConsoleUiTest, FilterDialogReadsItemValuesUntilOkOrCancel) {
    std::vector<suite::FilterDialogItem> items = {
        {"部门编码", "部门编码", suite::FilterItemKind::CodeList, {}, true, {{"D01", "一部"}, {"D02", "二部"}}},
        {"单据日期", "单据日期", suite::FilterItemKind::Date, {}, false, {}},
        {"名称", "名称", suite::FilterItemKind::Text, {"old"}, false, {}},
    };
    // Each filter line before "filter ok" becomes one change, in order, and the two for 名称 are not
    // merged. How a value is read depends on the item's kind: a code list splits at commas and
    // trims the blanks, a date range without an end gives an empty second value, and a text keeps
    // "a, b" whole. A line without a value is still a change, with no values.
    ConsoleFixture c({"filter 部门编码 D01, D02", "filter 单据日期 2024-01-01..", "filter 名称 a, b", "filter 名称",
                      "filter ok", "filter cancel"});
    auto answer = c.ui.FilterDialog("ST[__]Tavrel单列表", items);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->changes.size(), 4u);
    EXPECT_EQ(answer->changes[0].values, (std::vector<std::string>{"D01", "D02"}));
    EXPECT_EQ(answer->changes[1].values, (std::vector<std::string>{"2024-01-01", ""}));
    EXPECT_EQ(answer->changes[2].values, (std::vector<std::string>{"a, b"}));
    EXPECT_TRUE(answer->changes[3].values.empty());
    // The second dialog reads only "filter cancel" and returns nothing, which differs from an
    // answer without changes.
    EXPECT_FALSE(c.ui.FilterDialog("ST[__]Tavrel单列表", items));

    ConsoleFixture refused({"filter 部门编码 D09"});  // not offered
    EXPECT_THROW(refused.ui.FilterDialog("ST[__]Tavrel单列表", items), UnexpectedPrompt);
}

TEST(ConsoleUiTest, PicksAreNumberedFromOne) {
    std::vector<std::vector<std::string>> rows = {{"D01", "一部"}, {"D02", "二部"}, {"D03", "三部"}};
    ConsoleFixture c({"pick 3,1", "pick cancel", "pick 2"});
    // Picks typed from one come back as indices from zero, in the order typed and not sorted:
    // "3,1" gives 2, 0.
    EXPECT_EQ(c.ui.ChooseRows("部门", {"编码", "名称"}, rows, true), (std::vector<size_t>{2, 0}));
    EXPECT_FALSE(c.ui.ChooseRows("部门", {"编码", "名称"}, rows, true));
    EXPECT_EQ(c.ui.ChooseRows("部门", {"编码", "名称"}, rows, false), (std::vector<size_t>{1}));
    EXPECT_NE(c.out.str().find("3: D03 | 三部"), std::string::npos) << c.out.str();

    // With three rows, 0 and 4 lie just outside the range, "1,1" repeats a row and "x" is no
    // number. "1,2" would be valid for several rows, so the condition below asks for a single
    // choice with that line alone.
    for (const char* bad : {"pick 0", "pick 4", "pick 1,1", "pick x", "pick 1,2"}) {
        ConsoleFixture f({bad});
        EXPECT_THROW(f.ui.ChooseRows("部门", {"编码"}, rows, std::string(bad) != "pick 1,2"), UnexpectedPrompt) << bad;
    }
}

TEST(ConsoleUiTest, ColumnsFindMenuAndFile) {
    suite::ColumnLayout layout{"7201", {}};
    for (auto [field, caption] : {std::pair{"ccode", "单据号"}, std::pair{"ddate", "日期"}}) {
        suite::LayoutColumn c;
        c.field = field;
        c.caption = caption;
        layout.columns.push_back(c);
    }
    // One script feeds five prompts: the column dialog takes lines up to "column ok", the find and
    // the menu one each, and the two file prompts the last two.
    ConsoleFixture c({"column ddate hide", "column ccode width 80", "column ccode order 2", "column ok",
                      "find 单据号 0001", "menu close", "file /tmp/a.xlsx", "file cancel"});
    auto edited = c.ui.ColumnDialog("7201", layout);
    ASSERT_TRUE(edited);
    // The edits are in the returned layout. An order of 2 sets the field but does not move the
    // column, so ccode is still at index 0.
    EXPECT_FALSE(edited->columns[1].shown);
    EXPECT_EQ(edited->columns[0].width, 80);
    EXPECT_EQ(edited->columns[0].order, 2);

    auto found = c.ui.FindRow({"单据号", "日期"});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->column, "单据号");
    EXPECT_EQ(found->text, "0001");

    EXPECT_EQ(c.ui.ContextMenu({{"date", "批改需求日期", true}, {"close", "行关闭", true}}), "close");
    EXPECT_EQ(c.ui.OpenFile("导入", "*.xlsx"), "/tmp/a.xlsx");
    EXPECT_FALSE(c.ui.OpenFile("导入", "*.xlsx"));
}

// The locate dialog takes a column as offered (a key or a caption), a key in any letter case; a
// name it does not offer is asked again at a terminal.
TEST(ConsoleUiTest, LocateTakesCaptionOrKey) {
    const std::vector<std::string> columns = {"ccode", "单据编号", "cinvname", "存货名称"};
    // The result is spelled as the list offers it: CInvName comes back as cinvname, while a
    // caption stays a caption and is not turned into its key.
    for (auto [line, key] : {std::pair{"find 存货名称 圆钢", "存货名称"}, std::pair{"find CInvName 圆钢", "cinvname"},
                             std::pair{"find ccode 圆钢", "ccode"}}) {
        ConsoleFixture c({line});
        auto found = c.ui.FindRow(columns);
        ASSERT_TRUE(found) << line;
        EXPECT_EQ(found->column, key) << line;
        EXPECT_EQ(found->text, "圆钢") << line;
    }
    // 名称 is only the end of 存货名称, and part of a name does not match. Were it taken, FindRow would
    // return a row to find instead of reaching the cancel.
    std::istringstream typed("find 名称 圆钢\nfind cancel\n");
    std::ostringstream out;
    suite::StreamLineSource terminal(typed, true);
    ConsoleUi ui(terminal, out);
    EXPECT_FALSE(ui.FindRow(columns));
}

TEST(ConsoleUiTest, ModalWindowTakesLinesUntilItCloses) {
    FakeModal window;
    // Lines go to ModalAction one by one until the window is no longer visible; "close" ends that,
    // so the third line is not read.
    ConsoleFixture c({"ok", "close", "answer yes"});
    c.ui.RunModal(window);
    EXPECT_EQ(window.actions, (std::vector<std::string>{"ok", "close"}));
    EXPECT_EQ(c.in.Remaining(), 1u);  // the line after the window is left for the next prompt

    FakeModal stuck;
    // Here the script runs out while the window is still open; below, the window itself refuses
    // the action.
    ConsoleFixture ended({"ok"});
    EXPECT_THROW(ended.ui.RunModal(stuck), NoAnswer);
    FakeModal confused;
    ConsoleFixture wrong({"dance"});
    EXPECT_THROW(wrong.ui.RunModal(confused), UnexpectedPrompt);
}

// In every dialog `help` (or F1) shows the text of the dialog's kind and `show` shows the dialog
// again; a line the dialog cannot take is refused with what it takes, in words a person reads.
TEST(ConsoleUiTest, DialogsShowTheirHelpAndThemselvesAgain) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "plenmor_dialog_help";
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the texts are on disk
    // before a dialog reads them.
    for (const char* kind : {"过滤条件", "处理信息", "提问"}) std::ofstream(folder / (std::string(kind) + ".txt")) << kind << "的说明\n";

    // The item is offered as cdepcode and 部门编码, so 部门 is refused and ends the dialog with an
    // exception; the cancel after it would have ended it without one.
    ConsoleFixture c({"help", "show", "key F1", "filter 部门 D01", "filter cancel"});
    c.ui.SetHelpFolder(folder.string());
    std::vector<suite::FilterDialogItem> items = {
        {"cdepcode", "部门编码", suite::FilterItemKind::CodeList, {}, true, {{"D01", "一部"}}}};
    EXPECT_THROW(c.ui.FilterDialog("ST[__]需求均衡列表", items), UnexpectedPrompt);
    const std::string shown = c.out.str();
    EXPECT_NE(shown.find("帮助: 过滤条件\n过滤条件的说明"), std::string::npos) << shown;
    // Shown twice: when it opened and at `show`.
    const size_t first = shown.find("过滤条件: 需求均衡列表");
    ASSERT_NE(first, std::string::npos) << shown;
    // The search starts one past the first heading, so it can only find a second. The heading
    // shows the list's name without the "ST[__]" of the filter key.
    EXPECT_NE(shown.find("过滤条件: 需求均衡列表", first + 1), std::string::npos) << shown;
    EXPECT_NE(shown.find("可选: D01 一部"), std::string::npos) << shown;
    for (const char* english : {"filter ST[", "offered:", "does not answer"})
        EXPECT_EQ(shown.find(english), std::string::npos) << english << "\n" << shown;

    ConsoleFixture modal({"help", "press help", "show", "close"});
    modal.ui.SetHelpFolder(folder.string());
    FakeModal window;
    modal.ui.RunModal(window);
    EXPECT_NE(modal.out.str().find("帮助: 处理信息\n处理信息的说明"), std::string::npos) << modal.out.str();
    // The console answers the help and show lines itself. Had one reached FakeModal, it would have
    // returned false and the run would have thrown.
    EXPECT_TRUE(window.actions == std::vector<std::string>{"close"});

    ConsoleFixture question({"key F1", "answer no"});
    question.ui.SetHelpFolder(folder.string());
    // Help does not use up the question, which is answered by the line after it.
    EXPECT_EQ(Ask(question.ui, kAskDelete), MsgAnswer::No);
    EXPECT_NE(question.out.str().find("帮助: 提问"), std::string::npos) << question.out.str();

    // A dialog kind without a text says so and where the text would stand.
    ConsoleFixture none({"help", "find cancel"});
    // The folder holds texts for three other kinds and none for 定位, so the message names the file
    // looked for, and the dialog goes on to its next line.
    none.ui.SetHelpFolder(folder.string());
    EXPECT_FALSE(none.ui.FindRow({"单据号"}));
    EXPECT_NE(none.out.str().find("“定位”没有帮助文本 (help/定位.txt 不在)"), std::string::npos) << none.out.str();
    std::filesystem::remove_all(folder);
}

}  // namespace
