/*
 * Shows the rows of qv_invfx in a list window and carries out the toolbar commands on them.
 * Loading and deleting go through LoadIndicatorList, which lists every row, while "filter" and
 * "refresh" go through ShowQuery with the condition kept in filtered_. Both fetch and show rows
 * with the two functions that the card also uses. Adding and editing happen in one reused card
 * that writes to the database itself and reloads this list when it closes. The card learns its
 * mode from the module-wide indicatorEditing flag, so the flag has to be set before the card is
 * shown.
 */
#include "basedata/frm_invf.h"

#include "basedata/window_support.h"
#include "db/right_ids.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace basedata {
namespace {

// The first field is the key that RunOwnCommand compares, so renaming a key here means renaming it
// there and in the settings below.
const std::vector<entry::ListButton> kButtons = {
    {"print", "打印", "", true, "print", "ICOMMON"},
    {"printview", "预览", "", true, "print preview", "ICOMMON"},
    {"export", "输出", "", true, "Submit for approve", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"add", "增加", "", true, "add", "IEDIT"},
    {"save", "保存", "", false, "save", "IEDIT"},
    {"edit", "修改", "", true, "edit", "IEDIT"},
    {"delete", "删除", "", true, "delete", "IEDIT"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"filter", "过滤", "", true, "filter", "ICOMMON"},
    {"locate", "定位", "", true, "location", "ICOMMON"},
    {"ls", "滤设", "", false, "setting", "ICOMMON"},
    {"column", "栏目", "", true, "column", "ICOMMON"},
    {"refresh", "刷新", "", true, "refresh", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"help", "帮助", "", true, "help", "ICOMMON"},
    {"exit", "退出", "", false, nullptr, nullptr},
};

const char* kTitle = "材料分项指标";

entry::ListSettings IndicatorListSettings() {
    return entry::ListSettings{
        .windowKey = "FrmInvF_key",
        .caption = kTitle,
        .layoutKey = "qv11",
        .helpTopic = "材料分项指标.htm",
        .hotKeys = BaseDataListKeys(),
        .gate = entry::HotKeyGate::HelpAlwaysOthersEnabled,
        .commands = {.selectAll = "", .selectNone = "", .find = "locate"},
        .exitUnloads = true,
    };
}

}  // namespace

FrmInvF::FrmInvF(entry::ModuleState& m) : ListWindow(m, IndicatorListSettings(), kButtons) {
    VouchList.events.RowDblClick = [this] {
        try {
            OpenCurrentRow();
        } catch (const suite::Error& e) {
            entry::Notify(m_.session, e.what(), "系统提示");
        }
    };
    // At most one indicator is marked.
    VouchList.events.RowCheckChange = [this](int16_t flag, int row) {
        // Any flag but -1 returns at once, so taking a mark away does not touch the other rows.
        if (flag != -1) return;
        // Clearing comes before marking; the other way round the new mark would be wiped too.
        VouchList.SelectNone();
        VouchList.SetCellText(row, VouchList.MarkColumn(), suite::kMarked);
    };
}

FrmInvFx& FrmInvF::Card() {
    if (!card_) card_ = std::make_shared<FrmInvFx>(m_);
    // Set at each call, so that the card finds this list when it closes.
    card_->OwnerList = &VouchList;
    return *card_;
}

// Made at first need and then shared by "ls" and "filter". The session must have its services by
// then, which Require checks before the pointer is used.
suite::GeneralFilter& FrmInvF::Filter() {
    if (!filter_) {
        m_.session.Require({entry::SessionMember::Services});
        filter_ = m_.session.services->NewGeneralFilter();
    }
    return *filter_;
}

void FrmInvF::Form_Load() {
    // The list's site and the toolbar are set up before the load, which itself switches buttons
    // and refreshes the toolbar.
    VouchList.SetSite(SiteOf(m_.session));
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    try {
        LoadIndicatorList();
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.what(), "系统提示");
    }
}

// Passes no condition and leaves filtered_ alone: after a delete under a filter all rows appear,
// and the next "refresh" narrows them again.
void FrmInvF::LoadIndicatorList() {
    suite::Recordset rows = IndicatorRows(m_.session, &entry::OpenSharedConnection(m_.session));
    VouchList.ListInitFlag = true;
    VouchList.ListDataMode = 0;
    ShowIndicatorRows(m_.session, VouchList, rows);
    const bool any = !rows.IsEmpty();
    Toolbar1.Enable("edit", any);
    Toolbar1.Enable("delete", any);
    HXToolbar1.RefreshToolbar();
}

