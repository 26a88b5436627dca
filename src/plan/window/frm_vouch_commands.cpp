// The one command handler of the plan window: it matches the key, hands the work to the command
// and ends any command that fails with the window's read error, leaving the window usable.
#include <filesystem>
#include <map>

#include "entry/notify.h"
#include "plan/window/frm_vouch.h"
#include "suite/error.h"
#include "suite/interaction.h"
#include "suite/services.h"

namespace plan {

void FrmVouch::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string& cMenuId) {
    try {
        Dispatch(cButtonId, cMenuId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;  // a person's answer that does not fit is no failure of the command
    } catch (const std::exception&) {
        entry::Notify(m_, "单据读取数据错误!");
    }
}

void FrmVouch::Dispatch(const std::string& cButtonId, const std::string& cMenuId) {
    // Drop-down items first; after the work-plan and linked-query items the buttons are matched
    // as well, but their parents run no command of their own.
    if (cMenuId == "cworkplan") WorkPlanCommand();
    if (cMenuId == "next") LinkQuery("next");
    if (cMenuId == "perview") LinkQuery("per");
    if (cMenuId == "cplan") LinkQuery("plan");
    if (cMenuId == "Copyvouch") {
        CopyVoucher();
        return;
    }

    using Command = std::function<void()>;
    const std::map<std::string, Command> commands = {
        {"planexport", [this] { ImportFromSpreadsheet(); }},
        {"submit", [this] { SubmitCommand(); }},
        {"cancel", [this] { CancelCommand(); }},
        {"seekcheck1", [this] { voucher.RequestAudit(); }},
        {"seekcheck", [this] { SeekCheck(); }},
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
        {"check", [this] { CheckVoucher(); }},
        {"uncheck", [this] { UncheckVoucher(); }},
        {"close", [this] { CloseCommand(); }},
        {"open", [this] { OpenCommand(); }},
        {"addarow", [this] { ctlVoucher1.AddLine(); }},
        {"deletearow", [this] { ctlVoucher1.RemoveLine(); }},
        {"refresh",
         [this] {
             voucher.ReloadVoucher();
             SetTB("over");
             CheckSC();
             HXToolbar1.RefreshToolbar();
         }},
        {"firstpage", [this] { Browse("firstpage"); }},
        {"prepage", [this] { Browse("prepage"); }},
        {"nextpage", [this] { Browse("nextpage"); }},
        {"lastpage", [this] { Browse("lastpage"); }},
        {"august", [this] { ApproveVoucher(); }},
        {"back", [this] { BackVoucher(); }},
        {"print", [this] { PrintVoucher(0); }},
        {"printview", [this] { PrintVoucher(1); }},
        {"export", [this] { PrintVoucher(2); }},
        {"locate", [this] { LocateVoucher(); }},
    };
    auto found = commands.find(cButtonId);
    if (found != commands.end()) found->second();
}

void FrmVouch::Help() {
    if (!m_.gLogin || !m_.gSuite) throw suite::Error(91, "对象变量或 With 块变量未设置");
    std::filesystem::path file = std::filesystem::path(m_.gLogin->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    m_.gSuite->Help().ShowTopic(this, file.string(), 0, "Tavrel单.htm");
}

}  // namespace plan
