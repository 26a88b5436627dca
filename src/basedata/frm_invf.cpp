#include "basedata/frm_invf.h"

#include <sstream>

#include "entry/command_right.h"
#include "suite/error.h"
#include "suite/services.h"

namespace basedata {
namespace {

const std::vector<ButtonSpec> kButtons = {
    {"print", "打印", "ICOMMON", "print"},
    {"printview", "预览", "ICOMMON", "print preview"},
    {"export", "输出", "ICOMMON", "Submit for approve"},
    {},
    {"add", "增加", "IEDIT", "add"},
    {"save", "保存", "IEDIT", "save", false},
    {"edit", "修改", "IEDIT", "edit"},
    {"delete", "删除", "IEDIT", "delete"},
    {},
    {"filter", "过滤", "ICOMMON", "filter"},
    {"locate", "定位", "ICOMMON", "location"},
    {"ls", "滤设", "ICOMMON", "setting", false},
    {"column", "栏目", "ICOMMON", "column"},
    {"refresh", "刷新", "ICOMMON", "refresh"},
    {},
    {"help", "帮助", "ICOMMON", "help"},
    {"exit", "退出", "", "", false},
};

const char* kTitle = "材料分项指标";

}  // namespace

FrmInvF::FrmInvF(entry::ModuleState& m) : BaseDataForm(m) {
    AddButtons(Toolbar1, kButtons);
    VouchList.events.RowDblClick = [this] {
        try {
            OpenCurrentRow();
        } catch (const suite::Error& e) {
            ShowSystemError(e);
        }
    };
    // At most one indicator is marked.
    VouchList.events.RowCheckChange = [this](int16_t flag, int row) {
        if (flag != -1) return;
        VouchList.SelectNone();
        VouchList.SetCellText(row, VouchList.MarkColumn(), suite::kMarked);
    };
}

FrmInvFx& FrmInvF::Card() {
    if (!card_) card_ = std::make_shared<FrmInvFx>(m_);
    card_->OwnerList = &VouchList;
    return *card_;
}

suite::GeneralFilter& FrmInvF::Filter() {
    if (!filter_) {
        if (!m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
        filter_ = m_.gSuite->NewGeneralFilter();
    }
    return *filter_;
}

void FrmInvF::initHXToolbar() {
    if (m_.gBusiness) TagButtons(Toolbar1, *m_.gBusiness, kButtons);
    BindToolbar();
}

void FrmInvF::Form_Load() {
    VouchList.SetSite(SiteOf(m_));
    HXToolbar1.PortalObject = m_.gBusiness;
    initHXToolbar();
    try {
        LoadIndicatorList();
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void FrmInvF::Form_Unload() { HXToolbar1.PortalObject = nullptr; }

void FrmInvF::LoadIndicatorList() {
    suite::Recordset rows = IndicatorRows(m_, &entry::OpenSharedConnection(m_));
    VouchList.ListInitFlag = true;
    VouchList.ListDataMode = 0;
    ShowIndicatorRows(m_, VouchList, rows);
    const bool any = !rows.IsEmpty();
    Toolbar1.Enable("edit", any);
    Toolbar1.Enable("delete", any);
    HXToolbar1.RefreshToolbar();
}

void FrmInvF::ShowQuery(const std::string& condition) {
    suite::Recordset rows = IndicatorRows(m_, nullptr, condition);
    ShowIndicatorRows(m_, VouchList, rows);
}

int FrmInvF::MarkedRows() const {
    int marked = 0;
    for (int row = 1; row < VouchList.RowCount(); ++row)
        if (VouchList.IsMarked(row)) ++marked;
    return marked;
}

void FrmInvF::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        Dispatch(cButtonId);
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void FrmInvF::Dispatch(const std::string& key) {
    if (key == "help") {
        ShowHelp(m_, this, "材料分项指标.htm");
    } else if (key == "column") {
        VouchList.SetColumnLayout(GetListColumns(m_, "qv11", true));
        VouchList.ListTitle = kTitle;
    } else if (key == "locate") {
        VouchList.FindRow(true);
    } else if (key == "ls") {
        std::string subSystem = "ST";
        m_.gFilterOk = Filter().ShowFilterSetup(*m_.gLogin, "", kTitle, subSystem, m_.gFilterText);
    } else if (key == "add") {
        entry::RunUnderRight(m_, "ST090701", [this] {
            FrmInvFx& card = Card();
            m_.gIndicatorEditMode = false;
            ShowModal(m_, card);
        });
    } else if (key == "edit") {
        entry::RunUnderRight(m_, "ST090702", [this] {
            if (MarkedRows() == 0) return Tell("没有选择相关记录,请选择!");
            if (VouchList.RowCount() < 2) return;
            OpenCurrentRow();
        });
    } else if (key == "filter") {
        m_.gFilterWhere.clear();
        int16_t flag = 0;
        m_.gFilterOk = Filter().ShowFilter(*m_.gLogin, "", kTitle, "ST", m_.gFilterText, flag);
        if (m_.gFilterOk != -1) return;
        m_.gFilterWhere = Filter().GetFilterWhere();
        ShowQuery(m_.gFilterWhere);
    } else if (key == "refresh") {
        ShowQuery(m_.gFilterWhere);
    } else if (key == "delete") {
        entry::RunUnderRight(m_, "ST090703", [this] { DeleteMarked(); });
    } else if (key == "export") {
        VouchList.ExportList();
    } else if (key == "printview") {
        VouchList.PreviewList();
    } else if (key == "print") {
        VouchList.PrintList();
    } else if (key == "exit") {
        Unload();
    }
}

// The current row opens, whichever row is marked.
void FrmInvF::OpenCurrentRow() {
    const int row = VouchList.CurrentRow();
    const int codeCol = VouchList.ColIndex("cfxcode");
    if (row < 1 || codeCol < 0 || VouchList.CellText(row, codeCol).empty()) return;
    auto cell = [&](const char* field) {
        int col = VouchList.ColIndex(field);
        return col < 0 ? std::string() : VouchList.CellText(row, col);
    };
    FrmInvFx& card = Card();
    card.EnsureLoaded();
    m_.gIndicatorEditMode = true;
    card.TxtCode.Text = cell("cfxcode");
    card.TxtName.Text = cell("cfxname");
    card.RefMemo.SetText(cell("cmemo"));
    card.TxtCode.Enabled = false;
    ShowModal(m_, card);
}

// Each indicator goes by itself: one in use ends the command, those deleted before it stay gone.
void FrmInvF::DeleteMarked() {
    if (MarkedRows() == 0) return Tell("没有选择相关记录,请选择!");
    if (VouchList.RowCount() < 2) return LoadIndicatorList();
    if (!AskYesNo("确认要删除记录吗?")) return LoadIndicatorList();
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    auto used = [&](const char* table, const std::string& code) {
        try {
            auto count = conn.Scalar(std::string("select count(*) from ") + table + " where cfxcode=?", {code});
            return !count || count->Int() > 0;
        } catch (const suite::Error&) {
            return true;  // a count that cannot be made counts as in use
        }
    };
    const int rows = VouchList.RowCount(), codeCol = VouchList.ColIndex("cfxcode");
    for (int row = 1; row < rows; ++row) {
        if (!VouchList.IsMarked(row) || codeCol < 0) continue;
        const std::string code = VouchList.CellText(row, codeCol);
        if (used("QV_invdz", code)) return Tell("档案[" + code + "]在分项指标存货对照中已使用,不能删除!");
        if (used("QV_informations", code)) return Tell("档案[" + code + "]在部门费用定额中已使用,不能删除!");
        conn.Execute("delete from qv_invfx where cfxcode=?", {code});
    }
    LoadIndicatorList();
}

void FrmInvF::Form_KeyDown(int KeyCode, int Shift) {
    static const std::vector<HotKey> keys = {
        {suite::kKeyF1, false, "help"},
        {kKeyF3, false, "filter"},
        {kKeyF5, false, "add"},
        {kKeyF7, false, "edit"},
        {suite::kKeyDelete, false, "delete"},
        {'M', true, "column"},
        {'R', true, "refresh"},
    };
    const std::string command = HotKeyCommand(keys, KeyCode, Shift);
    // Help always answers; the other keys only while their button is enabled.
    if (command.empty() || (command != "help" && !Toolbar1.Enabled(command))) return;
    HXToolbar1_OnCommand(0, command, "");
}

bool FrmInvF::ActOwn(const suite::FormAction& a) { return VouchList.Act(a); }

std::string FrmInvF::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n" << HXToolbar1.Draw() << VouchList.Draw();
    return out.str();
}

}  // namespace basedata
