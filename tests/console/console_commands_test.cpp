// The console's command table against its dispatcher, and what a person is told when a command
// cannot be done: a sentence that says what was wrong and what to do, never a runtime text.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/console.h"
#include "app/demo_documents.h"
#include "db/account_setup.h"
#include "suite/controls/forms.h"
#include "support/temp_account.h"

namespace consoletest {
namespace {

// A day of the test account's own year (the year it is made in): a date of another year, other than
// the next, opens no console.
std::string DemoDay() { return std::to_string(db::CurrentYear()) + "-03-10"; }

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
    // The plans' make entry stands on the document option 7245 issues them by, whatever the state.
    {"MakeFromPlansOnTheDocumentThatDoesNotIssueThem", {"doc outbound"}, "press tlbMakeVouch",
     "按钮“tlbMakeVouch”现在不可用: 材料出库单不是Tavrel单的下游单据: 选项7245“Tavrel下游单据”为领料申请单, "
     "Tavrel单由领料申请单生单"},
    {"MakeFromPlansOnARequisitionWhenOutboundDocumentsIssueThem",
     {"menu KY12", "head 7245 1", "press ok", "doc requisition"}, "press tlbMakeVouch",
     "按钮“tlbMakeVouch”现在不可用: 领料申请单不是Tavrel单的下游单据: 选项7245“Tavrel下游单据”为材料出库单, "
     "Tavrel单由材料出库单生单 (在材料出库单上按 tlbMakeVouch)"},
    {"ShowInADialog", {"menu KY16"}, "show", "过滤条件: "},
    {"AWordThatAnswersNoQuestion", {}, "pick 1", "没有待回答的问题"},
    {"AnUnknownCommand", {}, "foo 1", "没有命令“foo”: help 列出全部命令"},
    {"AnUnknownButtonInADialogWindow", {"menu KY13", "press add"}, "press foo",
     "“press foo”未执行: 没有按钮“foo”。可按的按钮: save 保存"},
    {"AMistypedCaptionInACard", {"menu KY19", "press add"}, "head 仓库代码 01",
     "卡片没有项目“仓库代码”; 相近的项目: 仓库编码 cwhcode"},
    {"KeysInAList", {"menu KY13"}, "keys", "当前窗口没有可输入的项目: keys 只用于单据窗口、卡片和选项"},
};

const char* const kNeverShown[] = {"下标越界", "类型不匹配", "集合中", "does not answer", "Function", "an action of",
                                   "offered:", "find in:", "filter ST[", "columns 7"};

class Told : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), DemoDay(), err)) << err;
    }
    testsupport::TempAccount account{true};
};

// Runs the console on the lines of `in`, on the demo account of DemoDay(), printing into `out`.
void Print(const testsupport::TempAccount& account, suite::LineSource& in, std::ostream& out) {
    app::StationOptions options;
    options.folder = account.Folder().string();
    options.date = DemoDay();
    app::Console console(options, in, out);
    console.Run();
}

