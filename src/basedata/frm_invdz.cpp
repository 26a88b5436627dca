/*
 * Runs a window of two lists in which the indicator list steers the item list. Loading fills the
 * indicators and leaves the items empty; a double click on an indicator then queries its items.
 * Adding goes by the marked indicator, while deleting goes by the indicator list's current row,
 * and both end by reading the items again from the database. Filter and refresh instead query the
 * whole mapping view under the condition kept from the last filter. Either way the rows reach the
 * screen through ShowItems.
 */
#include "basedata/frm_invdz.h"

#include "basedata/frm_invf.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "suite/base/error.h"
#include "suite/services/inventory_ref_service.h"
#include "suite/services/services.h"

namespace basedata {
namespace {

const std::vector<entry::ListButton> kButtons = {
    {"print", "打印", "", true, nullptr, nullptr},
    {"printview", "预览", "", true, nullptr, nullptr},
    {"export", "输出", "", true, nullptr, nullptr},
    {nullptr, "", "", true, nullptr, nullptr},
    {"add", "增加", "", true, nullptr, nullptr},
    {"save", "保存", "", false, nullptr, nullptr},
    {"edit", "修改", "", false, nullptr, nullptr},
    {"delete", "删除", "", true, nullptr, nullptr},
    {nullptr, "", "", true, nullptr, nullptr},
    {"selectall", "全选", "", true, nullptr, nullptr},
    {"unselectall", "全消", "", true, nullptr, nullptr},
    {nullptr, "", "", true, nullptr, nullptr},
    {"filter", "过滤", "", false, nullptr, nullptr},
    {"locate", "定位", "", true, nullptr, nullptr},
    {"ls", "滤设", "", false, nullptr, nullptr},
    {"column", "栏目", "", true, nullptr, nullptr},
    {"refresh", "刷新", "", true, nullptr, nullptr},
    {nullptr, "", "", true, nullptr, nullptr},
    {"help", "帮助", "", true, nullptr, nullptr},
    {"exit", "退出", "", true, nullptr, nullptr},
};

const char* kTitle = "材料分项指标存货对照";
const char* kItemView = "v_qv_invdzitem";

// The command names given here repeat keys of kButtons, so a key renamed in one place must be
// renamed in the other.
entry::ListSettings MappingSettings() {
    return entry::ListSettings{
        .windowKey = "FrmInvDz_key",
        .caption = kTitle,
        .layoutKey = "qv12",
        .helpTopic = "分项指标存货对照.htm",
        .hotKeys = BaseDataListKeys(),
        .gate = entry::HotKeyGate::HelpAlwaysOthersEnabled,
        .commands = {.selectNone = "unselectall", .find = "locate"},
        .exitUnloads = true,
    };
}

}  // namespace

FrmInvDz::FrmInvDz(entry::ModuleState& m) : ListWindow(m, MappingSettings(), kButtons) {
    // Errors of the query are reported inside the handler, so none passes into the list control
    // that raised the event.
    VouchListInv.events.RowDblClick = [this] {
        try {
            std::string code = CurrentIndicator();
            if (!code.empty()) LoadItemList(code);
        } catch (const suite::Error& e) {
            entry::Notify(m_.session, e.what(), "系统提示");
        }
    };
    // Keeps at most one indicator marked, which AddItems relies on because it takes the first
    // marked row. If row 2 is marked and row 5 gets its mark, SelectNone clears both and row 5 is
    // then marked again; the reverse order would leave none.
    VouchListInv.events.RowCheckChange = [this](int16_t flag, int row) {
        if (flag != -1) return;
        VouchListInv.SelectNone();
        VouchListInv.SetCellText(row, VouchListInv.MarkColumn(), suite::kMarked);
    };
}

// The filter is created at its first use and kept for the window's life, so the session's services
// are required only once a filter command runs.
suite::GeneralFilter& FrmInvDz::Filter() {
    if (!filter_) {
        m_.session.Require({entry::SessionMember::Services});
        filter_ = m_.session.services->NewGeneralFilter();
    }
    return *filter_;
}

void FrmInvDz::Form_Load() {
    const suite::ControlSite site = SiteOf(m_.session);
    VouchListInv.SetSite(site);
    VouchList.SetSite(site);
    initHXToolbar();
    try {
        // The two loads share one try: if the indicators cannot be read, the item list is not
        // loaded either.
        LoadIndicatorList();
        LoadItemList("");
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.what(), "系统提示");
    }
}

