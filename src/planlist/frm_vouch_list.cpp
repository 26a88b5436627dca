#include "planlist/frm_vouch_list.h"

#include "entry/column_layouts.h"
#include "entry/notify.h"
#include "entry/options.h"
#include "entry/text.h"
#include "planlist/frm_current.h"
#include "suite/control_site.h"
#include "suite/error.h"
#include "suite/services.h"
#include "suite/sql_text.h"

namespace planlist {
namespace {

// The plan list's columns, in this order; `foutquantity` and `foutnum` stand in it twice.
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
    "foutquantity,foutnum,id,hxts,iverifystate,ireturncount , iswfcontrolled, cmodifyperson, dmodifydate, dnmaketime, dnmodifytime, "
    "dnverifytime,cperf,cperfdate,fkoutquantity,fkoutnum,doutdate,autoid,cbcloser,foutquantity,foutnum,cmakevouchperson,cmakevouchdate,icurreq,cpautoid,cplancode,cplanautoid,iusecurrent,ctwhcode,bhxts ";

const char* const kLayoutKey = "7201";
const char* const kTitle = "Tavrel单列表";

struct ButtonDef {
    const char* key;
    const char* caption;
    const char* tip;
    const char* action;  // empty: the button keeps its own tag
    const char* set;
    bool separatorBefore;
};

const ButtonDef kButtons[] = {
    {"print", "打印", "", "print", "ICOMMON", true},
    {"printview", "预览", "", "print preview", "ICOMMON", false},
    {"export", "输出", "", "Submit for approve", "ICOMMON", false},
    {"filter", "过滤", "F3过滤", "filter", "ICOMMON", true},
    {"seek", "定位", "", "location", "ICOMMON", false},
    {"filterconfig", "滤设", "", "setting", "ICOMMON", false},
    {"selectall", "全选", "Ctrl+U全选", "Select all", "ICOMMON", true},
    {"selectno", "全消", "Ctrl+G全消", "Select none", "ICOMMON", false},
    {"column", "栏目", "Ctrl+M栏目", "column", "ICOMMON", false},
    {"refresh", "刷新", "Ctrl+R刷新", "refresh", "ICOMMON", true},
    {"help", "帮助", "F1帮助", "help", "ICOMMON", false},
    {"exit", "退出", "", "", "ICOLUMNDIC", false},
    {"pcheck", "批审", "", "dispose", "IEDIT", false},
    {"puncheck", "批弃", "", "Unapprove", "IEDIT", false},
    {"return", "恢复", "恢复汇总平衡前状态F8", "sign", "IEDIT", false},
    {"detail", "明细", "占用现存量明细F9", "project", "IEDIT", false},
    {"editcur", "维护占用现存量", "维护占用现存量F10", "Approve all", "IEDIT", false},
};

}  // namespace

FrmVouchList::FrmVouchList(entry::ModuleState& m) : ModuleForm(m) {
    for (const ButtonDef& b : kButtons) {
        if (b.separatorBefore) Toolbar1.AddSeparator();
        suite::ToolbarButton& button = Toolbar1.AddButton(b.key, b.caption, b.tip);
        if (!*b.action) button.Tag = std::string(b.set) + "|" + b.key;  // its design-time tag
    }
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
    VL1.events.RowDblClick = [this] { HXToolbar1_OnCommand(0, "lc", ""); };
}

FrmVouchList::~FrmVouchList() = default;

void FrmVouchList::SetFilterWhere(const std::string& where) {
    m_strWhere = where;
    if (!Loaded()) return;
    try {
        RefData();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_, e);
    }
}

