// The options dialog: saving, cancelling, help, hot keys and the rebuild of the plan lines'
// requested and issued quantities.
#include <map>
#include <string>
#include <vector>

#include "basedata/frm_set.h"
#include "basedata/stock_registration.h"
#include "basedata/window_support.h"
#include "db/procedures_rebuild.h"
#include "db/right_ids.h"
#include "entry/options.h"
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

// Whether two stored texts of an option mean the same: a flag is on for any text but "0", a number
// is its value ("007" is 7). The dialog writes what it shows; only a change of meaning is the
// person's.
bool ReadsTheSame(const db::OptionSpec& option, const std::string& a, const std::string& b) {
    if (option.type == db::OptionType::Flag) return (a != "0") == (b != "0");
    if (option.type == db::OptionType::Number) return entry::OptionToInt(a) == entry::OptionToInt(b);
    return a == b;
}

}  // namespace

// "1" when the plans lead to outbound documents, "0" when to material requisitions.
std::string FrmSet::OutboundText() const {
    return PairText(db::FindOption(db::sys::kStock, db::option::kOutbound)->buttons);
}

std::string FrmSet::PairText(const db::ButtonPair& pair) const {
    if (Opt[static_cast<size_t>(pair.first)].Value()) return "0";
    if (Opt[static_cast<size_t>(pair.second)].Value()) return "1";
    return pair.neither;
}

std::string FrmSet::ControlText(const db::OptionSpec& option) {
    const std::string control = option.control;
    if (const suite::CheckBox* box = OptionCheck(control)) return Flag(*box);
    if (control == "TxtQuantity") return TxtQuantity.Text;
    if (control == "RefPU") return RefPU.Value();
    if (control == "RefPuDep") return RefPuDep.Value();
    if (control == "RefMakeDate") return RefMakeDate.Value();
    if (option.buttons.IsPair()) return PairText(option.buttons);
    throw suite::Error(-1, "选项没有对应的控件: " + control);
}

// One UPDATE an option, in the order the registry gives; a missing row stays missing. Answers the
// captions of the options whose stored text changed, in that order.
std::vector<std::string> FrmSet::WriteOptions() {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string stock = db::sys::kStock;
    std::map<std::string, std::string> stored;
    for (suite::Recordset rs = conn.Query("select cid, cvalue from accinformation where csysid=?", {stock}); !rs.Eof();
         rs.MoveNext())
        stored[rs.Field(0).Text()] = rs.Field(1).Text();
    std::vector<std::string> changed;
    for (const db::OptionSpec* option : db::DialogOptions()) {
        const std::string value = ControlText(*option);
        conn.Execute("update accinformation set cvalue=? where csysid=? and cid=?", {value, stock, std::string(option->id)});
        auto was = stored.find(option->id);
        const suite::CheckBox* box = OptionCheck(option->control);
        if (was == stored.end() || ReadsTheSame(*option, was->second, value)) continue;
        // Without the quota control the dialog shows no control point (the load clears it, as
        // unticking would), and the point controls nothing: not a change the person made.
        if (std::string(option->id) == db::option::kCostControlPoint && !ChkCost.Checked()) continue;
        std::string caption = box ? box->Caption : option->caption;
        // No control point chosen while the control is on is read as verify: the person is told.
        if (std::string(option->id) == db::option::kCostControlPoint && value.empty() && ChkCost.Checked())
            caption += " (未选择, 按单据审核控制)";
        changed.push_back(caption);
    }
    return changed;
}

namespace {

std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "; " : "") + items[i];
    return text;
}

// "选项保存完成!" and "导入设置保存完成!" with what changed, so that a save that changed nothing
// says so.
std::string SavedText(const std::vector<std::string>& options, const std::vector<std::string>& import) {
    if (options.empty() && import.empty()) return "选项保存完成!没有修改任何选项";
    const std::string importText = import.empty() ? "" : "导入设置保存完成!已修改: " + Listed(import);
    if (options.empty()) return importText;
    return "选项保存完成!已修改: " + Listed(options) + (importText.empty() ? "" : "。" + importText);
}

}  // namespace

void FrmSet::ComOK_Click() {
    if (WholeNumberOf(TxtQuantity.Text) < 1) {
        Tell("生成请购单时每张请购单记录数设置错误!");
        return;
    }
    suite::Connection* conn = nullptr;
    std::string err;
    bool saved = false;
    std::vector<std::string> changed, importChanged;
    try {
        m_.purchase.typeCode = RefPU.Value();
        conn = &entry::OpenSharedConnection(m_.session);
        conn->BeginTrans();
        changed = WriteOptions();
        RegisterPlanLinkButton(m_.session, OutboundText());
        importChanged = ImportSettingsChanges();
        saved = SaveImportSettings(err);
        if (saved)
            conn->CommitTrans();
        else
            RollBack(*conn);
    } catch (const suite::Error& e) {
        if (conn) RollBack(*conn);
        saved = false;
        err = entry::TranslateDbError(m_.errorTexts, e.Description());
    }
    if (!saved) {
        if (!err.empty()) Tell(err);
        return;
    }
    // The file names the document the committed options name.
    UpdateBillButtonMenu(m_.session, OutboundText());
    if (m_.session.ui) m_.session.ui->Notice(SavedText(changed, importChanged));
    Unload();
}

void FrmSet::ComCancel_Click() {
    if (m_.session.login) m_.session.login->TaskExec(db::right::kOptions, -1);
    Unload();
}

void FrmSet::ComHelp_Click() { ShowHelp(m_.session, this, ImportTabShown() ? "选项-导入设置.htm" : "选项.htm"); }

void FrmSet::RebuildQuantities() {
    m_.session.Require({entry::SessionMember::Ui});
    if (m_.session.ui->MessageBox("进行Tavrel单领料申请数量、材料出库数量整理吗?", "提示", suite::MsgIcon::Question,
                           suite::MsgButtons::YesNo) != suite::MsgAnswer::Yes)
        return;
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    try {
        conn.BeginTrans();
        db::qv_CalcMaterRdrecord(conn);
        conn.CommitTrans();
    } catch (const suite::Error& e) {
        RollBack(conn);
        Tell(entry::TranslateDbError(m_.errorTexts, e.Description()));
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
