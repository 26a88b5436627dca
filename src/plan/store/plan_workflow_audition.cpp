// The approver's actions on a plan as the engine's DoAudition dispatches them: agree (finally
// approve), disagree (disapprove) and reject (return to the maker).
#include <exception>

#include "db/workflow_states.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "plan/store/cls_workflow_srv.h"
#include "plan/store/plan_changes.h"
#include "plan/store/plan_state.h"
#include "plan/store/plan_voucher.h"
#include "plan/store/plan_workflow.h"

namespace plan {
namespace {

// " and " + the version test, when the engine handed a version; its parameter goes first.
std::string VersionTest(const std::string& hxts, suite::Params& params) {
    if (hxts.empty()) return {};
    params.push_back(entry::Trim(hxts));
    return "CAST(hxts AS VARCHAR(20)) = ? and ";
}

// Why the stored plan's state forbids the approver's action; nullopt when it allows it or when
// the plan is gone (the statement that follows then says so).
std::optional<std::string> ActionRefusal(suite::Connection& conn, const std::string& voucherId, PlanChange change) {
    std::optional<PlanState> stored = ReadPlanState(conn, entry::IdParam(voucherId));
    return stored ? RefusalOf(*stored, change) : std::nullopt;
}

}  // namespace

bool clsWorkFlowSrv::VerifyVoucherAgree(suite::Login& login, suite::Connection& conn, const std::string& voucherType,
                                        const std::string& voucherId, suite::BizDataXml& bizData, std::string& hxts,
                                        suite::KeyDataXml& keyData) {
    (void)keyData;  // the new version reaches keyData through hxts
    auto fail = [&](const std::string& text) {
        bizData.SetItem("errmsg", text);
        WriteTrace(session_, "VerifyVoucherAgree:错误处理" + text);
        return false;
    };
    try {
        WriteTrace(session_, "VerifyVoucherAgree-VoucherType:" + voucherType);
        WriteTrace(session_, "VerifyVoucherAgree-strVoucherInfo:" + GetWfVoucherInfo(voucherType));
        const WfVoucherInfo info = ReadWfVoucherInfo(voucherType);
        WriteTrace(session_, "VerifyVoucherAgree-strVoucherInfo IS OK");

        const std::string closed = CheckPlanOpen(session_, voucherId, voucherType, conn);
        if (!closed.empty()) {
            bizData.SetItem("errMsg", closed);
            return false;
        }
        const suite::Param key = entry::IdParam(voucherId);
        suite::Params params;
        const std::string sql =
            "select * from " + info.mainview + " where " + VersionTest(hxts, params) + info.mainkey + " = ?";
        params.push_back(key);
        WriteTrace(session_, "VerifyVoucherAgree rst.Source:" + sql);
        if (conn.Query(sql, params).Eof()) {
            const std::string text = WfMessage(session_, kMsgRowChanged);
            bizData.SetItem("errMsg", text);
            return fail(text);
        }
        WriteTrace(session_, "VerifyVoucherAgree objVoucherCO strErr:");
        if (auto refusal = ActionRefusal(conn, voucherId, PlanChange::Agree)) return fail(*refusal);
        // The agreement verifies the plan: it is held against its quotas as every verification is,
        // in the engine's transaction, so a refusal leaves the plan in approval and no step recorded.
        if (auto excess = QuotaRefusalAtVerify(session_, conn, entry::WholeNumber(voucherId).value_or(0)))
            return fail(*excess);

        // A final approval without a named approver would leave the plan approved but not verified.
        const std::string user = login.cUserName();
        if (entry::Trim(user).empty()) return fail("审批人不明,不能审批!");
        const long long rows = conn.Execute("update " + info.basetbl + " set iverifystate = " +
                                                db::flow::Text(db::flow::kApproved) +
                                                ", chandler = ?, dveridate = ? where " + info.basekey + " = ?",
                                            {user, suite::CanonicalDateText(login.curdate()), key});
        if (rows == 0) {
            const std::string text = WfMessage(session_, kMsgNotUpdated);
            bizData.SetItem("errMsg", text);
            return fail(text);
        }
        hxts = workflow_detail::CurrentStamp(conn, info, key);
        WriteTrace(session_, "VerifyVoucherAgree succeed:" + hxts);
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

bool clsWorkFlowSrv::VerifyVoucherDisagree(suite::Login& login, suite::Connection& conn,
                                           const std::string& voucherType, const std::string& voucherId,
                                           suite::BizDataXml& bizData, const std::string& hxts) {
    (void)login;
    auto fail = [&](const std::string& text) {
        bizData.SetItem("errmsg", text);
        WriteTrace(session_, "VerifyVoucherDisagree ErrHandler:" + text);
        return false;
    };
    try {
        WriteTrace(session_, "VerifyVoucherDisagree-VoucherType:" + voucherType);
        WriteTrace(session_, "VerifyVoucherDisagree-strVoucherInfo:" + GetWfVoucherInfo(voucherType));
        const WfVoucherInfo info = ReadWfVoucherInfo(voucherType);
        WriteTrace(session_, "VerifyVoucherDisagree m_hxts" + hxts);

        const std::string closed = CheckPlanOpen(session_, voucherId, voucherType, conn);
        if (!closed.empty()) return fail(closed);
        if (auto refusal = ActionRefusal(conn, voucherId, PlanChange::Disagree)) return fail(*refusal);
        suite::Params params;
        // A plan disapproved already is not disapproved twice.
        const std::string disapproved = db::flow::Text(db::flow::kDisapproved);
        const std::string sql = "update " + info.basetbl + " set iverifystate = " + disapproved +
                                " where iverifystate <> " + disapproved + " and " + VersionTest(hxts, params) +
                                info.basekey + " = ?";
        params.push_back(entry::IdParam(voucherId));
        if (conn.Execute(sql, params) == 0) return fail(WfMessage(session_, kMsgRowChanged));
        WriteTrace(session_, "VerifyVoucherDisagree ok");
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

bool clsWorkFlowSrv::VerifyVoucherReject(suite::Login& login, suite::Connection& conn, const std::string& voucherType,
                                         const std::string& voucherId, suite::BizDataXml& bizData,
                                         const std::string& hxts) {
    (void)login;
    auto fail = [&](const std::string& text) {
        bizData.SetItem("errmsg", text);
        return false;
    };
    try {
        const WfVoucherInfo info = ReadWfVoucherInfo(voucherType);
        if (auto refusal = ActionRefusal(conn, voucherId, PlanChange::Reject)) return fail(*refusal);
        suite::Params params;
        // A count never set counts as no return yet.
        const std::string sql = "update " + info.basetbl + " set ireturncount = coalesce(ireturncount, 0) + 1 where " +
                                VersionTest(hxts, params) + info.basekey + " = ?";
        params.push_back(entry::IdParam(voucherId));
        if (conn.Execute(sql, params) == 0) return fail(WfMessage(session_, kMsgRowChanged));
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace plan
