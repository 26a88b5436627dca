/*
 * Lists plan lines under a filter condition and turns toolbar, hot key and double-click commands
 * into work on those rows. The condition waits in m_strWhere until RefData joins it with the
 * department rights, has the rows loaded by line key and sets their formats. Opening the window,
 * choosing a new condition and refreshing all pass through RefData, so the rights are read again
 * each time. Commands arrive as short keys in RunOwnCommand. The stock pane beside the list
 * depends on the byWarehouse option and follows the current row only while it is shown.
 */
#include "planlist/frm_vouch_list.h"

#include "db/option_registry.h"
#include "db/plan_code_search.h"
#include "db/plan_line_columns.h"
#include "db/plan_list_lines.h"
#include "db/right_ids.h"
#include "entry/column_layouts.h"
#include "entry/right_refusal.h"
#include "entry/filter_result.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "entry/text.h"
#include "entry/voucher_list_buttons.h"
#include "plan/store/plan_state.h"
#include "planlist/frm_current.h"
#include "suite/controls/control_site.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/db/sql_text.h"

namespace planlist {
namespace {

// The plan list's columns, in this order, then the plan line columns added after the first
// version (db/plan_line_columns.h); `foutquantity` and `foutnum` stand in it twice.
const char* const kSelectList =
    " '' as selcol,cdepcode,cpersoncode,crdcode,ccode,ddate,cdepname,cpersonname,"
    "crdname , ctitem_class, ctitemcname, ctitemcode, ctname, cmemo,case when bappend=0 then '否' else '是' end bappend, "
    "cdefine1,cdefine2,cdefine3,cdefine4,cdefine5,cdefine6,cdefine7,cdefine8,cdefine9,cdefine10,cdefine11,cdefine12,"
    "cdefine13,cdefine14,cdefine15,"
    "cdefine16,cmaker,chandler,dveridate,ccloser,cwhcode,cwhname,cinvcode,cinvaddcode,cinvname,cinvstd,cinvm_unit,cassunit,"
    "cinva_unit,inum,iinvexchrate,iquantity,pfiquantity,dduedate,cbatch,dmadedate,cmassunit,imassdate,dvdate,citem_class,citemcname,"
    "citemcode,cname,cpcode,pcost,pprice,tcost,tprice,cfree1,cfree2,cfree3,cfree4,cfree5,cfree6,cfree7,cfree8,cfree9,cfree10,cinvdefine1,cinvdefine2,cinvdefine3,"
    "cinvdefine4,cinvdefine5,cinvdefine6,cinvdefine7,cinvdefine8,cinvdefine9,cinvdefine10,"
    "cinvdefine11,cinvdefine12,cinvdefine13,cinvdefine14,cinvdefine15,cinvdefine16,cdefine22,cdefine23,cdefine24,cdefine25,cdefine26,"
    "cdefine27,cdefine28,cdefine29,cdefine30,cdefine31,cdefine32,cdefine33,cdefine34,cdefine35,cdefine36,cdefine37,"
    "foutquantity,foutnum,id,hxts,";
// Kept apart from kSelectList because SelectList writes the workflow state expression between the
// two: the first part ends in a comma, and this one starts right after "iverifystate,".
const char* const kSelectTail =
    "ireturncount , iswfcontrolled, cmodifyperson, dmodifydate, dnmaketime, dnmodifytime, "
    "dnverifytime,cperf,cperfdate,fkoutquantity,fkoutnum,doutdate,autoid,cbcloser,foutquantity,foutnum,cmakevouchperson,cmakevouchdate,icurreq,cpautoid,cplancode,cplanautoid,iusecurrent,ctwhcode,bhxts ";

// The workflow's state in words, as the screen, the print and the export show it, not the number
// the plan stores.
std::string SelectList() {
    return std::string(kSelectList) + plan::FlowWordsSql("iverifystate", "ireturncount") + " iverifystate," + kSelectTail +
           db::AddedPlanLineSelect("");
}

// The same text is the window caption, the list title and the name handed to both filter calls, so
// changing it reaches further than the screen.
const char* const kTitle = "Tavrel单列表";

// The voucher lists' buttons and the plan list's own: restore, occupied stock and its card.
std::vector<entry::ListButton> PlanListButtons() {
    std::vector<entry::ListButton> buttons = entry::VoucherListButtons(true);
    buttons.insert(buttons.end(), {{"return", "恢复", "恢复汇总平衡前状态F8", true, "sign", "IEDIT"},
                                   {"detail", "明细", "占用现存量明细F9", true, "project", "IEDIT"},
                                   {"editcur", "维护占用现存量", "维护占用现存量F10", true, "Approve all", "IEDIT"}});
    return buttons;
}

// The command keys of the hot keys added here equal those of the buttons in PlanListButtons, and
// RunOwnCommand tests for the same words, so a key has to be renamed in all three places.
entry::ListSettings PlanListSettings() {
    entry::ListSettings settings{.windowKey = kPlanListKey, .caption = kTitle, .layoutKey = "7201",
                                 .helpTopic = "Tavrel单的列表.htm", .listDataMode = 2,
                                 .fileStem = "plan-list", .printKeys = {"cinvcode"},
                                 .printLeads = {"iquantity", "pfiquantity"}, .printNames = {"cinvname"}};
    // F8 restore, F9 occupied stock, F10 its card, beside the keys of every list.
    settings.hotKeys.insert(settings.hotKeys.end(), {{suite::kKeyF1 + 7, false, "return"},
                                                     {suite::kKeyF1 + 8, false, "detail"},
                                                     {suite::kKeyF1 + 9, false, "editcur"}});
    return settings;
}

}  // namespace

FrmVouchList::FrmVouchList(entry::ModuleState& m) : ListWindow(m, PlanListSettings(), PlanListButtons()) {
    // A double click goes through the toolbar's command handler instead of calling OpenCurrentPlan
    // directly, so it is handled as the command "lc" like any other.
    VL1.events.RowDblClick = [this] { HXToolbar1_OnCommand(0, "lc", ""); };
    // A shown pane follows the row a person moves to.
    VL1.events.RowChange = [this] {
        // Both tests count: Form_Resize gives the pane a height without setting Visible, and a
        // pane that is not shown should not cost a query at each row change.
        if (VSG.Visible && VSG.Height > 0) FollowCurrentRow();
    };
}

FrmVouchList::~FrmVouchList() = default;

void FrmVouchList::SetFilterWhere(const std::string& where) {
    m_strWhere = where;
    // Before the window is loaded the condition is only stored; Form_Load runs RefData later and
    // picks it up from m_strWhere.
    if (!Loaded()) return;
    try {
        RefData();
    } catch (const suite::UnexpectedPrompt&) {
        // An unexpected prompt goes on to the caller instead of being shown to the user as a
        // failed load.
        throw;
    } catch (const std::exception& e) {
        ReportError(m_.session, e);
    }
}

void FrmVouchList::Form_Load() {
    if (m_.session.ui && m_.session.services) {
        suite::ControlSite site = suite::ControlSite::Of(*m_.session.ui, *m_.session.services);
        VL1.SetSite(site);
    }
    bool paneOption = entry::ReadOptions(m_.session).byWarehouse;
    Toolbar1.Buttons("detail").Visible = paneOption;
    Toolbar1.Buttons("editcur").Visible = paneOption;
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    // The pane is hidden before the rows are loaded, so a RowChange raised during RefData finds it
    // closed and does not try to follow a row of a half-built list.
    VSG.Visible = false;
    VSG.Height = 0;
    try {
        RefData();
        Form_Resize();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_.session, e);  // the window opens without rows; "refresh" tries again
        return;
    }
    // Reached only when the rows were loaded; after a failed load the return above leaves the pane
    // without a line.
    FollowCurrentRow();
}