void FrmVouchList::initHXToolbar() {
    if (m_.gBusiness)
        for (const ButtonDef& b : kButtons)
            if (*b.action) Toolbar1.Buttons(b.key).Tag = m_.gBusiness->CreatePortalToolbarTag(b.action, b.set, "PortalToolbar");
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

void FrmVouchList::Form_Load() {
    if (m_.gUi && m_.gSuite) {
        suite::ControlSite site = suite::ControlSite::Of(*m_.gUi, *m_.gSuite);
        VL1.SetSite(site);
    }
    bool paneOption = entry::GetStOption(m_, "7247") == 1;
    Toolbar1.Buttons("detail").Visible = paneOption;
    Toolbar1.Buttons("editcur").Visible = paneOption;
    HXToolbar1.PortalObject = m_.gBusiness;
    initHXToolbar();
    VSG.Visible = false;
    VSG.Height = 0;
    try {
        RefData();
        Form_Resize();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_, e);  // the window opens without rows; "refresh" tries again
        return;
    }
    if (VL1.CurrentRow() > 0) {
        if (auto id = WholeKey(RowData(VL1.CurrentRow(), "autoid"))) ShowReservedDetail(*id);
    }
}

void FrmVouchList::Form_Unload() {
    card_.reset();
    ReleaseRights({"ST093400", "ST093401", "ST093402", "ST093403", "ST093404"});
    HXToolbar1.PortalObject = nullptr;
}

void FrmVouchList::Form_Resize() {
    if (entry::GetStOption(m_, "7247") != 1) {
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
    std::string where = entry::Trim(m_strWhere).empty() ? std::string("1=1") : m_strWhere;
    whereInForce_ = suite::Bracket(entry::Trim(where));
    m_DepRights = DepartmentRights(m_, rights_);
    if (!m_DepRights.empty()) whereInForce_ += " and cdepcode in (" + m_DepRights + ")";

    VL1.ListInitMode = 1;
    VL1.ListDataMode = 2;
    page_ = std::make_shared<entry::ClsPage>();
    page_->SetSql(kSelectList);
    page_->SetVouchCondition(whereInForce_, "autoid", "qv_kcmaterialapplist", "");
    suite::ControlSite site;
    if (m_.gUi && m_.gSuite) site = suite::ControlSite::Of(*m_.gUi, *m_.gSuite);
    pdiv = std::make_shared<suite::ListPager>(site);
    pdiv->AfterGetData = [this](suite::Recordset& rows, int32_t total) { pdiv_AfterGetData(rows, total); };
    pdiv->Setup(entry::OpenSharedConnection(m_), page_);
    pdiv->UseKeyPaging();  // one row per plan line, ordered by the line's key
    pdiv->Run();
    PagedivCtl1.Attach(pdiv);
    SetColumnFormats();
}

void FrmVouchList::RefDataKeepingRow() {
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

void FrmVouchList::pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt) {
    VL1.SetRecordset(rst);
    VL1.TotalCount = cnt;
    ApplyLayout(GetColumnSetting(kLayoutKey, false));
    VL1.ListTitle = kTitle;
}

void FrmVouchList::SetColumnFormats() {
    ApplyLayout(GetColumnSetting(kLayoutKey, false));
    std::string quantity = QuantityFormat(entry::GetQtyDecimals(m_));
    std::string pieces = QuantityFormat(entry::GetAaOption(m_, 42));
    std::string costs = QuantityFormat(entry::GetAaOption(m_, 20));
    for (const char* key : {"iquantity", "pfiquantity", "foutquantity", "fkoutquantity", "icurreq", "iusecurrent"})
        VL1.SetColumnFormat(key, quantity);
    for (const char* key : {"inum", "foutnum", "fkoutnum"}) VL1.SetColumnFormat(key, pieces);
    for (const char* key : {"pcost", "tcost"}) VL1.SetColumnFormat(key, costs);
    for (const char* key : {"pprice", "tprice"}) VL1.SetColumnFormat(key, "0.00");
    VL1.RefreshList();
    VL1.ListTitle = kTitle;
}

std::string FrmVouchList::GetColumnSetting(const std::string& key, bool dialog) {
    std::unique_ptr<suite::ColumnSets> service = ServicesOf(m_).NewColumnSets();
    int16_t confirmed = 0;
    return entry::GetListFormat(m_, *service, key, dialog ? int16_t{-1} : int16_t{0}, confirmed);
}

void FrmVouchList::ApplyLayout(const std::string& layout) {
    VL1.SetColumnLayout(layout);
    laidOut_ = HasColumns(layout);
}

void FrmVouchList::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        Dispatch(cButtonId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;  // a person's answer that does not fit is no failure of the command
    } catch (const std::exception& e) {
        ReportError(m_, e);
    }
}

