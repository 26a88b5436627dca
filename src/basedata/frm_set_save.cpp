// The options dialog: saving, cancelling, help, hot keys and the rebuild of the plan lines'
// requested and issued quantities.
#include <map>
#include <string>
#include <vector>

#include "basedata/frm_set.h"
#include "basedata/stock_registration.h"
#include "basedata/window_support.h"
#include "db/procedures_rebuild.h"
#include "entry/record_checks.h"
#include "suite/base/error.h"

namespace basedata {
namespace {

std::string Flag(const suite::CheckBox& box) { return box.Value() == suite::vbChecked ? "1" : "0"; }

void RollBack(suite::Connection& conn) {
    try {
        if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const suite::Error&) {
        // the error that led here is the one told; a failed rollback undoes the same
    }
}

}  // namespace

void FrmSet::SetCachesFromControls() {
    m_.gOptSafeStock = Flag(ChkSafe);
    m_.gOptTotalByInv = Flag(ChkTotal);
    m_.gDemandDepField = RefPuDep.Value();
    m_.gOptOverPlan = Flag(ChkAgree);
    m_.gOptPurType = Flag(ChkRdtype);
    m_.gOptExeDep = Flag(ChkDep);
    m_.gOptOpenSupply = Flag(ChkDay);
    m_.gOptOutOnHand = Flag(chkCurr);
    m_.gOptByWarehouseText = Flag(chkWH);
    m_.gOptShowAvail = Flag(ChkDisplay);
    m_.gOptMustFromPlan = Flag(ChkMakeVouchContorl);
    m_.gOptAutoApprove = Flag(ChkAutoPf);
    m_.gOptBusType = Flag(chkObject);
    m_.gOptDepAuth = Flag(chkDepAuth);
    m_.gPurAppLines = TxtQuantity.Text;
    m_.gOptCostQuota = Flag(ChkCost);
    m_.gPurTypeCode = RefPU.Value();
    m_.gCostControlPoint = Opt[0].Value() ? "0" : Opt[1].Value() ? "1" : "";
    m_.gOptOutbound = Opt[2].Value() ? "1" : "0";
    m_.gOptOutLimit = Flag(chkLimtid);
}

// One UPDATE an option; a missing row stays missing. Answers the captions of the options whose
// stored text changed, in the dialog's order.
std::vector<std::string> FrmSet::WriteOptions() {
    struct Row {
        const char* id;
        std::string value;
        std::string caption;
    };
    const std::vector<Row> rows = {
        {"7201", m_.gOptSafeStock, ChkSafe.Caption},
        {"7205", m_.gOptTotalByInv, ChkTotal.Caption},
        {"7207", m_.gPurTypeCode, "生成请购单默认采购类型"},
        {"7211", m_.gOptOverPlan, ChkAgree.Caption},
        {"7217", m_.gPurAppLines, "生成请购单时每张请购单记录数"},
        {"7219", m_.gOptPurType, ChkRdtype.Caption},
        {"7218", m_.gOptExeDep, ChkDep.Caption},
        {"7233", m_.gOptOpenSupply, ChkDay.Caption},
        {"7234", m_.gOptAutoApprove, ChkAutoPf.Caption},
        {"7236", m_.gOptCostQuota, ChkCost.Caption},
        {"7235", m_.gOptMustFromPlan, ChkMakeVouchContorl.Caption},
        {"7237", m_.gDemandDepField, "生成请购单时需求部门对应表体自定义项"},
        {"7238", m_.gCostControlPoint, "Tavrel费用定额控制点"},
        {"7240", m_.gOptBusType, chkObject.Caption},
        {"7241", m_.gOptDepAuth, chkDepAuth.Caption},
        {"7244", m_.gOptShowAvail, ChkDisplay.Caption},
        {"7245", m_.gOptOutbound, "Tavrel下游单据"},
        {"7246", m_.gOptOutLimit, chkLimtid.Caption},
        {"7247", m_.gOptByWarehouseText, chkWH.Caption},
        {"7248", m_.gOptOutOnHand, chkCurr.Caption},
        {"7249", RefMakeDate.Value(), "Tavrel汇总平衡日期大于需求日期时不能生成请购单"},
    };
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    std::map<std::string, std::string> stored;
    for (suite::Recordset rs = conn.Query("select cid, cvalue from accinformation where csysid='ST'"); !rs.Eof();
         rs.MoveNext())
        stored[rs.Field(0).Text()] = rs.Field(1).Text();
    std::vector<std::string> changed;
    for (const Row& row : rows) {
        conn.Execute("update accinformation set cvalue=? where csysid='ST' and cid=?", {row.value, std::string(row.id)});
        auto was = stored.find(row.id);
        if (was != stored.end() && was->second != row.value) changed.push_back(row.caption);
    }
    return changed;
}

namespace {

// "选项保存完成!" with what changed, so that a save that changed nothing says so.
std::string SavedText(const std::vector<std::string>& changed) {
    if (changed.empty()) return "选项保存完成!没有修改任何选项";
    std::string text = "选项保存完成!已修改: ";
    for (size_t i = 0; i < changed.size(); ++i) text += (i ? "; " : "") + changed[i];
    return text;
}

}  // namespace

void FrmSet::ComOK_Click() {
    if (LeadingDigits(TxtQuantity.Text) < 1) {
        Tell("生成请购单时每张请购单记录数设置错误!");
        return;
    }
    suite::Connection* conn = nullptr;
    std::string err;
    bool saved = false;
    std::vector<std::string> changed;
    try {
        SetCachesFromControls();
        conn = &entry::OpenSharedConnection(m_);
        conn->BeginTrans();
        changed = WriteOptions();
        RegisterPlanLinkButton(m_, m_.gOptOutbound);
        saved = SaveImportSettings(err);
        if (saved)
            conn->CommitTrans();
        else
            RollBack(*conn);
    } catch (const suite::Error& e) {
        if (conn) RollBack(*conn);
        saved = false;
        err = entry::TranslateDbError(m_, e.Description());
    }
    if (!saved) {
        if (!err.empty()) Tell(err);
        return;
    }
    // The file names the document the committed options name.
    UpdateBillButtonMenu(m_, m_.gOptOutbound);
    if (m_.gUi) m_.gUi->Notice(SavedText(changed));
    Unload();
}

void FrmSet::ComCancel_Click() {
    if (m_.gLogin) m_.gLogin->TaskExec("ST0901", -1);
    Unload();
}

void FrmSet::ComHelp_Click() { ShowHelp(m_, this, "选项.htm"); }

void FrmSet::RebuildQuantities() {
    if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
    if (m_.gUi->MessageBox("进行Tavrel单领料申请数量、材料出库数量整理吗?", "提示", suite::MsgIcon::Question,
                           suite::MsgButtons::YesNo) != suite::MsgAnswer::Yes)
        return;
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    try {
        conn.BeginTrans();
        db::qv_CalcMaterRdrecord(conn);
        conn.CommitTrans();
    } catch (const suite::Error& e) {
        RollBack(conn);
        Tell(entry::TranslateDbError(m_, e.Description()));
        return;
    }
    Tell("整理完成!");
}

void FrmSet::Form_KeyDown(int KeyCode, int Shift) {
    if (KeyCode == suite::kKeyF1) {
        ComHelp_Click();
    } else if (KeyCode == kKeyF9) {
        SSTab1.SetTabVisible(1, true);
        SSTab1.SetTab(1);
    } else if (KeyCode == 'R' && CtrlAlone(Shift)) {
        RebuildQuantities();
    }
}

}  // namespace basedata