TEST_P(Told, ASentenceForEachCommandThatCannotBeDone) {
    const Case& c = GetParam();
    std::vector<std::string> lines = c.reach;
    lines.push_back(c.command);
    suite::ScriptLineSource in(lines);
    std::ostringstream out;
    Print(account, in, out);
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

// ---- the walk of every window ----------------------------------------------------------------

// Lines typed at a terminal: the console goes on after a refusal. Each line is written into the
// output as the console takes it, so that what follows is what it answered.
class TypedLines : public suite::LineSource {
public:
    TypedLines(std::vector<std::string> lines, std::ostringstream& out) : lines_(std::move(lines)), out_(out) {}
    std::optional<std::string> NextLine() override {
        if (next_ == lines_.size()) return std::nullopt;
        out_ << "\n> " << lines_[next_] << "\n";
        return lines_[next_++];
    }
    bool Interactive() const override { return true; }

private:
    std::vector<std::string> lines_;
    std::ostringstream& out_;
    size_t next_ = 0;
};

std::string Typed(const testsupport::TempAccount& account, const std::vector<std::string>& lines) {
    std::ostringstream out;
    TypedLines in(lines, out);
    Print(account, in, out);
    return out.str();
}

// The items `keys` lists, as lines that type each once: "head KEY VALUE" for a header item (and
// for a card's or the options' boxes), "cell N KEY VALUE" for a cell of line N.
std::vector<std::string> TypingEveryItem(const std::string& keys, const std::function<std::string(const std::string&)>& value) {
    std::vector<std::string> typing;
    std::string part = "head";
    std::istringstream rows(keys);
    static const std::regex cells(R"re(\S+(?: \S+)*)re");
    static const std::regex linePart(R"re(^表体 \(第 (\d+) 行\))re");
    for (std::string row; std::getline(rows, row);) {
        std::vector<std::string> cell;
        for (std::sregex_iterator it(row.begin(), row.end(), cells), end; it != end; ++it) cell.push_back(it->str());
        if (cell.empty()) continue;
        if (row[0] != ' ') {  // a part's title: 表头, 表体 (第 N 行), or a card's caption
            std::smatch line;
            part = std::regex_search(row, line, linePart) ? "cell " + line[1].str() : "head";
            continue;
        }
        // caption (none for an item without one), key, shown (是/否), typeable (是, 否: why)
        for (size_t i = 1; i < cell.size(); ++i) {
            if (cell[i] != "是" && cell[i] != "否") continue;
            typing.push_back(part + " " + cell[i - 1] + " " + value(cell[i - 1]));
            break;
        }
    }
    return typing;
}

// A value a person would type into the item of that key: the demo company's codes, a business
// date other than today, a quantity, a short text.
std::string ValueOf(const std::string& key) {
    std::string k = key;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<const char*, const char*> codes[] = {
        {"cinvcode", "0101003"},  {"cdepcode", "0102"},    {"cwhcode", "01"},       {"cpersoncode", "002"},
        {"crdcode", "01"},        {"cptcode", "01"},       {"cvencode", "01"},      {"cinvccode", "0101"},
        {"cfxcode", "01"},        {"cpersoncodeexec", "004"}, {"cdepcodeexec", "03"}, {"cbustype", "普通采购"}};
    for (const auto& [column, code] : codes)
        if (k == column) return code;
    if (k.size() > 1 && k[0] == 'd' && k.find("date") != std::string::npos) return "2026-03-20";
    if (!k.empty() && (k[0] == 'i' || k[0] == 'f')) return "12";
    return "走查 7";
}

struct Window {
    const char* name;
    std::vector<std::string> reach;
};
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

const Window kWindows[] = {
    {"PlanVoucherAdded", {"menu KY15", "press add"}},
    {"PlanVoucherEdited", {"menu KY15 1", "press edit"}},
    {"QuotaVoucher", {"menu KY33", "press add"}},
    {"RequirementTypeCard", {"menu KY13", "press add"}},
    {"IndicatorCard", {"menu KY31", "press add"}},
    {"IndicatorClassCard", {"menu KY32", "press add"}},
    {"WarehouseDepartmentCard", {"menu KY19", "press add"}},
    {"Options", {"menu KY12", "key F9"}},
    {"MaterialRequisition", {"doc requisition", "press tlbAdd"}},
    {"MaterialOutbound", {"doc outbound", "press tlbAdd"}},
    {"PurchaseReceipt", {"doc receipt", "press tlbAdd"}},
    {"PurchaseRequisition", {"doc purchase", "press tlbAdd"}},
    {"StoredMaterialRequisition", {"doc requisition 0000000001", "press tlbModify"}},
    {"StoredPurchaseRequisition", {"doc purchase 0000000001", "press tlbModify"}},
};

// Runtime texts, and console words of another language, that never reach a person.
const char* const kEnglishWords[] = {"error", "Error", "failed", "not found", "invalid", "Invalid", "unknown",
                                     "Unknown", "cannot", "no such", "xception", "Subscript", "mismatch",
                                     "std::", "terminate", "what()", "nullptr", "collection"};

class Walk : public ::testing::TestWithParam<Window> {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), DemoDay(), err)) << err;
    }
    testsupport::TempAccount account{true};
};

TEST_P(Walk, EveryItemTypedOnceIsTakenOrRefusedInASentence) {
    const Window& w = GetParam();
    std::vector<std::string> lines = w.reach;
    lines.push_back("keys");
    const std::string listed = Typed(account, lines);
    const size_t at = listed.find("\n> keys\n");
    ASSERT_NE(at, std::string::npos) << listed;
    const std::vector<std::string> typing = TypingEveryItem(listed.substr(at + 8), ValueOf);
    ASSERT_GE(typing.size(), 2u) << listed;

    lines = w.reach;
    lines.insert(lines.end(), typing.begin(), typing.end());
    lines.push_back("press foo");
    const std::string all = Typed(account, lines);
    for (const std::string& line : typing) EXPECT_NE(all.find("\n> " + line + "\n"), std::string::npos) << line;
    for (const char* word : kNeverShown) EXPECT_EQ(all.find(word), std::string::npos) << word << "\n" << all;
    for (const char* word : kEnglishWords) EXPECT_EQ(all.find(word), std::string::npos) << word << "\n" << all;
    const std::string pressed = all.substr(all.rfind("\n> press foo\n"));
    EXPECT_EQ(pressed.find("按钮不可用"), std::string::npos) << pressed;
    EXPECT_NE(pressed.find("没有按钮“foo”"), std::string::npos) << pressed;
}

INSTANTIATE_TEST_SUITE_P(Windows, Walk, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace consoletest
