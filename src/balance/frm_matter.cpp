// Opening, closing, toolbar, hot keys and the command handler of the balance window.
#include "balance/frm_matter.h"

#include "balance/balance_load.h"
#include "balance/balance_support.h"
#include "balance/subtotal_roles.h"
#include "db/option_registry.h"
#include "db/right_ids.h"
#include "entry/cls_filter_back.h"
#include "entry/filter_result.h"
#include "entry/list_window.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/simple_window.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace balance {
namespace {

struct ButtonDef {
    const char* key;
    const char* caption;
    const char* hint;
    const char* actionSet;  // nullptr: no portal tag set at load
    const char* action;
};

const ButtonDef kButtons[] = {
    {"print", "打印", "", "ICOMMON", "print"},
    {"printview", "预览", "", "ICOMMON", "Print preview"},
    {"export", "输出", "", "ICOMMON", "Submit for approve"},
    {"edit", "调整", "Ctrl+T调整", "IEDIT", "Revise"},
    {"filter", "过滤", "F3过滤", "ICOMMON", "filter"},
    {"locate", "定位", "", "ICOMMON", "location"},
    {"filterconfig", "滤设", "", "ICOMMON", "setting"},
    {"selectall", "全选", "Ctrl+U全选", "ICOMMON", "Select all"},
    {"selectno", "全消", "Ctrl+G全消", "ICOMMON", "Select none"},
    {"makevouch", "生单", "Ctrl+S生单", "IEDIT", "creating"},
    {"column", "栏目", "Ctrl+M栏目", "ICOMMON", "column"},
    {"lcqg", "请购单", "", nullptr, nullptr},
    {"jhd", "计划单", "", nullptr, nullptr},
    {"refresh", "刷新", "", "ICOMMON", "refresh"},
    {"help", "帮助", "", "ICOMMON", "help"},
    {"exit", "退出", "", nullptr, nullptr},
};

// A code no item has: the stock pane opens with its columns and without warehouse rows.
constexpr const char* kNoItem = "\x01";

// Steps of the load, the resize and the command handler go on past a failing step; what the
// failing step would have shown stays as it was.
template <class Step>
void TryStep(Step step) {
    try {
        step();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        // the step's part of the window stays as it was; the steps after it still run
    }
}

}  // namespace

FrmMatter::FrmMatter(entry::ModuleState& m) : entry::ModuleForm(m), summary_(m) {
    BuildToolbar();
    HXToolbar1.OnCommand = [this](int type, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(type, button, item);
    };
    VL1.events.RowChange = [this] { VL1_RowChange(); };
    VL1.events.RowDblClick = [this] { VL1_RowDblClick(); };
    VL1.events.RowCheckChange = [this](int16_t flag, int row) { VL1_RowCheckChange(flag, row); };
    VL1.events.BeforeCellEdit = [this](int16_t& cancel) { VL1_BeforeCellEdit(cancel); };
    VL1.events.AfterCellEdit = [this](int row, int col, std::string& value, const std::string& previous) {
        VL1_AfterCellEdit(row, col, value, previous);
    };
}

void FrmMatter::BuildToolbar() {
    for (const ButtonDef& d : kButtons) Toolbar1.AddButton(d.key, d.caption, d.hint);
    // The exit button keeps the tag of its design.
    Toolbar1.Buttons("exit").Tag = "ICOLUMNDIC";
}

