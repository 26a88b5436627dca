// The one user-interaction service: every point where a person answers or chooses goes through
// `Ui`. Two implementations: `ScriptedUi` for tests (a queue of expected prompts with their
// answers) and `ConsoleUi` (prompts written to a stream, answers read from a line source: the
// terminal or a script).
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "suite/console/column_layout.h"
#include "suite/base/session.h"

namespace suite {

// ---- requests and answers -----------------------------------------------------------------

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

std::string ToString(MsgAnswer answer);  // "ok", "yes", "no", "cancel"
bool Allows(MsgButtons buttons, MsgAnswer answer);

enum class FilterItemKind { CodeList, Range, Text, Date };

struct FilterOffer {
    std::string value;  // code
    std::string text;   // its name
};

// One item of a filter dialog as the person sees it.
//   CodeList: values are the chosen codes; Range and Date: {from, to}, either may be empty;
//   Text: one text.
struct FilterDialogItem {
    std::string key;
    std::string caption;
    FilterItemKind kind = FilterItemKind::Text;
    std::vector<std::string> values;
    bool limited = false;  // only `offered` values may be chosen
    std::vector<FilterOffer> offered;
};

// Whether a code may be chosen for the item: anything when it is not limited, else one of the
// offered codes (compared as codes are, without regard to ASCII case).
bool Offers(const FilterDialogItem& item, const std::string& value);

struct FilterValueChange {
    std::string itemKey;
    std::vector<std::string> values;  // empty: the item is cleared
};

// The values the person set, in the order set, on confirming.
struct FilterDialogAnswer {
    std::vector<FilterValueChange> changes;
};

struct FindAnswer {
    std::string column;
    std::string text;
};

struct MenuEntry {
    std::string key;
    std::string caption;
    bool enabled = true;
};

// A window run modally (dialogs, pickers, cards). The person drives it with the window's own
// actions, in the words the console uses for them, until it hides or unloads.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    virtual std::string ModalCaption() const = 0;
    virtual bool ModalVisible() const = 0;
    // One action of the person; false when the window does not understand it.
    virtual bool ModalAction(const std::string& action) = 0;
    // The window drawn as text for the console; empty when it has nothing to show.
    virtual std::string ModalScreen() const { return {}; }
    // Why the last action was refused, in the person's words; empty when nothing said why.
    virtual std::string ModalRefusal() const { return {}; }
    // What `keys` lists: the items the window takes by name; empty when it takes none.
    virtual std::string ModalItems() const { return {}; }
    // The kind of window its help text is kept under (help_text.h); the caption by default.
    virtual std::string HelpKind() const { return ModalCaption(); }
};

class Ui {
public:
    virtual ~Ui() = default;

    virtual MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // nullopt: cancelled.
    virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& filter) = 0;
    virtual std::optional<FilterDialogAnswer> FilterDialog(const std::string& filterKey,
                                                           const std::vector<FilterDialogItem>& items) = 0;
    virtual bool FilterSetup(const std::string& filterKey) = 0;
    // Chosen row indices (0-based, ascending order of choice), or nullopt when cancelled.
    virtual std::optional<std::vector<size_t>> ChooseRows(const std::string& title,
                                                          const std::vector<std::string>& columns,
                                                          const std::vector<std::vector<std::string>>& rows,
                                                          bool multiple) = 0;
    virtual std::optional<ColumnLayout> ColumnDialog(const std::string& key, const ColumnLayout& layout) = 0;
    virtual std::optional<FindAnswer> FindRow(const std::vector<std::string>& columns) = 0;
    // The key of the chosen (enabled) entry, or nullopt.
    virtual std::optional<std::string> ContextMenu(const std::vector<MenuEntry>& entries) = 0;
    // Returns when the window has hidden or unloaded.
    virtual void RunModal(ModalWindow& window) = 0;
    // A line of information that asks nothing (where a print went): shown, never answered.
    virtual void Notice(const std::string& text) { (void)text; }
};

// A prompt nobody expected, a prompt that does not match what was expected, or an answer that
// does not fit the prompt. Deliberately not a suite::Error, so the module's handlers of
// component failures do not take it for one.
class UnexpectedPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The console ran out of answers while a question was open.
class NoAnswer : public UnexpectedPrompt {
public:
    using UnexpectedPrompt::UnexpectedPrompt;
};

// ---- scripted ---------------------------------------------------------------------------

enum class PromptKind { Message, OpenFile, Filter, FilterSetup, ChooseRows, ColumnDialog, FindRow, ContextMenu, Modal };
std::string ToString(PromptKind kind);

