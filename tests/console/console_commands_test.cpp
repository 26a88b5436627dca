// The console's command table against its dispatcher, and what a person is told when a command
// cannot be done: a sentence that says what was wrong and what to do, never a runtime text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/console.h"
#include "app/demo_documents.h"
#include "suite/controls/forms.h"
#include "support/temp_account.h"

namespace consoletest {
namespace {

std::string Usage(const app::Console::Command& c) { return std::string(c.verb) + (*c.sub ? " " + std::string(c.sub) : ""); }

TEST(ConsoleCommands, EveryRowIsDispatchedToItselfAndPrintedByHelp) {
    const std::string help = app::Console::CommandsText();
    for (const app::Console::Command& c : app::Console::Commands()) {
        const app::Console::Command* found = app::Console::FindCommand(suite::FormAction::Parse(Usage(c) + " 1"));
        ASSERT_NE(found, nullptr) << Usage(c);
        EXPECT_EQ(found->run, c.run) << Usage(c);
        if (*c.sub) {
            EXPECT_EQ(found, &c) << Usage(c);
        }
        EXPECT_NE(help.find("  " + Usage(c)), std::string::npos) << Usage(c);
    }
}

TEST(ConsoleCommands, AVerbNotInTheTableIsNoCommand) {
    for (const char* line : {"foo", "Press save", "open-tab 1", ""})
        EXPECT_EQ(app::Console::FindCommand(suite::FormAction::Parse(line)), nullptr) << line;
}

// Every verb a window or dialog of the program takes ("a.verb == \"box\"") reaches it through the
// table: help lists all that the console accepts.
TEST(ConsoleCommands, EveryVerbAWindowTakesIsInTheTable) {
    const std::regex taken(R"re(\b(?:a|action)\.verb\s*==\s*"([a-z][a-z-]*)")re");
    const std::regex localVerb(R"re(\bverb\s*==\s*"([a-z][a-z-]*)")re");
    std::set<std::string> verbs;
    for (const char* folder : {"src", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(PLENMOR_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (const std::regex* pattern : {&taken, &localVerb})
                for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it)
                    verbs.insert((*it)[1]);
        }
    }
    ASSERT_GT(verbs.size(), 20u);
    for (const std::string& verb : verbs)
        EXPECT_NE(app::Console::FindCommand(suite::FormAction::Parse(verb + " 1")), nullptr) << verb;
}

// ---- what a person is told -------------------------------------------------------------------

struct Case {
    const char* name;
    std::vector<std::string> reach;  // lines that bring the window to the command
    std::string command;
    std::string told;  // what the output after the command holds; "" for anything but silence
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The demo plans of 装配车间: 1 saved, 4 verified and balanced, 5 closed.
const Case kCases[] = {
    {"CellBeyondTheLines", {"menu KY15 1", "press edit"}, "cell 40 数量 3", "表体没有第 40 行: 单据有"},
    {"WrongHeaderCaption", {"menu KY15", "press add"}, "head 部门代码 0102", "表头没有项目“部门代码”"},
    {"ButtonThatDoesNotExist", {"menu KY15 1"}, "press foo", "没有按钮“foo”。可按的按钮: "},
    {"ButtonInAnotherLetterCase", {"menu KY15 1"}, "press EDIT", "[Tavrel单] 修改"},
    {"SaveWhileBrowsing", {"menu KY15 1"}, "press Save", "按钮“保存 save”现在不可用: 计划没有在编辑"},
    {"SubmitBeforeTheFlowIsReleased", {"menu KY15 1"}, "press submit", "审批流未发布"},
    {"CloseAClosedPlan", {"menu KY15 5"}, "press close", "单据已关闭"},
    {"CtrlZ", {"menu KY15 1"}, "key Ctrl+Z", "按键 Ctrl+Z 在窗口“Tavrel单”没有功能"},
    {"AltQ", {"menu KY15 1"}, "key Alt+Q", "没有功能"},
    {"F12", {"menu KY15 1"}, "key F12", "没有功能"},
    {"CtrlSWhileEditing", {"menu KY15 1", "press edit"}, "key Ctrl+S", "没有功能"},
    {"CtrlPWhileEditing", {"menu KY15 1", "press edit"}, "key Ctrl+P", "计划正在增加或修改: 先保存"},
    {"DelWhileEditing", {"menu KY15 1", "press edit"}, "key Del", "按键 Del (删除) 只在浏览已保存的单据时可用"},
    {"CtrlShiftP", {"menu KY15 1"}, "key Ctrl+Shift+P", "按键 Ctrl+Shift+P 在窗口“Tavrel单”没有功能"},
    {"CtrlUOnAClosedPlan", {"menu KY15 5"}, "key Ctrl+U", "现在不可用: 计划已审核"},
    {"RefreshOfAnUnchangedPlan", {"menu KY15 1"}, "press refresh", ""},
    {"EditInTheBalance", {"menu KY17", "filter ok"}, "press edit", ""},
    {"SaveOfAStockDocumentNotBeingEdited", {"doc requisition"}, "press tlbSave", "单据没有在编辑"},
    {"VerifyOfAStockDocumentNotStored", {"doc requisition"}, "press tlbVerify", "还没有打开或保存的单据"},
    {"HotKeyInAStockDocument", {"doc requisition"}, "key F5", "领料申请单没有热键"},
    {"ShowInADialog", {"menu KY16"}, "show", "过滤条件: "},
    {"AWordThatAnswersNoQuestion", {}, "pick 1", "没有待回答的问题"},
    {"AnUnknownCommand", {}, "foo 1", "没有命令“foo”: help 列出全部命令"},
    {"AnUnknownButtonInADialogWindow", {"menu KY13", "press add"}, "press foo",
     "“press foo”未执行: 没有按钮“foo”。可按的按钮: save 保存"},
};

const char* const kNeverShown[] = {"下标越界", "类型不匹配", "集合中", "does not answer", "Function", "an action of",
                                   "offered:", "find in:", "filter ST[", "columns 7"};

class Told : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), "2026-03-10", err)) << err;
    }
    testsupport::TempAccount account{true};
};

TEST_P(Told, ASentenceForEachCommandThatCannotBeDone) {
    const Case& c = GetParam();
    std::vector<std::string> lines = c.reach;
    lines.push_back(c.command);
    suite::ScriptLineSource in(lines);
    std::ostringstream out;
    {
        app::StationOptions options;
        options.folder = account.Folder().string();
        options.date = "2026-03-10";
        app::Console console(options, in, out);
        console.Run();
    }
    const std::string all = out.str();
    const size_t at = all.find("> " + c.command + "\n");
    ASSERT_NE(at, std::string::npos) << all;
    const std::string after = all.substr(at + c.command.size() + 3);
    EXPECT_FALSE(after.empty()) << "nothing said after " << c.command << "\n" << all;
    EXPECT_NE(after.find(c.told), std::string::npos) << after;
    for (const char* word : kNeverShown) EXPECT_EQ(all.find(word), std::string::npos) << word << "\n" << all;
    if (c.command == "press foo") {
        EXPECT_EQ(after.find("按钮不可用"), std::string::npos) << after;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Told, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace consoletest