void FrmInvDz::LoadIndicatorList() {
    suite::Recordset rows = IndicatorRows(m_.session, &entry::OpenSharedConnection(m_.session));
    VouchListInv.ListInitFlag = true;
    VouchListInv.ListDataMode = 0;
    ShowIndicatorRows(m_.session, VouchListInv, rows);
}

// Both item queries, by indicator and by filter, end here, and each puts an empty selcol column
// before the view's columns. The column layout is applied once the rows are set and before the
// list is redrawn.
void FrmInvDz::ShowItems(suite::Recordset& rows) {
    VouchList.ListInitFlag = true;
    VouchList.ListInitMode = 1;
    VouchList.ListDataMode = 0;
    VouchList.SetRecordset(rows);
    ApplyLayout(GetColumnSetting(false));
    VouchList.RefreshList();
    VouchList.ListTitle = kTitle;
}

void FrmInvDz::LoadItemList(const std::string& indicator) {
    suite::Recordset rows = entry::OpenSharedConnection(m_.session).Query(
        std::string("select '' selcol,* from ") + kItemView + " where cfxcode=? order by cfxcode", {indicator});
    ShowItems(rows);
}

// Gives an empty text when no data row is current (data rows count from 1) or when the list has no
// cfxcode column.
std::string FrmInvDz::CurrentIndicator() const {
    const int row = VouchListInv.CurrentRow(), col = VouchListInv.ColIndex("cfxcode");
    return row < 1 || col < 0 ? std::string() : VouchListInv.CellText(row, col);
}

FrmInvFx& FrmInvDz::IndicatorCard() {
    // The one indicator card, which reloads the indicator list window when it closes.
    if (m_.session.windows && m_.session.Windows().Has("FrmInvF_key"))
        if (auto list = std::dynamic_pointer_cast<FrmInvF>(m_.session.Windows().Take("FrmInvF_key", m_))) return list->Card();
    if (!card_) card_ = std::make_shared<FrmInvFx>(m_);
    return *card_;
}

// True means that the key was dealt with here, a cancelled filter included; false hands an unknown
// key back to the caller.
bool FrmInvDz::RunOwnCommand(const std::string& key) {
    if (key == "ls") {
        entry::ShowGeneralFilterSetup(Filter(), *m_.session.login, kTitle, "ST", filtered_.text);
    } else if (key == "add") {
        AddItems();
    } else if (key == "edit") {
        EditIndicator();
    } else if (key == "filter" || key == "refresh") {
        if (key == "filter") {
            // A cancelled filter leaves the next refresh unfiltered.
            filtered_.where.clear();
            entry::FilterResult chosen = entry::ShowGeneralFilter(Filter(), *m_.session.login, kTitle);
            // Returning before the query leaves the shown rows as they are. Only the condition was
            // cleared, so filtered_.text survives for the "ls" command.
            if (!chosen.confirmed) return true;
            filtered_ = std::move(chosen);
        }
        // The condition is spliced in as SQL text: cinvcode='A' gives "... from v_qv_invdzitem
        // where cinvcode='A' order by cfxcode". With no condition the items of every indicator are
        // listed, whichever indicator was shown before.
        std::string sql = std::string("select '' selcol,* from ") + kItemView;
        if (!filtered_.where.empty()) sql += " where " + filtered_.where;
        suite::Recordset rows = OpenWithLogin(m_.session, sql + " order by cfxcode");
        ShowItems(rows);
    } else if (key == "delete") {
        DeleteItems();
    } else {
        return false;
    }
    return true;
}

