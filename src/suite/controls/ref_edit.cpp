/*
 * Keeps the value of an entry box and decides, by the box's mode, how a written or typed text
 * becomes that value and whether it counts as existing. Init or SetRefKind picks the mode and
 * clears the chosen name, but leaves the text as it is. Writes of the text go through SetText,
 * which reshapes dates and turns list names into codes; Take and UserType wrap it and compare
 * before and after, so that RefChange follows a real change. ValueExists then judges the stored
 * text, asking the list, the module's source or the database.
 */
#include "suite/controls/ref_edit.h"

#include <strings.h>

#include <cstdio>

#include "suite/base/text.h"
#include "suite/base/typed_number.h"
#include "suite/db/typed_value.h"
#include "suite/services/data_rights.h"
#include "suite/console/interaction.h"
#include "suite/services/reference_catalog.h"
#include "suite/base/session.h"

namespace suite {
namespace {

// Keeps empty parts and returns at least one, so "{#}1" gives "" and "1". The separator must not
// be empty, or the search would never move on.
std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + separator.size();
    }
}

// "YYYY-MM-DD" of a date typed with '-' or '/', the text itself when it is none.
std::string DateText(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char s1 = 0, s2 = 0, extra = 0;
    // The last %c converts only when something follows the day, so a count of exactly 5 means the
    // text ends there.
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c", &y, &s1, &m, &s2, &d, &extra) != 5) return text;
    if (s1 != s2 || (s1 != '-' && s1 != '/')) return text;
    char out[16];
    // "2024/3/5" becomes "2024-03-05". The calendar is not looked at here: "2024/13/40" is stored
    // as "2024-13-40" and fails later in IsDate. The field widths of 4, 2 and 2 keep the result
    // within the buffer.
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, d);
    return out;
}

bool IsDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char extra = 0;
    // The length test turns away unpadded dates such as "2024-1-5", which has 8 characters.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3) return false;
    return y >= 1 && IsCalendarDay(y, m, d);
}

// At most `count` UTF-8 characters.
std::string FirstCharacters(const std::string& text, int count) {
    size_t at = 0;
    for (int n = 0; n < count && at < text.size(); ++n) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        // The lead byte tells how many bytes the character takes, so a cut never falls inside a
        // whole character.
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    // A sequence broken off at the end of the text can carry the position past it.
    return text.substr(0, std::min(at, text.size()));
}

}  // namespace

// Codes and names are paired by position: "0{#}1{##}否{#}是" splits at 5 into the codes 0, 1 and,
// from 9 on, the names 否, 是. Names beyond the last code are dropped.
std::vector<RefEdit::ListEntry> ParseCodeNameList(const std::string& list) {
    size_t split = list.find("{##}");
    std::vector<std::string> codes = SplitOn(list.substr(0, split), "{#}");
    std::vector<std::string> names =
        split == std::string::npos ? std::vector<std::string>{} : SplitOn(list.substr(split + 4), "{#}");
    std::vector<RefEdit::ListEntry> entries;
    for (size_t i = 0; i < codes.size(); ++i) entries.push_back({codes[i], i < names.size() ? names[i] : ""});
    return entries;
}

// ---- set-up ----

void RefEdit::Init(std::shared_ptr<Login> login, const std::string& refIdOrList, bool, const std::string& settingsXml) {
    login_ = std::move(login);
    source_.reset();
    settings_ = settingsXml;
    name_.clear();
    ButtonVisible = true;
    // "{#" begins both separators, so a list of one code, "1{##}是", is recognised although it has
    // no "{#}".
    if (refIdOrList.find("{#") != std::string::npos) {
        mode_ = RefMode::List;
        refId_.clear();
        entries_ = ParseCodeNameList(refIdOrList);
    } else {
        mode_ = RefMode::Reference;
        refId_ = refIdOrList;
        entries_.clear();
    }
    if (site_.log) site_.log->Append("RefEdit", "Init", {refIdOrList, settingsXml});
}

void RefEdit::Init(std::shared_ptr<IRefDataSource> source, const std::string& refId) {
    source_ = std::move(source);
    mode_ = RefMode::DataSource;
    refId_ = refId;
    entries_.clear();
    name_.clear();
    ButtonVisible = true;
    if (site_.log) site_.log->Append("RefEdit", "Init", {"data source", refId});
}

void RefEdit::SetRefKind(int kind) {
    // Any kind other than 2 and 8 gives free text.
    mode_ = kind == refKindPlainText ? RefMode::PlainText : kind == refKindDate ? RefMode::Date : RefMode::FreeText;
    ButtonVisible = mode_ == RefMode::Date;
    entries_.clear();
    name_.clear();
}

// ---- value ----

void RefEdit::SetText(const std::string& value) {
    name_.clear();
    if (mode_ == RefMode::Date) {
        text_ = DateText(value);
        return;
    }
    if (mode_ == RefMode::List) {
        // Codes are tried before names, so a value that is one entry's code and another's name
        // means the code.
        for (const ListEntry& e : entries_)
            if (e.code == value) return void(text_ = e.code);
        // Entries without a name hold an empty one; an empty value must not pick the first of
        // them. A value matching nothing is stored as it is, and ValueExists then answers false.
        for (const ListEntry& e : entries_)
            if (!value.empty() && e.name == value) return void(text_ = e.code);
    }
    text_ = value;
}

std::string RefEdit::DisplayText() const {
    if (mode_ == RefMode::List)
        for (const ListEntry& e : entries_)
            if (e.code == text_) return e.name.empty() ? e.code : e.name;
    return text_;
}

void RefEdit::Take(const std::string& value, const std::string& name) {
    std::string before = text_;
    SetText(value);
    // SetText clears the name, so it is set afterwards, and before the event, whose handler then
    // sees value and name together.
    name_ = name;
    if (text_ != before && events.RefChange) events.RefChange();
}

