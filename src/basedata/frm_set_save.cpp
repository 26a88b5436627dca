// The options dialog: saving, cancelling, help, hot keys and the rebuild of the plan lines'
// requested and issued quantities.
#include <utility>
#include <vector>

#include "basedata/frm_set.h"
#include "basedata/stock_registration.h"
#include "basedata/window_support.h"
#include "db/procedures_rebuild.h"
#include "entry/record_checks.h"
#include "suite/error.h"

namespace basedata {
namespace {

std::string Flag(const suite::CheckBox& box) { return box.Value() == suite::vbChecked ? "1" : "0"; }

void RollBack(suite::Connection& conn) {
    try {
        if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const suite::Error&) {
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

// One UPDATE an option; a missing row stays missing.
void FrmSet::WriteOptions() {
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"7201", m_.gOptSafeStock},       {"7205", m_.gOptTotalByInv},   {"7207", m_.gPurTypeCode},
        {"7211", m_.gOptOverPlan},        {"7217", m_.gPurAppLines},     {"7219", m_.gOptPurType},
        {"7218", m_.gOptExeDep},          {"7233", m_.gOptOpenSupply},   {"7234", m_.gOptAutoApprove},
        {"7236", m_.gOptCostQuota},       {"7235", m_.gOptMustFromPlan}, {"7237", m_.gDemandDepField},
        {"7238", m_.gCostControlPoint},   {"7240", m_.gOptBusType},      {"7241", m_.gOptDepAuth},
        {"7244", m_.gOptShowAvail},       {"7245", m_.gOptOutbound},     {"7246", m_.gOptOutLimit},
        {"7247", m_.gOptByWarehouseText}, {"7248", m_.gOptOutOnHand},    {"7249", RefMakeDate.Value()},
    };
    suite::Connection& conn = entry::OpenSharedConnection(m_);
    for (const auto& [id, value] : rows)
        conn.Execute("update accinformation set cvalue=? where csysid='ST' and cid=?", {value, std::string(id)});
}

void FrmSet::ComOK_Click() {
    if (LeadingDigits(TxtQuantity.Text) < 1) {
        Tell("生成请购单时每张请购单记录数设置错误!");
        return;
    }
    suite::Connection* conn = nullptr;
    std::string err;
    bool saved = false;
    try {
        SetCachesFromControls();
        conn = &entry::OpenSharedConnection(m_);
        conn->BeginTrans();
        WriteOptions();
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
