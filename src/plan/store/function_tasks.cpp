// Claiming and releasing a function task of the suite for the login's year: public members of
// the plan window kept for callers outside the module.
#include <cstdint>

#include "plan/store/plan_voucher.h"
#include "suite/console/interaction.h"

namespace plan {
namespace {

constexpr uint32_t kEFail = 0x80004005u;
constexpr uint32_t kAbortLimitReached = 0x80040E31u;  // a command that ran out of time

// Without a user interface the text is dropped, and the caller has only the false answer to go by.
void Show(const entry::Session& session, const std::string& text, suite::MsgIcon icon) {
    if (session.ui) session.ui->MessageBox(text, "提示", icon, suite::MsgButtons::Ok);
}

// The error number is compared by its bits: a signed -2147467259 equals 0x80004005.
bool Is(const suite::Error& e, uint32_t number) { return static_cast<uint32_t>(e.Number()) == number; }

}  // namespace

// Answers true only when TaskExec grants the task; a missing login, a refusal and a thrown suite
// error each show a message and give false.
bool PlanVoucher::ApplyTask(const std::string& TaskID) {
    if (!m_.session.login) {
        Show(m_.session, "系统管理或注册服务程序工作异常,不能进行功能申请,请检查网络环境。", suite::MsgIcon::Critical);
        return false;
    }
    suite::Login& login = *m_.session.login;
    try {
        login.ClearError();
        if (login.TaskExec(TaskID, 3, login.cIYear())) return true;
        // Fetched before the ClearError below; a general text stands in when it is empty.
        std::string holder = login.ShareString();
        Show(m_.session, holder.empty() ? std::string("共享(网络)冲突或没有此项操作的权限，请稍后再试。") : holder,
             suite::MsgIcon::Information);
        login.ClearError();
    } catch (const suite::Error& e) {
        // These two numbers are told as a conflict worth retrying, others with their own
        // description.
        Show(m_.session, Is(e, kEFail) || Is(e, kAbortLimitReached) ? std::string("因数据库操作出现冲突，请重试此操作！")
                                                              : std::string(e.Description()),
             suite::MsgIcon::Exclamation);
    }
    return false;
}

// Mirrors ApplyTask with 0 in place of 3, but a plain refusal by TaskExec shows no message: only a
// missing login or a thrown error does.
bool PlanVoucher::FreeTask(const std::string& TaskID) {
    if (!m_.session.login) {
        Show(m_.session, "系统管理或注册服务程序工作异常,不能进行功能释放,请检查网络环境。", suite::MsgIcon::Critical);
        return false;
    }
    suite::Login& login = *m_.session.login;
    try {
        login.ClearError();
        if (login.TaskExec(TaskID, 0, login.cIYear())) return true;
        login.ClearError();
    } catch (const suite::Error& e) {
        Show(m_.session, Is(e, kEFail) ? std::string("保存成功，但释放功能失败！") : std::string(e.Description()),
             suite::MsgIcon::Information);
    }
    return false;
}

// An empty id answers false without a message, just as a refused claim answers false.
bool PlanVoucher::ApplyTaskIfAny(const std::string& TaskID) { return !TaskID.empty() && ApplyTask(TaskID); }

bool PlanVoucher::FreeTaskIfAny(const std::string& TaskID) { return !TaskID.empty() && FreeTask(TaskID); }

}  // namespace plan
