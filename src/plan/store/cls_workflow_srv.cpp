/*
 * Links the workflow engine to the plan voucher: submitting and withdrawing go straight to the
 * shared workflow functions, while approval decisions and their undoing are carried out here. The
 * two audit methods unpack the XML texts they get, work on the connection of a long transaction
 * and write the outcome back into the same arguments. Exceptions inside them end as a false
 * result, with the message both in errMsg and in bizData. The Hxts value comes in with keyData and
 * is written back there once the work is done, so the caller should go on with the returned text.
 */
#include "plan/store/cls_workflow_srv.h"

#include <exception>

#include "db/workflow_states.h"
#include "entry/store_support.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_state.h"
#include "plan/store/plan_workflow.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

// The plan id of keyData as digits; anything but a whole number is a type mismatch.
std::string WholeId(const std::string& text) {
    // Both audit methods call this before they request a connection, and their catch turns the
    // mismatch into an errmsg answer, so a malformed id never gets as far as a statement.
    auto id = entry::WholeNumber(text);
    if (!id) throw suite::Error(13, "类型不匹配");
    return std::to_string(*id);
}

}  // namespace

bool clsWorkFlowSrv::DoSubmit(std::string& bizObjectID, std::string& eventID, std::string& VoucherId,
                              std::string& VoucherType, std::string& context, suite::LoginContext& callerCtx,
                              std::string& m_hxts, bool& isWfcontrolled, std::string& strErr, suite::Login* Login,
                              std::string& cbilltype) {
    (void)context, (void)isWfcontrolled, (void)Login, (void)cbilltype;
    // Replaces whatever type the caller passed; the argument is a reference, so the caller sees
    // the new value too.
    VoucherType = "7201";
    return workflow_detail::SubmitPlan(session_, bizObjectID, eventID, VoucherId, VoucherType, callerCtx, m_hxts, strErr,
                                       false);
}

bool clsWorkFlowSrv::UndoSubmit(std::string& bizObjectID, std::string& eventID, std::string& VoucherId,
                                std::string& VoucherType, suite::LoginContext& callerCtx, std::string& m_hxts,
                                bool& isWfcontrolled, std::string& strErr, std::string& cVoucherCode,
                                suite::Login* Login) {
    (void)isWfcontrolled, (void)Login;
    // Unlike DoSubmit, this passes the voucher type on as the caller gave it.
    return WorkflowUndoSubmit(session_, bizObjectID, eventID, VoucherId, VoucherType, callerCtx, m_hxts, strErr,
                              cVoucherCode);
}

// The caller owns the returned login. The token is applied first, then the task id, and the
// subsystem login comes last, on an object that already holds both.
std::unique_ptr<suite::Login> clsWorkFlowSrv::BuildLogin(const suite::LoginContext& calledCtx, bool& known) {
    std::unique_ptr<suite::Login> login = WorkflowServicesOf(session_).NewLogin();
    known = login->ConstructFromToken(calledCtx.token);
    login->SetTaskID(calledCtx.TaskID);
    login->SubSystemLogin("WT");
    return login;
}

bool clsWorkFlowSrv::DoAudition(std::string& keyData, std::string& auditAction, std::string& bizData,
                                suite::LoginContext& calledCtx, std::string& errMsg) {
    // Declared outside the try so that the catch can still add errmsg to it; if the failure came
    // before Load, bizData is replaced by a document that holds little more than the message.
    suite::BizDataXml biz;
    try {
        bool result = true;
        suite::AuditActionXml action;
        action.Load(auditAction);
        const std::string act = action.GetItem("Action");
        suite::KeyDataXml key;
        key.Load(keyData);
        const std::string id = WholeId(key.GetItem("VoucherId"));
        const std::string type = key.GetItem("VoucherType");
        std::string hxts = key.GetItem("Hxts");
        biz.Load(bizData);
        WriteTrace(session_, "DoAudition-keyData:" + keyData);

        bool known = false;
        std::unique_ptr<suite::Login> login = BuildLogin(calledCtx, known);
        // The connection is only borrowed from ltm, which therefore has to live until the last
        // statement has run.
        std::unique_ptr<suite::LongTransaction> ltm = WorkflowServicesOf(session_).NewLongTransaction();
        suite::Connection& conn = ltm->RequestConnection();

        if (act == "Agree")
            result = VerifyVoucherAgree(*login, conn, type, id, biz, hxts, key);
        else if (act == "Reject")
            result = VerifyVoucherReject(*login, conn, type, id, biz, hxts);
        else if (act == "Disagree")
            result = VerifyVoucherDisagree(*login, conn, type, id, biz, hxts);
        WriteTrace(session_, std::string("DoAudition-DoAudition") + (result ? "True" : "False"));
        WriteTrace(session_, "DoAudition-after Agree");

        bizData = biz.Text();
        // Set after the verify call, so that a stamp changed by it reaches keyData; this happens
        // for a false result as well, while an exception leaves keyData as it came.
        key.SetItem("Hxts", hxts);
        WriteTrace(session_, "DoAudition-" + key.Text());
        keyData = key.Text();
        // The message is taken from biz, so text the caller had in errMsg does not survive a run
        // without exception. UndoAudition differs: there the incoming errMsg is an input.
        errMsg = biz.GetItem("errmsg");
        WriteTrace(session_, "DoAudition OK" + errMsg);
        return result;
    } catch (const std::exception& e) {
        errMsg = e.what();
        biz.SetItem("errmsg", errMsg);
        WriteTrace(session_, "DoAudition-after ErrHandler" + errMsg);
        bizData = biz.Text();
        return false;
    }
}

