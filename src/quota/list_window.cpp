/*
 * Runs a window that pages through one view and acts on the rows shown. LoadRows builds the
 * condition and a fresh pager, whose data comes back through pdiv_AfterGetData into the list
 * control. Toolbar clicks and hot keys meet in HXToolbar1_OnCommand, which reports failures, and
 * go on to RunCommand, where the derived window has the first say. The settings supply the
 * caption, layout key and data mode that loading and relayout share. No pager exists until
 * LoadRows has run.
 */
#include "quota/list_window.h"

#include <filesystem>

#include "entry/column_layouts.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "entry/console_actions.h"
#include "suite/error.h"
#include "suite/forms.h"
#include "suite/interaction.h"
#include "suite/services.h"

namespace quota {

// The button table is copied, but its entries hold plain pointers, so the key, caption and action
// strings must outlive the window. The copy is needed later, when initHXToolbar makes the portal
// tags.
ListWindow::ListWindow(entry::ModuleState& m, ListSettings settings, const std::vector<ListButton>& buttons)
    : ModuleForm(m), settings_(std::move(settings)), buttons_(buttons) {
    for (const ListButton& b : buttons_) {
        if (!b.key) {
            Toolbar1.AddSeparator();
            continue;
        }
        suite::ToolbarButton& button = Toolbar1.AddButton(b.key, b.caption, b.toolTip);
        button.Visible = b.visible;
        // This fixed tag stays unless the exit entry also names an action; then initHXToolbar
        // replaces it when a portal object is present.
        if (std::string(b.key) == "exit") button.Tag = kExitButtonTag;
    }
    // The callback captures this window by address, so the window must stay where it was
    // constructed.
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
}

// Tags are written before the toolbar is bound, so the binding meets finished buttons. Separators
// have no key and entries without an action keep their present tag, so both are passed over.
// Without a portal object the binding still takes place.
void ListWindow::initHXToolbar() {
    if (m_.gBusiness)
        for (const ListButton& b : buttons_)
            if (b.key && b.action)
                Toolbar1.Buttons(b.key).Tag = m_.gBusiness->CreatePortalToolbarTag(b.action, b.actionSet, "PortalToolbar");
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

suite::Connection& ListWindow::Conn() { return entry::OpenSharedConnection(m_); }

// Each call replaces both the paging condition and the pager, so a changed filter never runs on in
// an old pager. A caller that kept the former pdiv or m_objPage would hold objects the window no
// longer uses.
void ListWindow::LoadRows(const std::string& where, const std::string& keyColumn, const std::string& view) {
    // A control site needs both the user interface and the suite; if either is absent the pager is
    // made without one and the list keeps the site it had.
    if (m_.gUi && m_.gSuite) {
        const suite::ControlSite site = suite::ControlSite::Of(*m_.gUi, *m_.gSuite);
        VL1.SetSite(site);
        pdiv = std::make_shared<suite::ListPager>(site);
    } else {
        pdiv = std::make_shared<suite::ListPager>();
    }
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    m_objPage = std::make_shared<entry::ClsPage>();
    m_objPage->SetSql(" '' as selcol,* ");
    m_objPage->SetVouchCondition(where, keyColumn, view, "");
    // The handler is set before Run, so that the first page fetched has somewhere to go.
    pdiv->AfterGetData = [this](suite::Recordset& rst, int32_t cnt) { pdiv_AfterGetData(rst, cnt); };
    pdiv->Setup(Conn(), m_objPage);
    pdiv->Run();
    PagedivCtl1.Attach(pdiv);
}

// The modes are set before the recordset arrives, and the layout after it, so that it is applied
// to the columns of the new data. The total is passed separately because rst is the pager's
// current data while cnt is the count for the whole condition.
void ListWindow::pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt) {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    VL1.SetRecordset(rst);
    VL1.TotalCount = cnt;
    VL1.SetColumnLayout(GetColumnSetting(false));
    VL1.ListTitle = settings_.caption;
}

std::string ListWindow::GetColumnSetting(bool showDialog) {
    // 91 is Visual Basic's error for an object variable that is not set; thrown from a command, it
    // ends up as a message to the user.
    if (!m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::unique_ptr<suite::ColumnSets> service = m_.gSuite->NewColumnSets();
    int16_t confirmed = 0;
    // The dialog flag follows the Visual Basic convention, -1 for true and 0 for false. The
    // confirmed answer is not passed on: callers apply the returned layout text.
    return entry::GetListFormat(m_, *service, settings_.layoutKey, showDialog ? int16_t{-1} : int16_t{0}, confirmed);
}

void ListWindow::ApplyLayout() {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    VL1.SetColumnLayout(GetColumnSetting(false));
    VL1.RefreshList();
    VL1.ListTitle = settings_.caption;
}

std::vector<int> ListWindow::MarkedRows() const {
    std::vector<int> rows;
    const int mark = VL1.ColIndex(suite::kMarkColumn);
    if (mark < 0) return rows;
    // Row 0 is left out, and RowCount includes it: a count of 4 examines rows 1, 2 and 3. A list
    // without the mark column has already given an empty result.
    for (int row = 1; row < VL1.RowCount(); ++row)
        if (VL1.CellText(row, mark) == suite::kMarked) rows.push_back(row);
    return rows;
}

std::string ListWindow::Cell(int row, const std::string& key) const {
    const int col = VL1.ColIndex(key);
    return col < 0 ? std::string() : VL1.CellText(row, col);
}

void ListWindow::Help() {
    if (!m_.gLogin || !m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::filesystem::path file = std::filesystem::path(m_.gLogin->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    m_.gSuite->Help().ShowTopic(this, file.string(), 0, settings_.helpTopic);
}

void ListWindow::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    // A command that fails says why and leaves the list usable.
    try {
        RunCommand(cButtonId);
    } catch (const suite::UnexpectedPrompt&) {
        // Handlers are tried in order, so this one must stand before the general one, which would
        // turn the prompt into an ordinary message.
        throw;
    } catch (const std::exception& e) {
        entry::Notify(m_, entry::TranslateDbError(m_, e.what()));
    }
}

void ListWindow::RunCommand(const std::string& cButtonId) {
    // The derived window is asked first and can thereby replace a shared command such as print.
    // The keys filter and refresh, which the hot keys send, have no branch here, so they do
    // nothing unless the derived window takes them. An unknown key is ignored.
    if (RunOwnCommand(cButtonId)) return;
    if (cButtonId == "help") {
        Help();
    } else if (cButtonId == "print") {
        VL1.PrintList();
    } else if (cButtonId == "printview") {
        VL1.PreviewList();
    } else if (cButtonId == "export") {
        VL1.ExportList();
    } else if (cButtonId == "selectall") {
        VL1.SelectAll();
    } else if (cButtonId == "selectno") {
        VL1.SelectNone();
    } else if (cButtonId == "column") {
        VL1.SetColumnLayout(GetColumnSetting(true));
        VL1.ListTitle = settings_.caption;
    } else if (cButtonId == "seek") {
        VL1.FindRow(true);
    } else if (cButtonId == "exit") {
        if (m_.gBusiness) m_.gBusiness->CloseForm(settings_.windowKey, *this);
    }
}

// Hot keys take the same path as buttons, so their errors are reported alike. The shift state must
// equal Ctrl exactly: Ctrl+Shift+U selects nothing, while F1 and F3 ignore it.
void ListWindow::Form_KeyDown(int KeyCode, int Shift) {
    const char* command = nullptr;
    if (KeyCode == suite::kKeyF1) command = "help";
    if (KeyCode == suite::kKeyF1 + 2) command = "filter";  // F3
    if (Shift == suite::kCtrlMask) {
        if (KeyCode == 'U') command = "selectall";
        if (KeyCode == 'G') command = "selectno";
        if (KeyCode == 'M') command = "column";
        if (KeyCode == 'R') command = "refresh";
    }
    if (command) HXToolbar1_OnCommand(0, command, "");
}

void ListWindow::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    Unload();
    Cancel = 0;
    UnloadMode = 0;
}

void ListWindow::Form_Unload() {
    if (!settings_.unloadRight.empty()) entry::ReleaseRight(m_, settings_.unloadRight);
    HXToolbar1.PortalObject.reset();
}

std::string ListWindow::Draw() const {
    std::string out = "[" + Caption() + "]\n" + HXToolbar1.Draw() + VL1.Draw();
    // The text starts with the bracketed caption and so is never empty, which back() requires. The
    // added line break keeps the pager on a line of its own.
    if (out.back() != '\n') out += "\n";
    const std::string pages = PagedivCtl1.Draw();
    return pages.empty() ? out : out + pages + "\n";
}

void ListWindow::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        entry::PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        const suite::KeyStroke key = entry::KeyOf(a);
        Form_KeyDown(key.KeyCode, key.Shift);
    } else if (a.verb == "buttons") {
        entry::ExpectButtons(HXToolbar1, a);
    } else if (!VL1.Act(a)) {
        suite::Form::Act(a);
    }
}

}  // namespace quota
