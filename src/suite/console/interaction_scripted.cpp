/*
 * Plays back a prepared list of answers in place of a person at the program's dialogs. The Expect
 * methods append to one first-in, first-out queue, and each prompt method takes the front entry
 * through Take, checks it against what was asked, notes the reply through Answered and returns it.
 * All kinds of prompt share that queue, so a script must list them in the exact order they appear.
 * A mismatch goes through Fail, which both stores and throws it; VerifyDone, called at the end,
 * reports stored failures and entries still queued.
 */
#include <algorithm>
#include <set>

#include "suite/console/interaction.h"

namespace suite {
namespace {

std::string JoinIndices(const std::vector<size_t>& rows) {
    std::string s;
    for (size_t i = 0; i < rows.size(); ++i) s += (i ? "," : "") + std::to_string(rows[i]);
    return s;
}

std::string Join(const std::vector<std::string>& values, const char* sep) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) s += (i ? sep : "") + values[i];
    return s;
}

}  // namespace

// The title is shown only if the script demands one, so the wording tells a reader whether the
// title was part of the expectation.
std::string ScriptedUi::Expectation::Describe() const {
    std::string s = ToString(kind) + " \"" + text + "\"";
    if (title) s += " title \"" + *title + "\"";
    return s;
}

// ---- expectations -----------------------------------------------------------------------

