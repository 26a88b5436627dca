#include "entry/shared_lookups.h"

#include <exception>

#include "entry/text.h"
#include "suite/db/workflow_columns.h"

namespace entry {
namespace {

// The suite writes flags as 1/0, some tools as -1 or True.
bool FlagIsTrue(const suite::FieldValue& value) {
    std::string t = Lower(Trim(value.Text()));
    return t == "1" || t == "-1" || t == "true";
}

}  // namespace

std::string NewGuidText(suite::GuidSource& source) {
    try {
        return suite::FormatGuid(source.NewGuid());
    } catch (const std::exception&) {
        return {};
    }
}

std::string NewGuidText() {
    try {
        static suite::RandomGuidSource source;
        return NewGuidText(source);
    } catch (const std::exception&) {
        return {};
    }
}

suite::Decimal GetInvChangeRate(ModuleState& m, const std::string& invCode, int16_t& groupType) {
    groupType = 0;
    suite::Decimal rate;
    try {
        const std::string sql =
            "select i.igrouptype, coalesce(c.ichangrate,0) as ichangrate from inventory i"
            " left join ComputationUnit c on i.csacomunitcode=c.ccomunitcode where i.cinvcode=?";
        suite::Recordset rs = OpenSharedConnection(m).Query(sql, {Trim(invCode)});
        if (rs.Eof()) return rate;
        rate = rs.Field("ichangrate").DecOrZero();
        const suite::FieldValue& type = rs.Field("igrouptype");
        groupType = type.IsNull() ? int16_t{0} : static_cast<int16_t>(type.Int());
    } catch (const std::exception&) {
        // no rate can be read: 0, which the callers take as no conversion
    }
    return rate;
}

suite::Decimal CurrentStockOf(suite::Connection& conn, const std::string& invCode) {
    auto sum = conn.Scalar(
        "select sum(iQuantity) from CurrentStock where cInvCode=? and coalesce(isotype,0)=0"
        " and coalesce(isodid,'')=''",
        {invCode});
    return sum && !sum->IsNull() ? sum->Dec() : suite::Decimal();
}

std::string GetInvPurPerson(ModuleState& m, const std::string& invCode) {
    auto value = OpenSharedConnection(m).Scalar("select coalesce(cPurPersonCode,'') from inventory where cinvcode=?", {Trim(invCode)});
    return value ? value->Text() : std::string();
}

bool HasPendingTask(ModuleState& m, int32_t planId) {
    try {
        const suite::Login& login = m.session.Login();
        const std::string sql =
            "select count(*) from q9workflow.table_task"
            " where cuserid in (select cpsn_num from UserHRPersonContro where cuser_id=?)"
            " and taskyear=? and caccountid=? and ctk_state=" +
            std::to_string(suite::workflow_column::kTaskOpen) +
            " and trim(cvoucherid)=? and trim(cVoucherType)='7201'";
        auto count = OpenSharedConnection(m).Scalar(
            sql, {login.cUserId(), login.cIYear(), login.cAcc_Id(), std::to_string(planId)});
        return count && count->Int() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool WorkflowForbidsEdit(ModuleState& m, int32_t planId, const std::string& planCode) {
    try {
        const suite::Login& login = m.session.Login();
        const std::string sql =
            "select r.bModifyBizData from"
            " (select PDID, bModifyBizData from q9workflow.Table_WorkFlowRelease"
            "  union select PDID, bModifyBizData from q9workflow.Table_WorkFlowReleaseHistory) r"
            " where r.PDID in (select PDID from q9workflow.WF_ActiveFlow where cYear=? and cAcc_Id=?"
            "   and VoucherCode=? and trim(voucherid)=? and trim(VoucherType)='7201')";
        suite::Recordset rs = OpenSharedConnection(m).Query(
            sql, {login.cIYear(), login.cAcc_Id(), planCode, std::to_string(planId)});
        // One definition of the running flow that forbids it is enough to refuse.
        for (; !rs.Eof(); rs.MoveNext())
            if (!FlagIsTrue(rs.Field(0))) return true;
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace entry