void FrmVouchList::Dispatch(const std::string& key) {
    if (key == "print") {
        VL1.PrintList();
    } else if (key == "printview") {
        VL1.PreviewList();
    } else if (key == "export") {
        VL1.ExportList();
    } else if (key == "filter") {
        FilterAgain();
    } else if (key == "seek") {
        VL1.FindRow(true);
    } else if (key == "filterconfig") {
        FilterSetup();
    } else if (key == "selectall") {
        VL1.SelectAll();
    } else if (key == "selectno") {
        VL1.SelectNone();
    } else if (key == "column") {
        ColumnCommand();
    } else if (key == "refresh") {
        RefData();
        SetColumnFormats();
    } else if (key == "help") {
        ShowHelpTopic(m_, this, "Tavrel单的列表.htm");
    } else if (key == "exit") {
        if (m_.gBusiness) m_.gBusiness->CloseForm(kPlanListKey, *this);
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
    }
}

void FrmVouchList::FilterAgain() {
    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");
    m_.gLogin->SetAuthString(entry::GetStOption(m_, "7241") == 1 ? "department=true" : "department=false");
    std::unique_ptr<suite::GeneralFilter> filter = ServicesOf(m_).NewGeneralFilter();
    int16_t flag = 0;
    m_.gFilterOk = filter->ShowFilter(*m_.gLogin, "", kTitle, "ST", filterText_, flag);
    if (m_.gFilterOk != -1) return;
    m_strWhere = filter->GetFilterWhere();
    RefData();
}

void FrmVouchList::FilterSetup() {
    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::unique_ptr<suite::GeneralFilter> filter = ServicesOf(m_).NewGeneralFilter();
    std::string subSystem = "ST";
    m_.gFilterOk = filter->ShowFilterSetup(*m_.gLogin, "", kTitle, subSystem, filterText_);
}

void FrmVouchList::ColumnCommand() {
    ApplyLayout(GetColumnSetting(kLayoutKey, true));
    VL1.ListTitle = kTitle;
}

void FrmVouchList::OpenCurrentPlan() {
    if (VL1.RowCount() < 2 || VL1.CurrentRow() < 1) return;
    m_.gVoucherId = RowData(VL1.CurrentRow(), "id");
    if (m_.gVoucherId.empty()) return;
    m_.gOpenMode = "申请";
    if (!m_.gBusiness) return;
    if (!m_.gLogin) throw suite::Error(91, "对象变量或 With 块变量未设置");
    // The plan window opened through the portal holds the right from here on and gives it back
    // when it closes.
    if (!m_.gLogin->TaskExec("ST093300", -1)) {
        entry::Notify(m_, "操作员无此功能权限!");
        return;
    }
    std::string cmd = suite::BuildPortalCommandLine("KY15", "Tavrel单", "WT", "ST093300", m_.gVoucherId);
    m_.gBusiness->RunCommand(cmd);
}

std::string FrmVouchList::RowData(int row, const std::string& key) const {
    int col = VL1.ColIndex(key);
    return col < 0 ? std::string() : VL1.CellText(row, col);
}

void FrmVouchList::Form_KeyDown(int KeyCode, int Shift) {
    const char* command = nullptr;
    switch (KeyCode) {
        case suite::kKeyF1: command = "help"; break;
        case suite::kKeyF1 + 2: command = "filter"; break;
        case suite::kKeyF1 + 7: command = "return"; break;
        case suite::kKeyF1 + 8: command = "detail"; break;
        case suite::kKeyF1 + 9: command = "editcur"; break;
        default:
            if (Shift != suite::kCtrlMask) return;
            if (KeyCode == 'U') command = "selectall";
            if (KeyCode == 'G') command = "selectno";
            if (KeyCode == 'M') command = "column";
            if (KeyCode == 'R') command = "refresh";
    }
    if (command) HXToolbar1_OnCommand(0, command, "");
}

}  // namespace planlist