void RefEdit::SetFocus() {
    if (focus_) return;
    // Set before the event, so a handler that calls SetFocus again returns at once.
    focus_ = true;
    if (events.GotFocus) events.GotFocus();
}

std::string RefEdit::ExtraWhere() {
    std::string extra;
    if (events.RefEditExtraWhere) events.RefEditExtraWhere(refId_, text_, extra);
    return extra;
}

bool RefEdit::ValueExists() {
    if (text_.empty()) return true;
    switch (mode_) {
        case RefMode::FreeText:
        case RefMode::PlainText: return true;
        case RefMode::Date: return IsDate(text_);
        case RefMode::List:
            for (const ListEntry& e : entries_)
                if (e.code == text_) return true;
            return false;
        case RefMode::DataSource: {
            SourceRows source;
            // The source is asked afresh at each check and may show its own message.
            if (!LoadSource(source)) return false;
            int field = source.rows->FieldIndex(source.returnField);
            for (const auto& row : source.rows->Rows())
                if (field >= 0 && SameText(Trim(row[static_cast<size_t>(field)].Text(), " "), Trim(text_, " ")))
                    return true;
            return false;
        }
        case RefMode::Reference: break;
    }
    const ReferenceDefinition* def = FindReference(refId_);
    if (!def || !login_) return false;
    std::unique_ptr<Connection> conn = OpenConnection(login_->HxDbName());
    std::optional<std::vector<std::string>> codes;
    // Codes stay unset, meaning no rights condition is passed on, unless the settings ask for
    // rights and the reference has a rights column. Rights that cannot be loaded make the value
    // count as missing.
    if (ParseReferenceSettings(settings_).auth && !def->rightsColumn.empty()) {
        // Stands in when the site has no log; declared before the rights object so that it
        // outlives it.
        CallLog scratch;
        LocalDataRights rights(site_.log ? *site_.log : scratch);
        std::string err;
        if (!rights.InitDataRights(login_->HxDbName(), login_->cUserId(), 0, 0, err)) return false;
        codes = rights.GrantedCodes("Department", "W");
    }
    ReferenceQuery q = BuildReferenceQuery(*def, "", ExtraWhere(), codes);
    // The text is bound last because its placeholder follows those of the inner query.
    q.params.emplace_back(text_);
    return conn
        ->Scalar("select 1 from (" + q.sql + ") offered where rtrim(offered." + def->returnColumn +
                     ") = rtrim(?) COLLATE NOCASE limit 1",
                 q.params)
        .has_value();
}

void RefEdit::ShowNotExist() {
    if (site_.ui) site_.ui->MessageBox("输入的内容在参照中不存在!", "提示", MsgIcon::Exclamation, MsgButtons::Ok);
    // SetFocus does nothing while the box has the focus, so the flag is dropped first and GotFocus
    // is raised again.
    focus_ = false;
    SetFocus();
}

// ---- a person's actions ----

bool RefEdit::UserType(const std::string& typed) {
    if (!Enabled) return false;
    std::string text;
    if (DecimalPlaces >= 0) {
        // A numeric box takes a number by the one rule for typed numbers, its separators taken
        // out; any other text is refused whole and the box keeps what it held: no character is
        // dropped from a number ("1,25,0" is not 1250).
        text = PlainTypedNumber(typed);
        // An empty text passes, so a numeric box can be cleared.
        if (!text.empty() && !ParseTypedNumber(text)) {
            if (site_.ui)
                site_.ui->MessageBox("输入的内容[" + Trim(typed, " \t") + "]不是数字!", "提示", MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            return false;
        }
    } else {
        for (char c : typed)
            if (badstr.find(c) == std::string::npos) text += c;
    }
    // Cut after the refused characters are gone, so they use up no length: with "<" refused and a
    // maximum of 3, "<abcd" gives "abc".
    if (MaxLength > 0) text = FirstCharacters(text, MaxLength);
    std::string before = text_;
    SetText(text);
    // Compared after SetText: typing "2024/3/5" over "2024-03-05" in a date box raises nothing.
    if (text_ != before && events.RefChange) events.RefChange();
    return true;
}

void RefEdit::UserKey(int keyCode, int shift) {
    // The handler may change the key code, but the change reaches only this local copy.
    if (events.RefKeyDown) events.RefKeyDown(keyCode, shift);
}

void RefEdit::UserFocus() { SetFocus(); }

// The value is not checked here; that is left to the RefValidate handler. Without a handler the
// focus leaves.
bool RefEdit::UserLeave() {
    int16_t cancel = 0;
    if (events.RefValidate) events.RefValidate(cancel);
    if (cancel != 0) return false;
    focus_ = false;
    if (events.LostFocus) events.LostFocus();
    return true;
}

bool RefEdit::UserButton() {
    if (!Enabled || !ButtonVisible) return false;
    switch (mode_) {
        case RefMode::List: return ChooseFromList();
        case RefMode::Reference: return ChooseFromReference();
        case RefMode::DataSource: return ChooseFromSource();
        default: return false;
    }
}

std::string RefEdit::Draw() const {
    std::string shown = DisplayText();
    if (mode_ == RefMode::PlainText) return shown + "\n" + std::string(std::max<size_t>(shown.size(), 10), '_');
    std::string out = "[" + text_ + "]";
    // Entry 1 named 是 draws as "[1] 是". A list choice stores no name of its own, so the name is
    // not drawn twice.
    if (mode_ == RefMode::List && shown != text_) out += " " + shown;
    if (!name_.empty()) out += " " + name_;
    return Enabled ? out : out + " (不可用)";
}

}  // namespace suite
