#include "basedata/frm_query.h"

#include <sstream>

#include "entry/module_form.h"
#include "suite/error.h"
#include "suite/services.h"

namespace basedata {
namespace {

const std::vector<ButtonSpec> kButtons = {
    {"dy", "打印", "ICOMMON", "print"},
    {"yl", "预览", "ICOMMON", "print preview"},
    {"sscc", "输出", "ICOMMON", "Submit for approve"},
    {},
    {"add", "增加", "IEDIT", "add"},
    {"save", "保存", "IEDIT", "save"},
    {"edit", "修改", "IEDIT", "edit"},
    {"delete", "删除", "IEDIT", "delete"},
    {},
    {"gl", "过滤", "ICOMMON", "filter"},
    {"dw", "定位", "ICOMMON", "location"},
    {"ls", "滤设", "ICOMMON", "setting"},
    {"lm", "栏目", "ICOMMON", "column"},
    {"ref", "刷新", "ICOMMON", "refresh"},
    {},
    {"help", "帮助", "ICOMMON", "help"},
    {"exit", "退出", "", ""},
};

const char* kFilterName = "需求类型列表";
const char* kTitle = "需求类型";

}  // namespace

FrmQuery::FrmQuery(entry::ModuleState& m) : BaseDataForm(m) {
    AddButtons(Toolbar1, kButtons);
    VSG1.events.RowDblClick = [this] {
        try {
            OpenCurrentRow(false);
        } catch (const suite::Error& e) {
            ShowSystemError(e);
        }
    };
}

FrmQuerys& FrmQuery::Card() {
    if (!card_) card_ = std::make_shared<FrmQuerys>(m_);
    card_->OwnerList = &VSG1;
    return *card_;
}

suite::GeneralFilter& FrmQuery::Filter() {
    if (!filter_) {
        if (!m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
        filter_ = m_.gSuite->NewGeneralFilter();
    }
    return *filter_;
}

void FrmQuery::initHXToolbar() {
    if (m_.gBusiness) TagButtons(Toolbar1, *m_.gBusiness, kButtons);
    BindToolbar();
}

void FrmQuery::Form_Load() {
    VSG1.SetSite(SiteOf(m_));
    HXToolbar1.PortalObject = m_.gBusiness;
    initHXToolbar();
    entry::OpenSharedConnection(m_);
    try {
        LoadTypeList();
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void FrmQuery::Form_Unload() { HXToolbar1.PortalObject = nullptr; }

void FrmQuery::ShowTypes(suite::Recordset& rows) {
    VSG1.ListInitMode = 1;
    VSG1.SetRecordset(rows);
    VSG1.SetColumnLayout(GetListColumns(m_, "7203", false));
    VSG1.RefreshList();
    VSG1.ListTitle = kTitle;
}

void FrmQuery::LoadTypeList() {
    suite::Recordset rows = RequirementTypeRows(m_);
    VSG1.ListInitFlag = true;
    VSG1.ListDataMode = 0;
    ShowTypes(rows);
}

// The module-wide condition of the last general filter, whichever window showed it.
void FrmQuery::ReloadFiltered() {
    suite::Recordset rows = RequirementTypeRows(m_, m_.gFilterWhere);
    ShowTypes(rows);
}

void FrmQuery::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        Dispatch(cButtonId);
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void FrmQuery::Dispatch(const std::string& key) {
    if (key == "help") {
        ShowHelp(m_, this, "需求类型.htm");
    } else if (key == "lm") {
        VSG1.SetColumnLayout(GetListColumns(m_, "7203", true));
        VSG1.ListTitle = kTitle;
    } else if (key == "dw") {
        VSG1.FindRow(true);
    } else if (key == "ls") {
        std::string subSystem = "ST";
        m_.gFilterOk = Filter().ShowFilterSetup(*m_.gLogin, "", kFilterName, subSystem, m_.gFilterText);
    } else if (key == "add") {
        FrmQuerys& card = Card();
        m_.gTypeEditMode = false;
        ShowModal(m_, card);
    } else if (key == "edit") {
        if (VSG1.RowCount() > 1) OpenCurrentRow(true);
    } else if (key == "gl") {
        m_.gFilterWhere.clear();
        int16_t flag = 0;
        m_.gFilterOk = Filter().ShowFilter(*m_.gLogin, "", kFilterName, "ST", m_.gFilterText, flag);
        // A cancelled filter reloads too, with what the filter gives back.
        m_.gFilterWhere = Filter().GetFilterWhere();
        ReloadFiltered();
    } else if (key == "ref") {
        ReloadFiltered();
    } else if (key == "delete") {
        DeleteChosen();
    } else if (key == "sscc") {
        VSG1.ExportList();
    } else if (key == "yl") {
        VSG1.PreviewList();
    } else if (key == "dy") {
        VSG1.PrintList();
    } else if (key == "exit") {
        Unload();
    }
}

// "edit" chooses the flag whose text the cell shows (a cell that reads neither keeps the card's
// initial choice); a double click reads anything but "否" as "是".
void FrmQuery::OpenCurrentRow(bool byEdit) {
    const int row = VSG1.CurrentRow();
    const int codeCol = VSG1.ColIndex("cneedid");
    if (row < 1 || codeCol < 0 || VSG1.CellText(row, codeCol).empty()) return;
    auto cell = [&](const char* field) {
        int col = VSG1.ColIndex(field);
        return col < 0 ? std::string() : VSG1.CellText(row, col);
    };
    FrmQuerys& card = Card();
    card.EnsureLoaded();
    m_.gTypeEditMode = true;
    card.Text1.Text = cell("cneedid");
    card.Text2.Text = cell("cneedname");
    card.Text3.Text = cell("cdemo");
    card.Text4.Text = cell("iday");
    for (auto [combo, field] : {std::pair{&card.Combo1, "brefpl"}, std::pair{&card.Combo2, "buse"}}) {
        std::string shown = cell(field);
        if (byEdit)
            combo->SetText(shown);
        else
            combo->SetText(shown == "否" ? "否" : "是");
    }
    card.Text1.Enabled = false;
    ShowModal(m_, card);
}

void FrmQuery::DeleteChosen() {
    if (VSG1.RowCount() <= 1) return LoadTypeList();
    if (!AskYesNo("确认要删除记录吗?")) return LoadTypeList();
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    const int mark = VSG1.MarkColumn(), codeCol = VSG1.ColIndex("cneedid");
    std::string refused;
    for (int row = 1; row < VSG1.RowCount(); ++row) {
        if (mark < 0 || codeCol < 0 || VSG1.CellText(row, mark) != suite::kMarked) continue;
        const std::string code = VSG1.CellText(row, codeCol);
        bool used = true;  // a count that cannot be made keeps the type
        try {
            auto count = conn.Scalar("select count(*) from QV_MaterialAppVouch where crdcode=?", {code});
            used = !count || count->Int() > 0;
        } catch (const suite::Error&) {
        }
        if (used) {
            refused += (refused.empty() ? "" : "\r\n") + std::string("需求类型") + code + "已使用,不能删除!";
            continue;
        }
        try {
            conn.Execute("delete from qv_xq where cneedid=?", {code});
        } catch (const suite::Error&) {
            // A failing delete leaves the type in place.
        }
    }
    if (!refused.empty()) Tell(refused);
    LoadTypeList();
}

void FrmQuery::Form_KeyDown(int KeyCode, int Shift) {
    static const std::vector<HotKey> keys = {
        {suite::kKeyF1, false, "help"},
        {kKeyF5, false, "add"},
        {kKeyF7, false, "edit"},
        {suite::kKeyDelete, false, "delete"},
        {kKeyF3, false, "gl"},
        {'R', true, "ref"},
        {'M', true, "lm"},
    };
    const std::string command = HotKeyCommand(keys, KeyCode, Shift);
    // Help always answers; the other keys only while their button is enabled.
    if (command.empty() || (command != "help" && !Toolbar1.Enabled(command))) return;
    HXToolbar1_OnCommand(0, command, "");
}

bool FrmQuery::ActOwn(const suite::FormAction& a) { return VSG1.Act(a); }

std::string FrmQuery::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n" << HXToolbar1.Draw() << VSG1.Draw();
    return out.str();
}

}  // namespace basedata