void FrmVouchList::Form_Unload() {
    card_.reset();
    ReleaseRights({db::right::kPlanList, db::right::kPlanListVerify, db::right::kPlanListUnverify,
                   db::right::kPlanListRestore, db::right::kPlanListOccupiedStock});
    ListWindow::Form_Unload();
}

// With the option off, the pane loses its height, its visibility and the splitter together. With
// it on, only the height and the splitter are set, and Visible keeps whatever value it had.
void FrmVouchList::Form_Resize() {
    if (!entry::ReadOptions(m_.session).byWarehouse) {
        VSG.Height = 0;
        VSG.Visible = false;
        HSplitterBar1Visible = false;
    } else {
        VSG.Height = 1000;
        HSplitterBar1Visible = true;
    }
    VL1.ListTitle = kTitle;
}

void FrmVouchList::RefData() {
    // A blank condition becomes "1=1" so that the department clause can always be appended with
    // "and".
    std::string where = entry::Trim(m_strWhere).empty() ? std::string("1=1") : m_strWhere;
    std::string rights;
    m_DepRights = DepartmentRights(m_.session, rights_);
    if (!m_DepRights.empty()) rights = " and cdepcode in (" + m_DepRights + ")";
    // A search by part of the plan's code is answered by the codes' index, not by reading every line.
    whereInForce_ = suite::Bracket(db::PlanCodeSearch(entry::Trim(where), m_.Conn().Can())) + rights;
    // The keys are read from the lines and their headers alone where the condition names nothing
    // else; the rows found by them are tested by the condition as written, the index's part aside.
    std::string keySource = db::PlanListLinesFor(whereInForce_);
    // A source that starts with a bracket is a subquery and needs an alias. The view's own name is
    // used, so columns qualified with it still resolve.
    if (keySource.front() == '(') keySource += " qv_kcmaterialapplist";

    // One row per plan line, paged by the line's key.
    LoadRows(entry::ListQuery{.where = whereInForce_, .keyColumn = "autoid", .view = "qv_kcmaterialapplist",
                              .selectList = SelectList(), .keyPaging = true, .keySource = keySource,
                              .rowWhere = suite::Bracket(entry::Trim(where)) + rights});
    SetColumnFormats();
}