void FrmInvF::ShowQuery(const std::string& condition) {
    suite::Recordset rows = IndicatorRows(m_.session, nullptr, condition);
    ShowIndicatorRows(m_.session, VouchList, rows);
}

int FrmInvF::MarkedRows() const {
    int marked = 0;
    // Row 0 holds no indicator but is counted by RowCount: a count of 4 means indicators in rows 1
    // to 3, a count of 1 an empty list.
    for (int row = 1; row < VouchList.RowCount(); ++row)
        if (VouchList.IsMarked(row)) ++marked;
    return marked;
}

// True means the key belongs to this window, even when the user cancelled or nothing was done;
// false hands the key back to the caller.
bool FrmInvF::RunOwnCommand(const std::string& key) {
    if (key == "ls") {
        entry::ShowGeneralFilterSetup(Filter(), *m_.session.login, kTitle, "ST", filtered_.text);
    } else if (key == "add") {
        entry::RunUnderRight(m_.session, db::right::kIndicatorAdd, [this] {
            FrmInvFx& card = Card();
            // Must precede ShowModal: with the flag still true from an earlier edit, a save would
            // delete the row of that code before inserting.
            m_.baseDataCards.indicatorEditing = false;
            ShowModal(m_.session, card);
        });
    } else if (key == "edit") {
        entry::RunUnderRight(m_.session, db::right::kIndicatorEdit, [this] {
            if (MarkedRows() == 0) return entry::Notify(m_.session, "没有选择相关记录,请选择!");
            if (VouchList.RowCount() < 2) return;
            OpenCurrentRow();
        });
    } else if (key == "filter") {
        // A cancelled filter leaves the next refresh unfiltered.
        filtered_.where.clear();
        entry::FilterResult chosen = entry::ShowGeneralFilter(Filter(), *m_.session.login, kTitle);
        if (!chosen.confirmed) return true;
        // Reached after a confirmed filter. A cancelled one leaves the shown rows and
        // filtered_.text as they are, so "ls" still has the text.
        filtered_ = std::move(chosen);
        ShowQuery(filtered_.where);
    } else if (key == "refresh") {
        ShowQuery(filtered_.where);
    } else if (key == "delete") {
        entry::RunUnderRight(m_.session, db::right::kIndicatorDelete, [this] { DeleteMarked(); });
    } else {
        return false;
    }
    return true;
}

// The current row opens, whichever row is marked.
void FrmInvF::OpenCurrentRow() {
    const int row = VouchList.CurrentRow();
    const int codeCol = VouchList.ColIndex("cfxcode");
    // Row 0, a layout without the code column and a row without a code are passed over silently.
    if (row < 1 || codeCol < 0 || VouchList.CellText(row, codeCol).empty()) return;
    // EditRow sets the editing flag itself, so nothing is set here.
    Card().EditRow(VouchList, row);
}

// Each indicator goes by itself: one in use ends the command, those deleted before it stay gone.
void FrmInvF::DeleteMarked() {
    if (MarkedRows() == 0) return entry::Notify(m_.session, "没有选择相关记录,请选择!");
    if (VouchList.RowCount() < 2) return LoadIndicatorList();
    if (!entry::AskYesNo(m_.session, "确认要删除记录吗?")) return LoadIndicatorList();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // The table name is joined into the statement because a parameter cannot stand for a table;
    // the callers pass literals. The code is bound.
    auto used = [&](const char* table, const std::string& code) {
        try {
            auto count = conn.Scalar(std::string("select count(*) from ") + table + " where cfxcode=?", {code});
            return !count || count->Int() > 0;
        } catch (const suite::Error&) {
            return true;  // a count that cannot be made counts as in use
        }
    };
    // The list is not reloaded inside the loop, so row numbers stay valid while the database rows
    // go.
    const int rows = VouchList.RowCount(), codeCol = VouchList.ColIndex("cfxcode");
    for (int row = 1; row < rows; ++row) {
        if (!VouchList.IsMarked(row) || codeCol < 0) continue;
        const std::string code = VouchList.CellText(row, codeCol);
        if (used("QV_invdz", code)) return entry::Notify(m_.session, "档案[" + code + "]在分项指标存货对照中已使用,不能删除!");
        if (used("QV_informations", code)) return entry::Notify(m_.session, "档案[" + code + "]在部门费用定额中已使用,不能删除!");
        conn.Execute("delete from qv_invfx where cfxcode=?", {code});
    }
    LoadIndicatorList();
}

}  // namespace basedata
