/*
 * Gathers what the base-data windows share: building toolbars, opening help and modal windows,
 * reading column layouts, and replaying typed text and scripted actions. BaseDataForm routes
 * toolbar commands to the window's HXToolbar1_OnCommand and answers questions about its fields
 * from CardItems, which is asked afresh each time. Helpers that need a login, services or a user
 * interface call Require for it first; SiteOf instead returns an empty site.
 */
#include "basedata/window_support.h"

#include <algorithm>

#include "entry/column_layouts.h"
#include "entry/console_actions.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "suite/base/typed_number.h"
#include "suite/base/error.h"
#include "suite/services/install_location.h"
#include "suite/services/services.h"

namespace basedata {
namespace {

// The code point of one UTF-8 character at `at`, and its length.
int NextCharacter(const std::string& text, size_t at, size_t& length) {
    // The first byte gives the length, and each following byte adds six bits. E6 89 93 has length
    // 3: 6, then 0x189, then 0x6253. The loop also stops at the end of the text, so a cut-off
    // character is not read past its last byte.
    unsigned char c = static_cast<unsigned char>(text[at]);
    length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (length == 1) return c;
    int code = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < length && at + i < text.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

}  // namespace

void AddButtons(suite::CommandToolbar& toolbar, const std::vector<ButtonSpec>& buttons) {
    for (const ButtonSpec& b : buttons) {
        // An empty key stands for a separator, so such an entry's other members are ignored.
        if (b.key.empty()) {
            toolbar.AddSeparator();
            continue;
        }
        suite::ToolbarButton& button = toolbar.AddButton(b.key, b.caption, b.toolTip);
        button.Visible = b.visible;
    }
}

// Run after AddButtons, since it looks up each button by key. Entries without a key or an action
// set get no tag.
void TagButtons(suite::CommandToolbar& toolbar, suite::Business& business, const std::vector<ButtonSpec>& buttons) {
    for (const ButtonSpec& b : buttons)
        if (!b.key.empty() && !b.actionSet.empty())
            toolbar.Buttons(b.key).Tag = business.CreatePortalToolbarTag(b.actionName, b.actionSet, "PortalToolbar");
}

suite::ControlSite SiteOf(const entry::Session& session) {
    if (!session.ui || !session.services) return {};
    return suite::ControlSite::Of(*session.ui, *session.services);
}

void ShowHelp(const entry::Session& session, const void* window, const std::string& topic) {
    session.Require({entry::SessionMember::Login, entry::SessionMember::Services});
    std::string file = suite::JoinPath(suite::JoinPath(session.login->GetIstallPath(), "help"), "XJ.HELP.CHM");
    session.services->Help().ShowTopic(window, file, 0, topic);
}

std::string GetListColumns(const entry::Session& session, const std::string& key, bool showDialog) {
    session.Require({entry::SessionMember::Services});
    std::unique_ptr<suite::ColumnSets> service = session.services->NewColumnSets();
    int16_t confirmed = 0;
    // With -1 the dialog is shown, with 0 the stored layout is just read. Whether the user
    // confirmed is not passed on to the caller.
    return entry::GetListFormat(session, *service, key, showDialog ? int16_t{-1} : int16_t{0}, confirmed);
}

suite::Recordset OpenWithLogin(const entry::Session& session, const std::string& sql, const suite::Params& params) {
    session.Require({entry::SessionMember::Login});
    // The connection belongs to this call alone, so the query runs outside any transaction on the
    // shared connection.
    std::unique_ptr<suite::Connection> conn = suite::OpenConnection(session.login->HxDbName());
    return conn->Query(sql, params);
}

long long WholeNumberOf(const std::string& text) { return suite::TypedWholeValue(text); }

// Replays text as keystrokes: each character goes through the box's KeyPress handler, which can
// reject it by setting the code to 0. With DigitsOnly as the handler, "1a2" reaches the box as
// "12". Any other change the handler makes to the code has no effect, because the original bytes
// are kept.
bool TypeInto(suite::TextBox& box, const std::string& text) {
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        int code = NextCharacter(text, at, length);
        if (box.KeyPress) box.KeyPress(code);
        if (code != 0) kept += text.substr(at, length);
        at += length;
    }
    return box.UserType(kept);
}

// The command names must match the toolbar keys of the lists that use them. MappingListKeys adds
// its own two to this set.
std::vector<entry::HotKey> BaseDataListKeys() {
    return {{suite::kKeyF1, false, "help"},       {kKeyF3, false, "filter"}, {kKeyF5, false, "add"},
            {kKeyF7, false, "edit"},              {suite::kKeyDelete, false, "delete"},
            {'M', true, "column"},                {'R', true, "refresh"}};
}

void DigitsOnly(int& keyAscii) {
    // Code 8 is the backspace, which must pass or the user could not correct an entry.
    if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
}

void ShowModal(const entry::Session& session, suite::Form& window) {
    session.Require({entry::SessionMember::Ui});
    window.EnsureLoaded();
    // A window that is still not loaded after EnsureLoaded is neither shown nor run.
    if (!window.Loaded()) return;
    window.Show();
    session.ui->RunModal(window);
}

// ---- the window base ---------------------------------------------------------------------------

BaseDataForm::BaseDataForm(entry::ModuleState& m) : ModuleForm(m) {
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
}

void BaseDataForm::BindToolbar() {
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

void BaseDataForm::Tell(const std::string& text, suite::MsgIcon icon, const std::string& title) {
    m_.session.Require({entry::SessionMember::Ui});
    m_.session.ui->MessageBox(text, title, icon, suite::MsgButtons::Ok);
}

bool BaseDataForm::AskYesNo(const std::string& text) {
    m_.session.Require({entry::SessionMember::Ui});
    return m_.session.ui->MessageBox(text, "提示", suite::MsgIcon::Question, suite::MsgButtons::YesNo) ==
           suite::MsgAnswer::Yes;
}

void BaseDataForm::ShowSystemError(const suite::Error& error) {
    Tell(error.Description(), suite::MsgIcon::Information, "系统提示");
}

std::vector<suite::TypeableItem> BaseDataForm::TypeableItems() const {
    std::vector<suite::TypeableItem> items;
    for (const CardItem& item : CardItems()) items.push_back({{item.key, item.caption, true}, item.refusal});
    return items;
}

std::string BaseDataForm::NamedControl(const std::string& name) const {
    const std::vector<CardItem> items = CardItems();
    // The control's own name wins, ignoring case; only then are keys and captions tried.
    for (const CardItem& item : items)
        if (entry::Lower(item.control) == entry::Lower(name)) return item.control;
    std::vector<suite::ItemName> names;
    for (const CardItem& item : items) names.push_back({item.key, item.caption, true});
    const std::string key = suite::NamedItemKey(names, name, "卡片");
    // The result is used directly, so this relies on NamedItemKey returning one of the keys it was
    // given.
    return std::find_if(items.begin(), items.end(), [&](const CardItem& item) { return item.key == key; })->control;
}

std::string BaseDataForm::DrawCardItems() const {
    std::string drawn;
    for (const CardItem& item : CardItems())
        drawn += item.caption + "：" + item.shown + (item.refusal.empty() ? "" : " (不可用)") + "\n";
    return drawn;
}

// The three common verbs are taken first, so ActOwn never sees them; what it declines goes to
// ModuleForm.
void BaseDataForm::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        entry::PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        const suite::KeyStroke key = entry::KeyOf(a);
        Form_KeyDown(key.KeyCode, key.Shift);
    } else if (a.verb == "buttons") {
        entry::ExpectButtons(HXToolbar1, a);
    } else if (!ActOwn(a)) {
        ModuleForm::Act(a);
    }
}

}  // namespace basedata