void FrmMatter::initHXToolbar() {
    if (m_.session.business)
        for (const ButtonDef& d : kButtons)
            if (d.actionSet)
                Toolbar1.Buttons(d.key).Tag = m_.session.business->CreatePortalToolbarTag(d.action, d.actionSet, "PortalToolbar");
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

void FrmMatter::Form_Load() {
    if (m_.session.ui && m_.session.services) VL1.SetSite(suite::ControlSite::Of(*m_.session.ui, *m_.session.services));
    VL1.FileStem = "balance";
    VL1.GroupEndMark = kSubtotalSuffix;
    VL1.GroupSumColumns = SummedColumns();
    // On paper the item's name, model and department, its demand and its planned purchase stay
    // beside its code whatever it takes; its other figures follow as they fit, the supply rules,
    // mostly unset, later.
    VL1.PrintKeys = {"cinvcode"};
    VL1.PrintBound = {"cinvname", "cinvstd", "cdepname", "iquantity", "puiquantity"};
    VL1.PrintNames = {"ccode", "cinvname"};  // a workbook repeats the plan and the item with the code
    VL1.PrintLeads = {"cinvname",     "cinvstd",      "cdepname",    "iquantity",   "pfiquantity",
                      "xciquantity",  "isafenum",     "iwrkquantity", "iwckquantity", "cuiquantity",
                      "fpiquantity",  "iusecurrent",  "puiquantity"};
    TryStep([&] { HXToolbar1.PortalObject = m_.session.business; });
    TryStep([&] { initHXToolbar(); });
    TryStep([&] { LoadBalance(); });
    TryStep([&] { FillPurAppTemplates(); });
    TryStep([&] {
        if (entry::ReadOptions(m_.session).showAvailable) ShowStockDetail(kNoItem, "");
    });
    TryStep([&] { Form_Resize(); });
}

// Every right of the window goes back, held or not.
void FrmMatter::Form_Unload() {
    ReleaseRights(
        {db::right::kBalance, db::right::kBalanceFilter, db::right::kBalanceGenerate, db::right::kBalanceEdit});
    HXToolbar1.PortalObject.reset();
}


void FrmMatter::LoadBalance() {
    try {
        LoadBalanceList(m_, summary_, m_strWhere, VL1);
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        // Rows of an earlier summary, or part of this one, are no balance to generate from.
        VL1.ShowRows({}, {});
        entry::Notify(m_.session, std::string("准备Tavrel单数据失败!\n") + e.what());
    }
}

void FrmMatter::FillPurAppTemplates() {
    ComPu.Clear();
    suite::Recordset rs = entry::OpenSharedConnection(m_.session).Query(
        "select VT_ID, VT_Name, VT_CardNumber from VoucherTemplates where VT_CardNumber = '27' and vt_templatemode = 0");
    for (; !rs.Eof(); rs.MoveNext()) ComPu.AddItem(rs.Text("VT_ID") + "_" + rs.Text("VT_Name"));
    if (ComPu.ListCount() > 0) ComPu.SetListIndex(0);
}

void FrmMatter::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    if (cButtonId == "help") {
        TryStep([&] { HelpCommand(); });
    } else if (cButtonId == "refresh") {
        LoadBalance();
    } else if (cButtonId == "edit") {
        EditCommand();
    } else if (cButtonId == "selectall") {
        SelectAllCommand();
    } else if (cButtonId == "selectno") {
        VL1.SelectNone();
    } else if (cButtonId == "makevouch") {
        MakeVouchCommand();
    } else if (cButtonId == "locate") {
        TryStep([&] { VL1.FindRow(true); });
    } else if (cButtonId == "filterconfig") {
        TryStep([&] { FilterConfigCommand(); });
    } else if (cButtonId == "column") {
        TryStep([&] { ColumnCommand(); });
    } else if (cButtonId == "printview") {
        VL1.PrintItems = entry::PrintedItems(m_.session, filterText_);
        TryStep([&] { VL1.PreviewList(); });
    } else if (cButtonId == "export") {
        VL1.PrintItems = entry::PrintedItems(m_.session, filterText_);
        TryStep([&] { VL1.ExportList(); });
    } else if (cButtonId == "print") {
        VL1.PrintItems = entry::PrintedItems(m_.session, filterText_);
        TryStep([&] { VL1.PrintList(); });
    } else if (cButtonId == "filter") {
        FilterCommand();
    }
}

void FrmMatter::HelpCommand() {
    if (!m_.session.services || !m_.session.login) return;
    m_.session.services->Help().ShowTopic(this, m_.session.login->GetIstallPath() + "\\help\\XJ.HELP.CHM", 0, "需求均衡.htm");
}

void FrmMatter::FilterConfigCommand() {
    if (!m_.session.services || !m_.session.login) return;
    if (!filter_) filter_ = m_.session.services->NewGeneralFilter();
    entry::ShowGeneralFilterSetup(*filter_, *m_.session.login, "需求均衡列表", "ST", filterText_);
}

void FrmMatter::ColumnCommand() {
    VL1.SetColumnLayout(GetColumnSetting(m_, kBalanceLayoutKey, true));
    VL1.ListTitle = kBalanceTitle;
}

void FrmMatter::FilterCommand() {
    if (!m_.session.login || !m_.session.services) return;
    if (!m_.session.login->TaskExec(db::right::kBalanceFilter, -1)) {
        entry::Notify(m_.session, "功能权限互斥!");
        return;
    }
    TryStep([&] {
        bool department = true;
        TryStep([&] { department = entry::ReadOptions(m_.session).departmentRights; });
        m_.session.login->SetAuthString(department ? "department=true" : "department=false");
        filter_ = m_.session.services->NewGeneralFilter();
        filter_->SetFilterCallback(std::make_shared<entry::ClsFilterBack>(m_));
        const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter_, *m_.session.login, "需求均衡列表");
        if (chosen.confirmed) {
            filterText_ = chosen.text;
            m_strWhere = chosen.where;
            if (m_.session.business) {
                auto env = m_.session.business->CreateFormEnv(kBalanceWindowKey, *this);
                m_.session.business->ShowForm(*this, "ST", kBalanceWindowKey, false, true, env);
            }
        }
    });
    LoadBalance();
    m_.session.login->TaskExec(db::right::kBalanceFilter, 0);
}

// Hot keys run while their hidden button is enabled: F3 whatever the modifiers, F1 always, the
// letters only with Ctrl alone.
void FrmMatter::Form_KeyDown(int KeyCode, int Shift) {
    auto run = [&](const char* key) {
        if (Toolbar1.Enabled(key)) HXToolbar1_OnCommand(0, key, "");
    };
    if (KeyCode == suite::kKeyF1) {
        HXToolbar1_OnCommand(0, "help", "");
    } else if (KeyCode == suite::kKeyF1 + 2) {
        run("filter");
    } else if (Shift == suite::kCtrlMask) {
        switch (KeyCode) {
            case 'U': run("selectall"); break;
            case 'G': run("selectno"); break;
            case 'M': run("column"); break;
            case 'S': run("makevouch"); break;
            case 'T': run("edit"); break;
            default: break;
        }
    }
}

}  // namespace balance