ScriptedUi& ScriptedUi::ExpectMessage(const std::string& text, MsgAnswer answer, std::optional<std::string> title) {
    Expectation e{PromptKind::Message, text};
    // Without a title the field stays unset, and MessageBox then accepts whatever title the
    // program shows.
    e.title = std::move(title);
    e.answer = answer;
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectOpenFile(std::optional<std::string> path) {
    // The text stays empty because OpenFile compares neither title nor filter; an unset path plays
    // a cancelled dialog.
    Expectation e{PromptKind::OpenFile, {}};
    e.path = std::move(path);
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectFilter(const std::string& filterKey, std::vector<FilterValueChange> changes) {
    Expectation e{PromptKind::Filter, filterKey};
    // Setting the answer means OK, even with an empty change list. ExpectFilterCancel leaves it
    // unset, and FilterDialog turns that into a cancel.
    e.filter = FilterDialogAnswer{std::move(changes)};
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectFilterCancel(const std::string& filterKey) {
    queue_.push_back(Expectation{PromptKind::Filter, filterKey});
    return *this;
}

ScriptedUi& ScriptedUi::ExpectFilterSetup(const std::string& filterKey, bool confirm) {
    Expectation e{PromptKind::FilterSetup, filterKey};
    e.confirm = confirm;
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectChooseRows(const std::string& title, std::optional<std::vector<size_t>> rows) {
    Expectation e{PromptKind::ChooseRows, title};
    // Unset rows mean cancel, while an empty list means the dialog was confirmed with nothing
    // picked; ChooseRows hands the caller that difference.
    e.rows = std::move(rows);
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectColumnDialog(const std::string& key,
                                           std::function<std::optional<ColumnLayout>(ColumnLayout)> edit) {
    Expectation e{PromptKind::ColumnDialog, key};
    // The function runs later, when the dialog is asked for, so whatever it captures by reference
    // must live until then. The same holds for the drive function of ExpectModal.
    e.editColumns = std::move(edit);
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectFindRow(std::optional<FindAnswer> answer) {
    Expectation e{PromptKind::FindRow, {}};
    e.find = std::move(answer);
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectContextMenu(std::optional<std::string> entryKey) {
    Expectation e{PromptKind::ContextMenu, {}};
    e.entry = std::move(entryKey);
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedUi& ScriptedUi::ExpectModal(const std::string& caption, std::function<void(ModalWindow&)> drive) {
    Expectation e{PromptKind::Modal, caption};
    e.drive = std::move(drive);
    queue_.push_back(std::move(e));
    return *this;
}

// ---- matching -----------------------------------------------------------------------------

void ScriptedUi::Fail(const std::string& what) {
    // The text is stored before the throw, so a failure still reaches VerifyDone if the program
    // under script catches the exception on its way up.
    failures_.push_back(what);
    if (log_) log_->Append("Ui", "Unexpected", {what});
    throw UnexpectedPrompt(what);
}

// Records the prompt first, so even an unexpected one appears in the transcript, then removes the
// front entry. Only the kind is compared here; the callers check text, title and answer. The entry
// is already gone when a later check fails, so a following prompt meets the next entry.
ScriptedUi::Expectation ScriptedUi::Take(PromptRecord record) {
    transcript_.push_back(record);
    std::string asked = ToString(record.kind) + " \"" + record.text + "\"";
    if (!record.title.empty()) asked += " title \"" + record.title + "\"";
    if (queue_.empty()) Fail("unexpected prompt: " + asked);
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    if (e.kind != record.kind) Fail("expected " + e.Describe() + ", got " + asked);
    return e;
}

// Fills in the last transcript record, so it must run after Take and before another prompt can add
// a record of its own.
void ScriptedUi::Answered(const std::string& answer) {
    PromptRecord& r = transcript_.back();
    r.answer = answer;
    if (log_) log_->Append("Ui", ToString(r.kind), {r.title, r.text}, answer);
}

// ---- prompts ------------------------------------------------------------------------------

void ScriptedUi::Notice(const std::string& text) { notices_.push_back(text); }

MsgAnswer ScriptedUi::MessageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
    Expectation e = Take(PromptRecord{PromptKind::Message, title, text, icon, buttons, {}, {}});
    if (e.text != text) Fail("expected message \"" + e.text + "\", got \"" + text + "\"");
    if (e.title && *e.title != title)
        Fail("expected title \"" + *e.title + "\", got \"" + title + "\" for \"" + text + "\"");
    // A scripted answer must be one the shown buttons could give, otherwise the script would drive
    // the program down a path no user can reach.
    if (!Allows(buttons, e.answer))
        Fail("answer " + ToString(e.answer) + " does not fit the buttons of \"" + text + "\"");
    Answered(ToString(e.answer));
    return e.answer;
}

std::optional<std::string> ScriptedUi::OpenFile(const std::string& title, const std::string& filter) {
    Expectation e = Take(PromptRecord{PromptKind::OpenFile, title, filter, MsgIcon::None, MsgButtons::Ok, {}, {}});
    // The transcript shows the word cancel for an unset path, but the caller receives the unset
    // value itself.
    Answered(e.path.value_or("cancel"));
    return e.path;
}

std::optional<FilterDialogAnswer> ScriptedUi::FilterDialog(const std::string& filterKey,
                                                           const std::vector<FilterDialogItem>& items) {
    Expectation e = Take(PromptRecord{PromptKind::Filter, {}, filterKey, MsgIcon::None, MsgButtons::Ok, {}, items});
    if (e.text != filterKey) Fail("expected filter \"" + e.text + "\", got \"" + filterKey + "\"");
    if (!e.filter) {
        Answered("cancel");
        return std::nullopt;
    }
    std::vector<std::string> described;
    for (const auto& change : e.filter->changes) {
        // Each change must name an item the dialog really offers, so a renamed or dropped item
        // breaks the script instead of passing unnoticed.
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const FilterDialogItem& i) { return i.key == change.itemKey; });
        if (item == items.end()) Fail("filter \"" + filterKey + "\" has no item \"" + change.itemKey + "\"");
        // Only code lists have their values checked against the offer; for other kinds of item the
        // values pass through unchecked.
        if (item->kind == FilterItemKind::CodeList) {
            for (const auto& v : change.values)
                if (!Offers(*item, v)) Fail("\"" + v + "\" is not offered for \"" + change.itemKey + "\"");
        }
        described.push_back(change.itemKey + "=" + Join(change.values, ","));
    }
    // Changes A with values 1 and 2, and B with value 3, are noted as "ok A=1,2; B=3".
    Answered("ok " + Join(described, "; "));
    return e.filter;
}

bool ScriptedUi::FilterSetup(const std::string& filterKey) {
    Expectation e = Take(PromptRecord{PromptKind::FilterSetup, {}, filterKey, MsgIcon::None, MsgButtons::Ok, {}, {}});
    if (e.text != filterKey) Fail("expected filter set-up \"" + e.text + "\", got \"" + filterKey + "\"");
    Answered(e.confirm ? "ok" : "cancel");
    return e.confirm;
}

std::optional<std::vector<size_t>> ScriptedUi::ChooseRows(const std::string& title, const std::vector<std::string>&,
                                                          const std::vector<std::vector<std::string>>& rows,
                                                          bool multiple) {
    Expectation e = Take(PromptRecord{PromptKind::ChooseRows, title, {}, MsgIcon::None, MsgButtons::Ok, {}, {}});
    if (e.text != title) Fail("expected choice \"" + e.text + "\", got \"" + title + "\"");
    if (e.rows) {
        // An empty pick passes even in a single choice; only two or more rows are refused there.
        if (!multiple && e.rows->size() > 1) Fail("several rows picked in single choice \"" + title + "\"");
        std::set<size_t> seen;
        for (size_t r : *e.rows) {
            // Row numbers count from 0, so with 3 rows offered 2 is the last valid pick and 3
            // fails.
            if (r >= rows.size())
                Fail("row " + std::to_string(r) + " picked of " + std::to_string(rows.size()) + " in \"" + title +
                     "\"");
            if (!seen.insert(r).second) Fail("row " + std::to_string(r) + " picked twice in \"" + title + "\"");
        }
    }
    Answered(e.rows ? JoinIndices(*e.rows) : "cancel");
    return e.rows;
}

std::optional<ColumnLayout> ScriptedUi::ColumnDialog(const std::string& key, const ColumnLayout& layout) {
    Expectation e = Take(PromptRecord{PromptKind::ColumnDialog, {}, key, MsgIcon::None, MsgButtons::Ok, {}, {}});
    if (e.text != key) Fail("expected column dialog \"" + e.text + "\", got \"" + key + "\"");
    // Without an edit function the dialog counts as cancelled. With one, the function gets the
    // current layout and may itself return nothing to cancel.
    std::optional<ColumnLayout> result = e.editColumns ? e.editColumns(layout) : std::nullopt;
    Answered(result ? "ok" : "cancel");
    return result;
}

std::optional<FindAnswer> ScriptedUi::FindRow(const std::vector<std::string>& columns) {
    Expectation e =
        Take(PromptRecord{PromptKind::FindRow, {}, Join(columns, ","), MsgIcon::None, MsgButtons::Ok, {}, {}});
    // The column must be among those offered; a cancelled search has no column and skips the
    // check.
    if (e.find && std::find(columns.begin(), columns.end(), e.find->column) == columns.end())
        Fail("find in column \"" + e.find->column + "\", which is not offered");
    Answered(e.find ? e.find->column + " " + e.find->text : "cancel");
    return e.find;
}

std::optional<std::string> ScriptedUi::ContextMenu(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> keys;
    for (const auto& m : entries) keys.push_back(m.key);
    // The offered keys become the recorded text, so a failure message lists the menu as it was,
    // disabled entries included.
    Expectation e =
        Take(PromptRecord{PromptKind::ContextMenu, {}, Join(keys, ","), MsgIcon::None, MsgButtons::Ok, {}, {}});
    // An unset entry plays a menu closed without a choice. A chosen one must exist and be enabled,
    // as a user could not click it otherwise.
    if (e.entry) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& m) { return m.key == *e.entry; });
        if (it == entries.end()) Fail("menu has no entry \"" + *e.entry + "\"");
        if (!it->enabled) Fail("menu entry \"" + *e.entry + "\" is disabled");
    }
    Answered(e.entry.value_or("none"));
    return e.entry;
}

void ScriptedUi::RunModal(ModalWindow& window) {
    const std::string caption = window.ModalCaption();
    Expectation e = Take(PromptRecord{PromptKind::Modal, caption, {}, MsgIcon::None, MsgButtons::Ok, {}, {}});
    if (e.text != caption) Fail("expected modal window \"" + e.text + "\", got \"" + caption + "\"");
    // Noted before the drive function runs, because prompts raised inside the window add their own
    // transcript records and Answered writes to the last one.
    Answered("shown");
    if (e.drive) e.drive(window);
    // The script must leave the window closed, since a real modal call returns only then. This
    // also applies when no drive function was given.
    if (window.ModalVisible()) Fail("modal window \"" + caption + "\" is still open after its script");
}

// ---- results ------------------------------------------------------------------------------

std::vector<std::string> ScriptedUi::Messages() const {
    std::vector<std::string> texts;
    for (const auto& r : transcript_)
        if (r.kind == PromptKind::Message) texts.push_back(r.text);
    return texts;
}

std::vector<std::string> ScriptedUi::Leftover() const {
    std::vector<std::string> left;
    for (const auto& e : queue_) left.push_back(e.Describe());
    return left;
}

// Lists stored failures and unasked prompts together in one exception. It clears nothing, so a
// second call reports the same problems again.
void ScriptedUi::VerifyDone() const {
    std::string problems;
    for (const auto& f : failures_) problems += "\n  failed: " + f;
    for (const auto& l : Leftover()) problems += "\n  not asked: " + l;
    if (!problems.empty()) throw UnexpectedPrompt("scripted prompts:" + problems);
}

}  // namespace suite
