// The plan window's commands "submit" and "cancel": the plan shown is handed to the approval
// workflow or its submission taken back, inside a long transaction of the window's own.
#include "entry/notify.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_voucher.h"
#include "plan/store/plan_workflow.h"

namespace plan {
namespace {

constexpr const char* kSubmitEvent = "7201.Submit";

// The context the audit service receives: the plan module's sub-system and the user's task and
// token.
suite::LoginContext WindowContext(const suite::Login& login) {
    return suite::LoginContext{"ST", login.TaskID(), login.userToken()};
}

void Tell(const entry::Session& session, const std::string& text) { entry::Notify(session, text, ""); }

}  // namespace

void PlanVoucher::SubmitVoucher() {
    const suite::Login& login = entry::LoginOf(m_.session);
    suite::LoginContext ctx = WindowContext(login);
    pugi::xml_document head, body;
    ctlVoucher1.GetVoucherDom(head, body);
    const std::string id = entry::GetRowValue(head, "id");
    const std::string hxts = entry::GetRowValue(head, "hxts");
    std::string strErr;

    std::unique_ptr<suite::LongTransaction> ltm = CreateLtmService(m_.session);
    if (!ltm) {
        if (WorkflowSubmit(m_.session, kPlanCard, kSubmitEvent, id, ctx, hxts, strErr)) {
            Tell(m_.session, "提交成功");
            hooks_.RunCommand("refresh");
        } else {
            Tell(m_.session, strErr);
        }
        return;
    }
    ltm->Start(login.HxDbName());
    ltm->BeginTransaction();
    if (WorkflowSubmit(m_.session, kPlanCard, kSubmitEvent, id, ctx, hxts, strErr)) {
        ltm->Commit();
        Tell(m_.session, "提交成功");
    } else {
        ltm->Rollback();
        Tell(m_.session, strErr);
    }
    ltm->Finish();
    ltm.reset();
    ReloadVoucher();
    hooks_.SetTB("over");
    hooks_.CheckSC();
}

void PlanVoucher::UndoSubmitVoucher() {
    const suite::Login& login = entry::LoginOf(m_.session);
    suite::LoginContext ctx = WindowContext(login);
    pugi::xml_document head, body;
    ctlVoucher1.GetVoucherDom(head, body);
    const std::string id = entry::GetRowValue(head, "id");
    const std::string hxts = entry::GetRowValue(head, "hxts");
    const std::string code = entry::GetRowValue(head, "ccode");
    std::string strErr;

    // Without a long-transaction service the withdrawal goes the submission's way: the shared
    // procedure then fails on its own service and the user is told why.
    std::unique_ptr<suite::LongTransaction> ltm = CreateLtmService(m_.session);
    if (ltm) {
        ltm->Start(login.HxDbName());
        ltm->BeginTransaction();
    }
    if (WorkflowUndoSubmit(m_.session, kPlanCard, kSubmitEvent, id, kPlanCard, ctx, hxts, strErr, code)) {
        if (ltm) ltm->Commit();
        Tell(m_.session, "撤销成功");
    } else {
        if (ltm) ltm->Rollback();
        Tell(m_.session, strErr);
    }
    if (ltm) ltm->Finish();
    ltm.reset();
    hooks_.RunCommand("refresh");
}

}  // namespace plan
