#include "planlist/frm_track.h"

#include "entry/column_layouts.h"
#include "entry/options.h"
#include "entry/shared_lookups.h"
#include "entry/text.h"
#include "planlist/list_support.h"
#include "suite/control_site.h"
#include "suite/error.h"
#include "suite/services.h"
#include "suite/sql_text.h"

namespace planlist {
namespace {

const char* const kTitle = "计划跟踪";
const char* const kLayoutKey = "QVGZ";

struct ButtonDef {
    const char* key;
    const char* caption;
    const char* tip;
    const char* image;  // empty: no portal tag
    bool separatorBefore;
};

const ButtonDef kButtons[] = {
    {"print", "打印", "", "print", false},         {"printview", "预览", "", "print preview", false},
    {"export", "输出", "", "Submit for approve", false}, {"filter", "过滤", "F3过滤", "filter", true},
    {"seek", "定位", "", "", false},                {"locate", "联查", "", "location", false},
    {"column", "栏目", "Ctrl+M栏目", "column", true}, {"refresh", "刷新", "Ctrl+R刷新", "refresh", false},
    {"help", "帮助", "F1帮助", "help", false},
};

const char* const kQuantityColumns[] = {"iquantity",      "pfiquantity", "ipuquantity",  "dblquantity", "ipoquantity",
                                        "fvalidquantity", "iinquantity", "iappquantity", "ioutquantity"};

}  // namespace

std::string TrackTableName(const std::string& userId, const std::string& guidText) {
    std::string name = "QV_Temp";
    for (char c : userId) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += plain ? c : '_';
    }
    return name + guidText;
}

FrmTrack::FrmTrack(entry::ModuleState& m) : ModuleForm(m), PT2(m, false) {
    for (const ButtonDef& b : kButtons) {
        if (b.separatorBefore) Toolbar1.AddSeparator();
        Toolbar1.AddButton(b.key, b.caption, b.tip);
    }
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
    VL1.events.RowDblClick = [this] { HXToolbar1_OnCommand(0, "lc", ""); };
    PT2.VL3.ToolTipText = "双击联查单据!";
    PT2.VL3.events.DblClick = [this] { HXToolbar1_OnCommand(0, "locate", ""); };
}

FrmTrack::~FrmTrack() = default;

void FrmTrack::SetFilterWhere(const std::string& where) {
    stWhere = where;
    if (!Loaded()) return;
    try {
        BuildTrackTable();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_, e);
    }
}

void FrmTrack::initHXToolbar() {
    if (m_.gBusiness)
        for (const ButtonDef& b : kButtons)
            if (*b.image)
                Toolbar1.Buttons(b.key).Tag = m_.gBusiness->CreatePortalToolbarTag(b.image, "ICOMMON", "PortalToolbar");
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

void FrmTrack::Form_Load() {
    if (m_.gUi && m_.gSuite) VL1.SetSite(suite::ControlSite::Of(*m_.gUi, *m_.gSuite));
    HXToolbar1.PortalObject = m_.gBusiness;
    initHXToolbar();
    try {
        BuildTrackTable();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_, e);  // the window opens without rows; "refresh" tries again
    }
    PT2.ShowPlanLine();
    PT2.List1.SetListIndex(0);
}

void FrmTrack::Form_Unload() {
    DropWorkTable();
    ReleaseRights({"ST093601"});
    HXToolbar1.PortalObject = nullptr;
}

void FrmTrack::DropWorkTable() {
    if (workTable_.empty()) return;
    try {
        entry::OpenSharedConnection(m_).Execute("drop table if exists temp.\"" + workTable_ + "\"");
    } catch (const suite::Error&) {
        // the table goes with the connection at the latest
    }
    workTable_.clear();
}