void FrmVouchList::RefDataKeepingRow() {
    // The line is remembered by its autoid, not by its row number, because a reload can insert,
    // drop or reorder rows. The column index is looked up again afterwards, since the reload also
    // applies the layout. Without a current data row nothing is remembered and the search is
    // skipped. RefData shows the first page, so a line that now falls on another page is not
    // found.
    const int before = VL1.ColIndex("autoid");
    const std::string line = before >= 0 && VL1.CurrentRow() > 0 ? VL1.CellText(VL1.CurrentRow(), before) : "";
    RefData();
    const int after = VL1.ColIndex("autoid");
    for (int row = 1; !line.empty() && after >= 0 && row < VL1.RowCount(); ++row)
        if (VL1.CellText(row, after) == line) {
            VL1.SetCurrentRow(row);
            break;
        }
}

// Quantities, piece counts and unit costs take their decimals from the options, read anew on each
// call, while pprice and tprice stay at two decimals whatever the options say. The list is redrawn
// once, after the last format is set.
void FrmVouchList::SetColumnFormats() {
    ApplyLayout(GetColumnSetting(false));
    std::string quantity = QuantityFormat(entry::GetQtyDecimals(m_.session));
    std::string pieces = QuantityFormat(entry::GetAaOption(m_.session, db::option::kPieceDecimals));
    std::string costs = QuantityFormat(entry::GetAaOption(m_.session, db::option::kPriceDecimals));
    for (const char* key : {"iquantity", "pfiquantity", "foutquantity", "fkoutquantity", "icurreq", "iusecurrent"})
        VL1.SetColumnFormat(key, quantity);
    for (const char* key : {"inum", "foutnum", "fkoutnum"}) VL1.SetColumnFormat(key, pieces);
    for (const char* key : {"pcost", "tcost"}) VL1.SetColumnFormat(key, costs);
    for (const char* key : {"pprice", "tprice"}) VL1.SetColumnFormat(key, "0.00");
    VL1.RefreshList();
    VL1.ListTitle = kTitle;
}

bool FrmVouchList::RunOwnCommand(const std::string& key) {
    if (key == "filter") {
        FilterAgain();
    } else if (key == "filterconfig") {
        FilterSetup();
    } else if (key == "refresh") {
        RefData();
        SetColumnFormats();
    } else if (key == "pcheck") {
        BatchVerify();
    } else if (key == "puncheck") {
        BatchUnverify();
    } else if (key == "return") {
        BatchRestore();
    } else if (key == "detail") {
        DetailCommand();
    } else if (key == "editcur") {
        EditCurrent();
    } else if (key == "lc") {
        OpenCurrentPlan();
    } else {
        // False tells the caller that the key is not one of this list's own commands.
        return false;
    }
    return true;
}

void FrmVouchList::FilterAgain() {
    m_.session.Require({entry::SessionMember::Login});
    entry::SetFilterDepartmentRights(m_.session, *m_.session.login);
    std::unique_ptr<suite::GeneralFilter> filter = ServicesOf(m_.session).NewGeneralFilter();
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, kTitle);
    // A cancelled dialog leaves the old condition, its summary and the rows as they were; the
    // condition and the summary change only together.
    if (!chosen.confirmed) return;
    filterText_ = chosen.text;
    m_strWhere = chosen.where;
    RefData();
}

void FrmVouchList::FilterSetup() {
    m_.session.Require({entry::SessionMember::Login});
    std::unique_ptr<suite::GeneralFilter> filter = ServicesOf(m_.session).NewGeneralFilter();
    entry::ShowGeneralFilterSetup(*filter, *m_.session.login, kTitle, "ST", filterText_);
}

void FrmVouchList::OpenCurrentPlan() {
    // Data rows start at 1, so a list with fewer than two rows has nothing to open.
    if (VL1.RowCount() < 2 || VL1.CurrentRow() < 1) return;
    const std::string id = RowData(VL1.CurrentRow(), "id");
    // Tested before the right is claimed, so that a call which cannot open a plan does not take
    // the right and keep it. The id is that of the plan header, so each line of one plan opens the
    // same plan.
    if (id.empty() || !m_.session.business) return;
    m_.session.Require({entry::SessionMember::Login});
    // The plan window opened through the portal holds the right from here on and gives it back
    // when it closes.
    if (!m_.session.login->TaskExec(db::right::kPlan, -1)) {
        entry::TellRightRefused(m_.session, db::right::kPlan);
        return;
    }
    std::string cmd = suite::BuildPortalCommandLine("KY15", "Tavrel单", "WT", db::right::kPlan, id);
    m_.session.business->RunCommand(cmd);
}

}  // namespace planlist
