#include "entry/list_window.h"

#include <filesystem>

#include "entry/column_layouts.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "suite/error.h"
#include "suite/forms.h"
#include "suite/interaction.h"
#include "suite/services.h"

namespace entry {

ListWindow::ListWindow(ModuleState& m, ListSettings settings, std::vector<ListButton> buttons)
    : ModuleForm(m), settings_(std::move(settings)), buttons_(std::move(buttons)) {
    for (const ListButton& b : buttons_) {
        if (!b.key) {
            Toolbar1.AddSeparator();
            continue;
        }
        suite::ToolbarButton& button = Toolbar1.AddButton(b.key, b.caption, b.toolTip);
        button.Visible = b.visible;
        if (b.designTag) button.Tag = b.designTag;
    }
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
}

void ListWindow::initHXToolbar() {
    if (m_.gBusiness)
        for (const ListButton& b : buttons_)
            if (b.key && b.action && *b.action)
                Toolbar1.Buttons(b.key).Tag = m_.gBusiness->CreatePortalToolbarTag(b.action, b.actionSet, "PortalToolbar");
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

suite::Connection& ListWindow::Conn() { return OpenSharedConnection(m_); }

void ListWindow::LoadRows(const ListQuery& query) {
    if (m_.gUi && m_.gSuite) {
        const suite::ControlSite site = suite::ControlSite::Of(*m_.gUi, *m_.gSuite);
        VL1.SetSite(site);
        pdiv = std::make_shared<suite::ListPager>(site);
    } else {
        pdiv = std::make_shared<suite::ListPager>();
    }
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    m_objPage = std::make_shared<ClsPage>();
    m_objPage->SetSql(query.selectList);
    m_objPage->SetVouchCondition(query.where, query.keyColumn, query.view, query.orderBy);
    pdiv->AfterGetData = [this](suite::Recordset& rst, int32_t cnt) { pdiv_AfterGetData(rst, cnt); };
    pdiv->Setup(Conn(), m_objPage);
    if (query.keyPaging) pdiv->UseKeyPaging();
    pdiv->Run();
    PagedivCtl1.Attach(pdiv);
}

void ListWindow::pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt) {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    VL1.SetRecordset(rst);
    VL1.TotalCount = cnt;
    ApplyLayout(GetColumnSetting(false));
    VL1.ListTitle = settings_.caption;
}

std::string ListWindow::GetColumnSetting(bool showDialog) {
    if (!m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::unique_ptr<suite::ColumnSets> service = m_.gSuite->NewColumnSets();
    int16_t confirmed = 0;
    return GetListFormat(m_, *service, settings_.layoutKey, showDialog ? int16_t{-1} : int16_t{0}, confirmed);
}

void ListWindow::ApplyLayout(const std::string& layout) {
    VL1.SetColumnLayout(layout);
    laidOut_ = HasColumns(layout);
}

void ListWindow::ApplyLayout() {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    ApplyLayout(GetColumnSetting(false));
    VL1.RefreshList();
    VL1.ListTitle = settings_.caption;
}

void ListWindow::ColumnCommand() {
    ApplyLayout(GetColumnSetting(true));
    VL1.ListTitle = settings_.caption;
}

std::vector<int> ListWindow::MarkedRows() const {
    std::vector<int> rows;
    const int mark = VL1.ColIndex(suite::kMarkColumn);
    if (mark < 0) return rows;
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
    try {
        RunCommand(cButtonId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;  // a person's answer that does not fit is no failure of the command
    } catch (const std::exception& e) {
        TellFailure(e);
    }
}

void ListWindow::TellFailure(const std::exception& e) {
    if (settings_.failuresTranslated)
        Notify(m_, TranslateDbError(m_, e.what()));
    else
        Notify(m_, e.what(), "系统提示");
}

void ListWindow::RunCommand(const std::string& key) {
    if (RunOwnCommand(key)) return;
    const ListCommandKeys& c = settings_.commands;
    if (key.empty()) return;
    if (key == c.help) {
        Help();
    } else if (key == c.print) {
        VL1.PrintList();
    } else if (key == c.preview) {
        VL1.PreviewList();
    } else if (key == c.exportList) {
        VL1.ExportList();
    } else if (key == c.selectAll) {
        VL1.SelectAll();
    } else if (key == c.selectNone) {
        VL1.SelectNone();
    } else if (key == c.column) {
        ColumnCommand();
    } else if (key == c.find) {
        VL1.FindRow(true);
    } else if (key == c.exit) {
        if (settings_.exitUnloads)
            Unload();
        else if (m_.gBusiness)
            m_.gBusiness->CloseForm(settings_.windowKey, *this);
    }
}

void ListWindow::Form_KeyDown(int KeyCode, int Shift) {
    const std::string command = HotKeyCommand(settings_.hotKeys, KeyCode, Shift);
    if (command.empty()) return;
    if (settings_.gate == HotKeyGate::HelpAlwaysOthersEnabled && command != settings_.commands.help &&
        !Toolbar1.Enabled(command))
        return;
    if (settings_.gate == HotKeyGate::EnabledAndShown) {
        const suite::ToolbarButton* button = Toolbar1.Find(command);
        if (!button || !button->Enabled || !button->Visible) return;
    }
    HXToolbar1_OnCommand(0, command, "");
}

void ListWindow::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    Unload();
    Cancel = 0;
    UnloadMode = 0;
}

void ListWindow::Form_Unload() {
    if (!settings_.unloadRight.empty()) ReleaseRight(m_, settings_.unloadRight);
    HXToolbar1.PortalObject.reset();
}

std::string ListWindow::DrawList(const std::vector<std::string>& shownColumns) const {
    return laidOut_ || shownColumns.empty() ? VL1.Draw() : DrawListColumns(VL1, shownColumns);
}

std::string ListWindow::DrawBody() const {
    std::string out = VL1.Draw();
    if (!out.empty() && out.back() != '\n') out += "\n";
    const std::string pages = PagedivCtl1.Draw();
    return pages.empty() ? out : out + pages + "\n";
}

std::string ListWindow::Draw() const { return "[" + Caption() + "]\n" + HXToolbar1.Draw() + DrawBody(); }

void ListWindow::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        const suite::KeyStroke key = KeyOf(a);
        Form_KeyDown(key.KeyCode, key.Shift);
    } else if (a.verb == "buttons") {
        ExpectButtons(HXToolbar1, a);
    } else if (!ActOwn(a) && !VL1.Act(a)) {
        suite::Form::Act(a);
    }
}

}  // namespace entry
