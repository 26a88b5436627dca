// The plan window's own commands: its drop-down items, the commands only a plan has, and the
// refresh, which also renews the portal toolbar.
#include <map>

#include "entry/notify.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"
#include "suite/console/interaction.h"
#include "suite/services/services.h"

namespace plan {

bool FrmVouch::MenuItemCommand(const std::string& cMenuId) {
    // After the work-plan and linked-query items the buttons are matched as well, but their
    // parents run no command of their own.
    if (cMenuId == "cworkplan") WorkPlanCommand();
    if (cMenuId == "next") LinkQuery("next");
    if (cMenuId == "perview") LinkQuery("per");
    if (cMenuId == "cplan") LinkQuery("plan");
    if (cMenuId != "Copyvouch") return false;
    CopyVoucher();
    return true;
}

void FrmVouch::AddOwnCommands(std::map<std::string, Command>& commands) {
    commands.insert({
        {"planexport", [this] { ImportFromSpreadsheet(); }},
        {"submit", [this] { SubmitCommand(); }},
        {"cancel", [this] { CancelCommand(); }},
        {"seekcheck1", [this] { voucher.RequestAudit(); }},
        {"seekcheck", [this] { SeekCheck(); }},
        {"close", [this] { CloseCommand(); }},
        {"open", [this] { OpenCommand(); }},
        {"august", [this] { ApproveVoucher(); }},
    });
}

void FrmVouch::Refresh() {
    voucher.ReloadVoucher();
    SetTB("over");
    CheckSC();
    HXToolbar1.RefreshToolbar();
}

}  // namespace plan