bool clsWorkFlowSrv::UndoAudition(std::string& keyData, std::string& auditAction, std::string& bizData,
                                  suite::LoginContext& calledCtx, std::string& errMsg) {
    (void)auditAction;
    suite::BizDataXml biz;
    // The single way out for refusals and errors: it puts the text into errMsg and biz, and only
    // then writes biz to bizData. Items meant for the engine must therefore be set before calling
    // it. It leaves keyData untouched, so the caller keeps its old stamp.
    auto fail = [&](const std::string& text) {
        errMsg = text;
        WriteTrace(session_, "UndoAudition:ErrHandler =" + text);
        biz.SetItem("errmsg", text);
        bizData = biz.Text();
        WriteTrace(session_, "UndoAudition:ErrHandler:" + text);
        return false;
    };
    try {
        WriteTrace(session_, "UndoAudition:Entered UndoAudition");
        suite::KeyDataXml key;
        key.Load(keyData);
        const std::string id = WholeId(key.GetItem("VoucherId"));
        const std::string type = key.GetItem("VoucherType");
        std::string hxts = key.GetItem("Hxts");
        biz.Load(bizData);

        bool known = false;
        BuildLogin(calledCtx, known);  // as the approval builds it; nothing here uses it
        std::unique_ptr<suite::LongTransaction> ltm = WorkflowServicesOf(session_).NewLongTransaction();
        WriteTrace(session_, "UndoAudition:Before Set Conn = obj.RequestConnection");
        suite::Connection& conn = ltm->RequestConnection();
        WriteTrace(session_, "UndoAudition:Conn =" + suite::RedactConnectionTexts(conn.ConnectionString()));

        const WfVoucherInfo info = ReadWfVoucherInfo(type);
        const suite::Param keyParam = entry::IdParam(id);
        // View and column names cannot be bound as parameters, so they come from the voucher
        // type's info and are joined into the text; the id itself is bound.
        const std::string sql = "select * from " + info.mainview + " where " + info.mainkey + " = ?";
        suite::Recordset rs = conn.Query(sql, {keyParam});
        WriteTrace(session_, "UndoAudition-rst.Source:" + sql);
        if (rs.Eof()) {
            const std::string text = WfMessage(session_, kMsgRowChanged);
            biz.SetItem("errMsg", text);
            return fail(text);
        }
        const std::string state = rs.Text("iverifystate");
        // Copies the row as it stood before any change; only the branch that hands a final
        // approval back to the engine uses it, as domHead.
        pugi::xml_document row;
        suite::SaveRecordset(rs, row);
        WriteTrace(session_, "UndoAudition-intVerifyState" + state);

        bool result = false;
        // The engine could not undo a final approval on its side: the plan stays approved and
        // the engine gets the row back with its reason.
        if (db::flow::Is(state, db::flow::kApproved) && !errMsg.empty()) {
            biz.SetItem("errMsg", errMsg);
            biz.SetItem("domHead", suite::XmlText(row));
            return fail(errMsg);
        }
        // Undone only where the window's unverify would be: nothing made from the plan yet.
        if (std::optional<PlanState> stored = ReadPlanState(conn, keyParam)) {
            if (std::optional<std::string> refusal = RefusalOf(*stored, PlanChange::UndoApproval))
                return fail(*refusal);
        }
        // Both a final approval and a disapproval go back to the submitted state. In any other
        // state no update runs and result stays false, though keyData and bizData are still
        // written back.
        if (db::flow::Is(state, db::flow::kApproved) || db::flow::Is(state, db::flow::kDisapproved)) {
            // State, chandler and dveridate have to change together: GridMouseUp takes a filled
            // chandler for a verified plan and would go on offering to close or open its lines. An
            // update that meets no row is reported as a failure.
            if (conn.Execute("update " + info.basetbl +
                                 " set iverifystate = " + db::flow::Text(db::flow::kSubmitted) +
                                 ", chandler = NULL, dveridate = NULL where " + info.basekey +
                                 " = ?",
                             {keyParam}) == 0)
                return fail(WfMessage(session_, kMsgNotUpdated));
            // Read after the update, because a stamp taken earlier would describe the row before
            // this change and the engine would carry an outdated one into its next call.
            hxts = workflow_detail::CurrentStamp(conn, info, keyParam);
            WriteTrace(session_, "UndoAudition:m_hxts");
            result = true;
        }
        WriteTrace(session_, "UndoAudition:ok" + errMsg);
        key.SetItem("Hxts", hxts);
        keyData = key.Text();
        bizData = biz.Text();
        return result;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

// Leaves all arguments as they were passed and answers false.
bool clsWorkFlowSrv::HandleBizException(std::string& keyData, std::string& auditAction, std::string& handleResult,
                                        std::string& bizData, suite::LoginContext& calledCtx, std::string& errMsg) {
    (void)keyData, (void)auditAction, (void)handleResult, (void)bizData, (void)calledCtx, (void)errMsg;
    return false;
}

}  // namespace plan
