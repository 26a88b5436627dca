#include "planlist/frm_track.h"

#include "db/right_ids.h"
#include "db/track_rows.h"
#include "entry/column_layouts.h"
#include "entry/filter_result.h"
#include "entry/options.h"
#include "entry/shared_lookups.h"
#include "entry/text.h"
#include "planlist/list_support.h"
#include "suite/controls/control_site.h"
#include "suite/base/error.h"
#include "suite/services/column_sets.h"
#include "suite/services/services.h"
#include "suite/db/sql_text.h"

namespace planlist {
namespace {

const char* const kTitle = "计划跟踪";
const char* const kLayoutKey = "QVGZ";

const std::vector<entry::ListButton> kButtons = {
    {"print", "打印", "", true, "print", "ICOMMON"},
    {"printview", "预览", "", true, "print preview", "ICOMMON"},
    {"export", "输出", "", true, "Submit for approve", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"filter", "过滤", "F3过滤", true, "filter", "ICOMMON"},
    {"seek", "定位", "", true, nullptr, nullptr},
    {"locate", "联查", "", true, "location", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"column", "栏目", "Ctrl+M栏目", true, "column", "ICOMMON"},
    {"refresh", "刷新", "Ctrl+R刷新", true, "refresh", "ICOMMON"},
    {"help", "帮助", "F1帮助", true, "help", "ICOMMON"},
};

// F1 help, F3 filter, Ctrl+M column, Ctrl+R refresh; no marks, no exit button.
entry::ListSettings TrackSettings() {
    return entry::ListSettings{
        .windowKey = kTrackKey,
        .caption = kTitle,
        .layoutKey = kLayoutKey,
        .helpTopic = "计划跟踪.htm",
        .hotKeys = {{suite::kKeyF1, false, "help"},
                    {suite::kKeyF1 + 2, false, "filter"},
                    {'M', true, "column"},
                    {'R', true, "refresh"}},
        .commands = {.selectAll = "", .selectNone = "", .exit = ""},
        .fileStem = "tracking",
        // Every part names the item: its code and its name.
        .printKeys = {"cinvcode", "cinvname"},
        .printLeads = {"iquantity", "pfiquantity"},
        .printNames = {"cinvname"},
    };
}

const char* const kQuantityColumns[] = {"iquantity",      "pfiquantity", "ipuquantity",  "dblquantity", "ipoquantity",
                                        "fvalidquantity", "iinquantity", "iappquantity", "ioutquantity"};

// The list's column settings (the person's, else the default) read through a connection of its
// own, as the list reads them.
std::function<void()> ReadLayoutAside(const suite::Login& login) {
    return [connection = login.HxDbName(), user = login.cUserId()] {
        std::unique_ptr<suite::Connection> own = suite::OpenConnection(connection);
        if (!suite::LoadColumnLayout(*own, kLayoutKey, user))
            suite::LoadColumnLayout(*own, kLayoutKey, suite::kDefaultLayoutUser);
    };
}

}  // namespace

std::string TrackTableName(const std::string& userId, const std::string& guidText) {
    std::string name = "QV_Temp";
    for (char c : userId) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += plain ? c : '_';
    }
    return name + guidText;
}

FrmTrack::FrmTrack(entry::ModuleState& m) : ListWindow(m, TrackSettings(), kButtons), PT2(m, false) {
    VL1.events.RowDblClick = [this] { HXToolbar1_OnCommand(0, "lc", ""); };
    // The pane follows the current row, not only the row double-clicked.
    VL1.events.RowChange = [this] { ChooseTrackedLine(true); };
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
        ReportError(m_.session, e);
    }
}

void FrmTrack::Form_Load() {
    if (m_.session.ui && m_.session.services) VL1.SetSite(suite::ControlSite::Of(*m_.session.ui, *m_.session.services));
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    try {
        BuildTrackTable();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_.session, e);  // the window opens without rows; "refresh" tries again
    }
    PT2.ShowPlanLine();
    PT2.List1.SetListIndex(0);
}

