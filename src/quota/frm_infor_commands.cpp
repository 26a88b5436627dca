// The one command handler of the quota window, and the commands that change the shown voucher's
// state: verify, unverify, delete and refresh. A command that fails ends with the window's read
// error and leaves the window usable.
#include <filesystem>
#include <functional>
#include <map>

#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "entry/workflow_checks.h"
#include "quota/frm_infor.h"
#include "quota/quota_toolbar.h"
#include "suite/error.h"
#include "suite/services.h"

namespace quota {

using entry::CommandRight;

void FrmInfor::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string& cMenuId) {
    try {
        Dispatch(cButtonId, cMenuId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;  // a person's answer that does not fit is no failure of the command
    } catch (const std::exception&) {
        entry::Notify(m_, "单据读取数据错误!");
    }
}

void FrmInfor::Dispatch(const std::string& cButtonId, const std::string& cMenuId) {
    // The copy item of "add" is no command here, and does not add either.
    if (cMenuId == "Copyvouch") return;
    using Command = std::function<void()>;
    const std::map<std::string, Command> commands = {
        {"help", [this] { Help(); }},
        {"mb",
         [this] {
             LoadTemplate();
             voucher.ReloadVoucher();
             Form_Resize();
         }},
        {"add", [this] { AddVoucher(); }},
        {"save", [this] { SaveVoucher(); }},
        {"del", [this] { DeleteCommand(); }},
        {"edit", [this] { EditVoucher(); }},
        {"check", [this] { CheckCommand(); }},
        {"uncheck", [this] { UncheckCommand(); }},
        {"addarow", [this] { ctlVoucher1.AddLine(); }},
        {"deletearow", [this] { ctlVoucher1.RemoveLine(); }},
        {"refresh", [this] { Refresh(); }},
        {"firstpage", [this] { Browse("firstpage"); }},
        {"lastpage", [this] { Browse("lastpage"); }},
        {"prepage", [this] { Browse("prepage"); }},
        {"nextpage", [this] { Browse("nextpage"); }},
        {"back", [this] { BackVoucher(); }},
        {"print", [this] { PrintVoucher(0); }},
        {"printview", [this] { PrintVoucher(1); }},
        {"export", [this] { PrintVoucher(2); }},
        {"locate", [this] { LocateVoucher(); }},
    };
    auto found = commands.find(cButtonId);
    if (found != commands.end()) found->second();
}

void FrmInfor::Help() {
    if (!m_.gLogin || !m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::filesystem::path file = std::filesystem::path(m_.gLogin->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    m_.gSuite->Help().ShowTopic(this, file.string(), 0, "部门费用定额.htm");
}

void FrmInfor::SetTB(const std::string& ZT) {
    ApplyToolbarMode(Toolbar1, ZT, [this] { return entry::IsPlanWorkflowOn(m_); });
    HXToolbar1.RefreshToolbar();
}

void FrmInfor::CheckSC() {
    ApplyQuotaStates(Toolbar1, ShownQuota{voucher.ShownId(), HeadOrEmpty("verify")});
    HXToolbar1.RefreshToolbar();
}

void FrmInfor::Refresh() {
    voucher.ReloadVoucher();
    SetTB("over");
    CheckSC();
}

void FrmInfor::DeleteCommand() {
    CommandRight right(m_, "ST090903");
    if (!right.Claim()) return;
    if (!entry::Trim(HeadOrEmpty("verify")).empty()) return Tell("单据已审核,不能删除!", suite::MsgIcon::Exclamation);
    voucher.DeleteVoucher();
    // Deleted or not, the window ends on the last voucher.
    HXToolbar1_OnCommand(0, "lastpage", "");
}

void FrmInfor::CheckCommand() {
    CommandRight right(m_, "ST090904");
    if (!right.Claim()) return;
    if (ctlVoucher1.VoucherState() != 0) return;
    voucher.VerifyVoucher();
    SetTB("over");
    CheckSC();
}

void FrmInfor::UncheckCommand() {
    CommandRight right(m_, "ST090905");
    if (!right.Claim()) return;
    if (entry::Trim(HeadOrEmpty("verify")).empty()) return Tell("单据未审核,不能弃审!", suite::MsgIcon::Exclamation);
    voucher.UnverifyVoucher();
    SetTB("over");
    CheckSC();
}

}  // namespace quota