void FrmInvDz::AddItems() {
    // Cleared first so that an indicator chosen in an earlier call is not used again when nothing
    // is marked now.
    chosenIndicator_.clear();
    const int codeCol = VouchListInv.ColIndex("cfxcode"), mark = VouchListInv.MarkColumn();
    // If the mark or code column is missing the loop does not run, and the user is asked to choose
    // an indicator.
    for (int row = 1; row < VouchListInv.RowCount() && mark >= 0 && codeCol >= 0; ++row)
        if (!VouchListInv.CellText(row, mark).empty()) {
            chosenIndicator_ = VouchListInv.CellText(row, codeCol);
            break;
        }
    if (chosenIndicator_.empty()) return entry::Notify(m_.session, "请选择材料分项指标!");
    m_.session.Require({entry::SessionMember::Ui});

    suite::LocalInventoryRefService service(*m_.session.ui, m_.session.services ? &m_.session.services->Log() : nullptr);
    service.RefID = "inventory_AA";
    // Leaves out items mapped to any indicator, not just the chosen one, so an item already mapped
    // must be removed before it can be offered again.
    service.FilterSQL = " #FN[cinvcode] not in (select cinvcode from qv_invdzitem) ";
    service.MetaXML = "<Ref><RefSet bMultiSel='1' /></Ref>";
    service.IsEditArch = false;
    service.Web = false;
    std::shared_ptr<suite::Recordset> rows, chosen;
    std::string message;
    if (!service.ShowRef(m_.session.login, rows, chosen, message)) {
        m_.session.ui->MessageBox(message, "", suite::MsgIcon::None, suite::MsgButtons::Ok);
        return;
    }
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // With no chosen rows, or rows without a cinvcode column, this stays -1 and nothing is
    // inserted; the list is still reloaded.
    const int item = chosen ? chosen->FieldIndex("cinvcode") : -1;
    for (size_t r = 0; chosen && item >= 0 && r < chosen->Rows().size(); ++r) {
        try {
            conn.Execute("insert into qv_invdzitem (cfxcode,cinvcode) values (?,?)",
                         {chosenIndicator_, chosen->Rows()[r][static_cast<size_t>(item)].Text()});
        } catch (const suite::Error&) {
            // Each item stands alone: one that cannot be mapped is passed over.
        }
    }
    // Reading the table again shows just the mappings that were stored, without the items passed
    // over.
    LoadItemList(chosenIndicator_);
}

// The indicator of the current item row opens in the indicator card; no mark is needed.
void FrmInvDz::EditIndicator() {
    const int row = VouchList.CurrentRow(), codeCol = VouchList.ColIndex("cfxcode");
    // The row count includes the heading row 0, so a count below 2 means that there is no item to
    // edit.
    if (VouchList.RowCount() < 2 || row < 1 || codeCol < 0 || VouchList.CellText(row, codeCol).empty()) return;
    IndicatorCard().EditRow(VouchList, row);
}

// The marked items of the indicator in the indicator list's current row.
void FrmInvDz::DeleteItems() {
    // With no item rows, or when the user declines, the item list still goes back to the current
    // indicator's items, replacing a filtered view.
    if (VouchList.RowCount() < 2) return LoadItemList(CurrentIndicator());
    if (!entry::AskYesNo(m_.session, "确认要删除记录吗?")) return LoadItemList(CurrentIndicator());
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // Read once before the loop, so that all deletions and the reload use the same indicator.
    const std::string indicator = CurrentIndicator();
    const int itemCol = VouchList.ColIndex("cinvcode");
    std::string failed;  // the items left, with the first reason
    for (int row = 1; row < VouchList.RowCount() && itemCol >= 0; ++row) {
        if (!VouchList.IsMarked(row)) continue;
        const std::string item = VouchList.CellText(row, itemCol);
        try {
            conn.Execute("delete from qv_invdzitem where cfxcode=? and cinvcode=?", {indicator, item});
        } catch (const suite::Error& e) {
            failed += (failed.empty() ? "" : ",") + item;
            // `failed` equals the item only at the first failure, so only that one gets a reason:
            // if A and then B fail, the text grows from "A(reason)" to "A(reason),B".
            if (failed == item) failed += "(" + entry::TranslateDbError(m_.errorTexts, e.Description()) + ")";
        }
    }
    LoadItemList(indicator);
    if (!failed.empty()) entry::Notify(m_.session, "以下存货的对应未能删除: " + failed);
}

bool FrmInvDz::ActOwn(const suite::FormAction& a) {
    if (a.verb == "inv" && !a.args.empty()) {
        // Drops the leading "inv" and shifts the rest: "inv mark 3" reaches the indicator list as
        // the verb "mark" with the argument "3". A bare "inv" is not handled.
        suite::FormAction inner{a.Arg(0), {a.args.begin() + 1, a.args.end()}};
        return VouchListInv.Act(inner);
    }
    return false;
}

std::string FrmInvDz::DrawBody() const { return VouchListInv.Draw() + VouchList.Draw(); }

}  // namespace basedata