void FrmTrack::Form_Unload() {
    DropWorkTable();
    ReleaseRights({db::right::kTracking});
    ListWindow::Form_Unload();
}

void FrmTrack::DropWorkTable() {
    if (workTable_.empty()) return;
    try {
        entry::OpenSharedConnection(m_.session).Execute("drop table if exists temp.\"" + workTable_ + "\"");
    } catch (const suite::Error&) {
        // the table goes with the connection at the latest
    }
    workTable_.clear();
}

void FrmTrack::BuildTrackTable() {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = 0;
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);

    std::string condition = entry::Trim(stWhere);
    m_DepRights = DepartmentRights(m_.session, rights_);
    if (!m_DepRights.empty())
        condition = (condition.empty() ? std::string() : suite::Bracket(condition) + " and ") + "cdepcode in (" +
                    m_DepRights + ")";

    m_.session.Require({entry::SessionMember::Login});
    // The table of the build before goes first: only the last build's table is ever read.
    DropWorkTable();
    const std::string table = TrackTableName(m_.session.login->cUserId(), entry::NewGuidText(ServicesOf(m_.session).Guids()));
    // The list keeps the rows in sautoid's order. The condition selects the plan lines before
    // their requisition lines are shared out among them. On a server the list's column settings
    // then come through a session of their own, made and read once while the rows are copied.
    const std::string source = db::CopyTrackRows(conn, table, condition, ReadLayoutAside(*m_.session.login));
    workTable_ = table;

    LoadRows("", "sautoid", source);
    FormatTrackList();
    FollowCurrentRow();
}

void FrmTrack::FollowCurrentRow() {
    if (VL1.RowCount() < 2) return;  // no rows: the pane keeps the line tracked before
    int row = 1;
    const int col = VL1.ColIndex("autoid");
    for (int r = 1; col >= 0 && !m_.tracking.autoId.empty() && r < VL1.RowCount(); ++r)
        if (VL1.CellText(r, col) == m_.tracking.autoId) row = r;
    VL1.SetCurrentRow(row);
    ChooseTrackedLine(true);
}

void FrmTrack::FormatTrackList() {
    ApplyLayout(GetColumnSetting(false));
    std::string format = QuantityFormat(entry::GetQtyDecimals(m_.session));
    for (const char* key : kQuantityColumns) VL1.SetColumnFormat(key, format);
    VL1.RefreshList();
    VL1.ListTitle = kTitle;
}

bool FrmTrack::RunOwnCommand(const std::string& key) {
    if (key == "filter") {
        FilterCommand();
    } else if (key == "locate") {
        PT2.OpenLinkedDocument();
    } else if (key == "refresh") {
        BuildTrackTable();
        FormatTrackList();
    } else if (key == "lc") {
        ChooseTrackedLine();
    } else {
        return false;
    }
    return true;
}

void FrmTrack::FilterCommand() {
    m_.session.Require({entry::SessionMember::Login});
    std::unique_ptr<suite::GeneralFilter> filter = ServicesOf(m_.session).NewGeneralFilter();
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, kTitle);
    if (!chosen.confirmed) return;
    filterText_ = chosen.text;
    stWhere = chosen.where;
    BuildTrackTable();
}

void FrmTrack::ChooseTrackedLine(bool keepKind) {
    int row = VL1.CurrentRow();
    if (row < 1) return;  // no data row
    auto cell = [&](const char* key) {
        int col = VL1.ColIndex(key);
        return col < 0 ? std::string() : VL1.CellText(row, col);
    };
    m_.tracking.planCode = cell("ccode");
    m_.tracking.invCode = cell("cinvcode");
    m_.tracking.requisitionAutoId = cell("cpautoid");
    m_.tracking.autoId = cell("autoid");
    m_.tracking.requisitionCode = cell("cpucode");
    if (keepKind) return PT2.ShowChosenKind();
    PT2.List1.SetListIndex(0);
    PT2.ShowPlanLine();
}

}  // namespace planlist