void FrmTrack::BuildTrackTable() {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = 0;
    suite::Connection& conn = entry::OpenSharedConnection(m_);

    std::string condition = entry::Trim(stWhere);
    m_DepRights = DepartmentRights(m_, rights_);
    if (!m_DepRights.empty())
        condition = (condition.empty() ? std::string() : suite::Bracket(condition) + " and ") + "cdepcode in (" +
                    m_DepRights + ")";

    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");
    // The table of the build before goes first: only the last build's table is ever read.
    DropWorkTable();
    const std::string table = TrackTableName(m_.gLogin->cUserId(), entry::NewGuidText(ServicesOf(m_).Guids()));
    const std::string quoted = "temp.\"" + table + "\"";
    conn.Execute("drop table if exists " + quoted);
    std::string copy = "create temp table \"" + table +
                       "\" as select row_number() over (order by autoid) as ssautoid, null as sautoid, *"
                       " from qv_track where 1=1";
    if (!condition.empty()) copy += " and " + suite::Bracket(condition);
    conn.Execute(copy + " order by autoid");
    workTable_ = table;
    conn.Execute("update " + quoted + " set sautoid=ssautoid");

    page_ = std::make_shared<entry::ClsPage>();
    page_->SetSql(" '' as selcol,* ");
    page_->SetVouchCondition("", "sautoid", quoted, "");
    suite::ControlSite site;
    if (m_.gUi && m_.gSuite) site = suite::ControlSite::Of(*m_.gUi, *m_.gSuite);
    pdiv = std::make_shared<suite::ListPager>(site);
    pdiv->AfterGetData = [this](suite::Recordset& rows, int32_t total) { pdiv_AfterGetData(rows, total); };
    pdiv->Setup(conn, page_);
    pdiv->Run();
    PagedivCtl1.Attach(pdiv);
    FormatTrackList();
}

void FrmTrack::FormatTrackList() {
    ApplyLayout(GetColumnFormat(kLayoutKey, false));
    std::string format = QuantityFormat(entry::GetQtyDecimals(m_));
    for (const char* key : kQuantityColumns) VL1.SetColumnFormat(key, format);
    VL1.RefreshList();
    VL1.ListTitle = kTitle;
}

void FrmTrack::pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt) {
    VL1.SetRecordset(rst);
    VL1.TotalCount = cnt;
    ApplyLayout(GetColumnFormat(kLayoutKey, false));
    VL1.ListTitle = kTitle;
}

std::string FrmTrack::GetColumnFormat(const std::string& key, bool dialog) {
    std::unique_ptr<suite::ColumnSets> service = ServicesOf(m_).NewColumnSets();
    int16_t confirmed = 0;
    return entry::GetListFormat(m_, *service, key, dialog ? int16_t{-1} : int16_t{0}, confirmed);
}

void FrmTrack::ApplyLayout(const std::string& layout) {
    VL1.SetColumnLayout(layout);
    laidOut_ = HasColumns(layout);
}

void FrmTrack::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        Dispatch(cButtonId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_, e);
    }
}

void FrmTrack::Dispatch(const std::string& key) {
    if (key == "help") {
        ShowHelpTopic(m_, this, "计划跟踪.htm");
    } else if (key == "print") {
        VL1.PrintList();
    } else if (key == "printview") {
        VL1.PreviewList();
    } else if (key == "export") {
        VL1.ExportList();
    } else if (key == "filter") {
        FilterCommand();
    } else if (key == "seek") {
        VL1.FindRow(true);
    } else if (key == "locate") {
        PT2.OpenLinkedDocument();
    } else if (key == "column") {
        ApplyLayout(GetColumnFormat(kLayoutKey, true));
        VL1.ListTitle = kTitle;
    } else if (key == "refresh") {
        BuildTrackTable();
        FormatTrackList();
    } else if (key == "lc") {
        ChooseTrackedLine();
    }
}

void FrmTrack::FilterCommand() {
    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::unique_ptr<suite::GeneralFilter> filter = ServicesOf(m_).NewGeneralFilter();
    int16_t flag = 0;
    m_.gFilterOk = filter->ShowFilter(*m_.gLogin, "", kTitle, "ST", filterText_, flag);
    if (m_.gFilterOk != -1) return;
    stWhere = filter->GetFilterWhere();
    BuildTrackTable();
}

void FrmTrack::ChooseTrackedLine() {
    int row = VL1.CurrentRow();
    if (row < 1) return;  // no data row
    auto cell = [&](const char* key) {
        int col = VL1.ColIndex(key);
        return col < 0 ? std::string() : VL1.CellText(row, col);
    };
    m_.gTrackPlanCode = cell("ccode");
    m_.gTrackInvCode = cell("cinvcode");
    m_.gTrackPuAutoId = cell("cpautoid");
    m_.gTrackAutoId = cell("autoid");
    m_.gTrackPuCode = cell("cpucode");
    PT2.List1.SetListIndex(0);
    PT2.ShowPlanLine();
}

void FrmTrack::Form_KeyDown(int KeyCode, int Shift) {
    const char* command = nullptr;
    if (KeyCode == suite::kKeyF1) command = "help";
    if (KeyCode == suite::kKeyF1 + 2) command = "filter";
    if (Shift == suite::kCtrlMask && KeyCode == 'M') command = "column";
    if (Shift == suite::kCtrlMask && KeyCode == 'R') command = "refresh";
    if (command) HXToolbar1_OnCommand(0, command, "");
}

}  // namespace planlist