// One prompt as it was put to the person, with the answer given ("" when it failed).
struct PromptRecord {
    PromptKind kind;
    std::string title;
    std::string text;  // message text, filter key, column-set key, menu entries...
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    std::string answer;
    std::vector<FilterDialogItem> filterItems;  // a filter dialog's items as offered
};

// Answers from a queue of expectations. A prompt with no expectation left, of another kind, or
// whose text, title or key differs, and an answer that does not fit the prompt, throw
// UnexpectedPrompt; the failure is also kept, so a test sees it even when the code under test
// swallowed the exception. OK-only message boxes must be expected like any other.
class ScriptedUi : public Ui {
public:
    explicit ScriptedUi(CallLog* log = nullptr) : log_(log) {}
    // The notices shown so far; they need no expectation.
    const std::vector<std::string>& Notices() const { return notices_; }

    // `title` nullopt: any title.
    ScriptedUi& ExpectMessage(const std::string& text, MsgAnswer answer,
                              std::optional<std::string> title = std::nullopt);
    ScriptedUi& ExpectNotice(const std::string& text, std::optional<std::string> title = std::nullopt) {
        return ExpectMessage(text, MsgAnswer::Ok, std::move(title));
    }
    ScriptedUi& ExpectOpenFile(std::optional<std::string> path);
    ScriptedUi& ExpectFilter(const std::string& filterKey, std::vector<FilterValueChange> changes);
    ScriptedUi& ExpectFilterCancel(const std::string& filterKey);
    ScriptedUi& ExpectFilterSetup(const std::string& filterKey, bool confirm);
    ScriptedUi& ExpectChooseRows(const std::string& title, std::optional<std::vector<size_t>> rows);
    // `edit` gets the layout shown and gives the confirmed one, or nullopt to cancel.
    ScriptedUi& ExpectColumnDialog(const std::string& key,
                                   std::function<std::optional<ColumnLayout>(ColumnLayout)> edit);
    ScriptedUi& ExpectFindRow(std::optional<FindAnswer> answer);
    ScriptedUi& ExpectContextMenu(std::optional<std::string> entryKey);
    // `drive` works the window (it may trigger further expected prompts); the window must be
    // closed when it returns.
    ScriptedUi& ExpectModal(const std::string& caption, std::function<void(ModalWindow&)> drive);

    MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> OpenFile(const std::string& title, const std::string& filter) override;
    std::optional<FilterDialogAnswer> FilterDialog(const std::string& filterKey,
                                                   const std::vector<FilterDialogItem>& items) override;
    bool FilterSetup(const std::string& filterKey) override;
    std::optional<std::vector<size_t>> ChooseRows(const std::string& title, const std::vector<std::string>& columns,
                                                  const std::vector<std::vector<std::string>>& rows,
                                                  bool multiple) override;
    std::optional<ColumnLayout> ColumnDialog(const std::string& key, const ColumnLayout& layout) override;
    std::optional<FindAnswer> FindRow(const std::vector<std::string>& columns) override;
    std::optional<std::string> ContextMenu(const std::vector<MenuEntry>& entries) override;
    void RunModal(ModalWindow& window) override;

    // Every prompt in order, expected or not.
    const std::vector<PromptRecord>& Transcript() const { return transcript_; }
    // The texts of every message box, in order.
    std::vector<std::string> Messages() const;
    const std::vector<std::string>& Failures() const { return failures_; }
    // Descriptions of the expectations nobody asked for.
    std::vector<std::string> Leftover() const;
    // Throws UnexpectedPrompt when a prompt failed or an expectation is left over.
    void VerifyDone() const;

private:
    struct Expectation {
        Expectation(PromptKind k, std::string t) : kind(k), text(std::move(t)) {}
        PromptKind kind;
        std::string text;                  // message text, filter or column-set key, caption, title
        std::optional<std::string> title;  // message boxes
        MsgAnswer answer = MsgAnswer::Ok;
        std::optional<std::string> path;
        std::optional<FilterDialogAnswer> filter;
        bool confirm = false;
        std::optional<std::vector<size_t>> rows;
        std::function<std::optional<ColumnLayout>(ColumnLayout)> editColumns;
        std::optional<FindAnswer> find;
        std::optional<std::string> entry;
        std::function<void(ModalWindow&)> drive;
        std::string Describe() const;
    };

    Expectation Take(PromptRecord record);
    [[noreturn]] void Fail(const std::string& what);
    void Answered(const std::string& answer);

    std::vector<std::string> notices_;
    CallLog* log_;
    std::deque<Expectation> queue_;
    std::vector<PromptRecord> transcript_;
    std::vector<std::string> failures_;
};

// ---- console ----------------------------------------------------------------------------

// Where the console's answers come from: the terminal or the lines of a script. The console
// portal reads its commands from the same source, so answers follow the command that asked.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::optional<std::string> NextLine() = 0;  // nullopt: no more input
    // A person at a terminal may retry a line the prompt does not understand; a script fails.
    virtual bool Interactive() const = 0;
    // The folder of the script the lines come from; empty at a terminal.
    virtual std::string Folder() const { return {}; }
};

// A line read at the console, checked before anything reads it. Bytes that are no text, control
// and directional characters refuse the whole line (`refusal`, "输入行: 含有控制字符"); a tab separates
// words as a blank does, so it becomes one, and `notice` says so, for a value typed with a tab
// would otherwise arrive with a blank in its place without a word.
struct ConsoleLine {
    std::string text;
    std::string refusal;
    std::string notice;
};
ConsoleLine CheckConsoleLine(std::string line);

class StreamLineSource : public LineSource {
public:
    StreamLineSource(std::istream& in, bool interactive) : in_(in), interactive_(interactive) {}
    std::optional<std::string> NextLine() override;
    bool Interactive() const override { return interactive_; }

private:
    std::istream& in_;
    bool interactive_;
};

class ScriptLineSource : public LineSource {
public:
    explicit ScriptLineSource(std::vector<std::string> lines, std::string folder = {})
        : lines_(std::move(lines)), folder_(std::move(folder)) {}
    std::optional<std::string> NextLine() override;
    bool Interactive() const override { return false; }
    std::string Folder() const override { return folder_; }
    size_t Remaining() const { return lines_.size() - next_; }

private:
    std::vector<std::string> lines_;
    std::string folder_;
    size_t next_ = 0;
};

// Prompts on `out`, answers from `in`. Lines it understands:
//   answer yes|no|cancel|ok                      message boxes (OK-only boxes are printed as
//                                                "title: text" and need no answer)
//   file PATH | file cancel                      file choice
//   filter ITEM VALUE | filter ok | filter cancel filter dialog and filter set-up; VALUE of a code
//                                                list "A,B", of a range or date "FROM..TO", empty
//                                                clears the item
//   pick N[,N...] | pick cancel                  rows, numbered from 1 as printed
//   column FIELD show|hide|width N|order N | column ok | column cancel
//   find COLUMN TEXT | find cancel
//   menu KEY | menu none
// A modal window takes every line as one of its own actions until it closes. Blank lines and
// lines starting with '#' are skipped.
class ConsoleUi : public Ui {
public:
    ConsoleUi(LineSource& in, std::ostream& out, CallLog* log = nullptr) : in_(in), out_(out), log_(log) {}
    // Where the dialogs' help texts stand: F1 (`key F1`, or `help`) in a dialog shows its text,
    // and `show` shows the dialog again.
    void SetHelpFolder(std::string folder) { helpFolder_ = std::move(folder); }
    // Whether a dialog was closed by `quit`, which the console then carries out; asked once.
    bool TakeQuit() { return std::exchange(quitAsked_, false); }

    MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> OpenFile(const std::string& title, const std::string& filter) override;
    std::optional<FilterDialogAnswer> FilterDialog(const std::string& filterKey,
                                                   const std::vector<FilterDialogItem>& items) override;
    bool FilterSetup(const std::string& filterKey) override;
    std::optional<std::vector<size_t>> ChooseRows(const std::string& title, const std::vector<std::string>& columns,
                                                  const std::vector<std::vector<std::string>>& rows,
                                                  bool multiple) override;
    std::optional<ColumnLayout> ColumnDialog(const std::string& key, const ColumnLayout& layout) override;
    std::optional<FindAnswer> FindRow(const std::vector<std::string>& columns) override;
    std::optional<std::string> ContextMenu(const std::vector<MenuEntry>& entries) override;
    void RunModal(ModalWindow& window) override;

private:
    // The next answer line (skipping blanks and comments); throws NoAnswer when input ended.
    std::string Next(const std::string& prompt);
    // A line the prompt cannot use: a terminal asks again, a script fails. `answer` false: the
    // line was an action a dialog window refused, told as the window's reason.
    void Reject(const std::string& line, const std::string& hint, bool answer = true);
    // F1 in a dialog: true when the line asked for help and the dialog's text (its kind's) was
    // shown, or asked to see the dialog again (`show`) and `draw` showed it.
    bool ShowDialogHelp(const std::string& line, const std::string& kind, const std::function<void()>& draw);

    LineSource& in_;
    std::ostream& out_;
    CallLog* log_;
    std::string helpFolder_;
    bool quitAsked_ = false;
};

}  // namespace suite
