#include "entry/shared_lookups.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "db/stored_number_texts.h"
#include "entry/text.h"
#include "suite/db/workflow_columns.h"
#include "suite/services/flow_year.h"

namespace entry {
namespace {

// The suite writes flags as 1/0, some tools as -1 or True.
bool FlagIsTrue(const suite::FieldValue& value) {
    std::string t = Lower(Trim(value.Text()));
    return t == "1" || t == "-1" || t == "true";
}

}  // namespace

// A key that could not be made is no key: an empty one would name every caller's row or table
// alike, so the failure reaches the caller, in words it shows.
std::string NewGuidText(suite::GuidSource& source) {
    try {
        return suite::FormatGuid(source.NewGuid());
    } catch (const suite::Error&) {
        throw;
    } catch (const std::exception& e) {
        throw suite::Error(-1, std::string("无法生成标识: ") + e.what());
    }
}

std::string NewGuidText() {
    static suite::RandomGuidSource source;
    return NewGuidText(source);
}

suite::Decimal GetInvChangeRate(Session& session, const std::string& invCode, int16_t& groupType) {
    groupType = 0;
    suite::Decimal rate;
    try {
        const std::string sql =
            "select i.igrouptype, coalesce(c.ichangrate,0) as ichangrate from inventory i"
            " left join ComputationUnit c on i.csacomunitcode=c.ccomunitcode where i.cinvcode=?";
        suite::Recordset rs = OpenSharedConnection(session).Query(sql, {Trim(invCode)});
        if (rs.Eof()) return rate;
        rate = rs.Field("ichangrate").DecOrZero();
        const suite::FieldValue& type = rs.Field("igrouptype");
        groupType = type.IsNull() ? int16_t{0} : static_cast<int16_t>(type.Int());
    } catch (const std::exception&) {
        // no rate can be read: 0, which the callers take as no conversion
    }
    return rate;
}

namespace {
constexpr const char* kStockOnHand = " from CurrentStock where coalesce(isotype,0)=0 and coalesce(isodid,'')=''";
}

// A stock row a file account holds as text is read by the rule of typed numbers, or refused naming it.
suite::Decimal CurrentStockOf(suite::Connection& conn, const std::string& invCode) {
    return db::SumStoredNumbers(conn, "iQuantity", std::string(kStockOnHand) + " and cInvCode=?", {invCode},
                                "'现存量 仓库[' || coalesce(cWhCode, '') || '] 存货[' || cInvCode || ']'", "数量",
                                "计算现存量")
        .value_or(suite::Decimal());
}

// One statement of one sum per code, each the one-item look-up (a server's codes fold case), so the
// figures are the same as item by item.
std::map<std::string, suite::Decimal> CurrentStocksOf(suite::Connection& conn, const std::vector<std::string>& invCodes) {
    constexpr size_t kCodesPerStatement = 100;
    std::map<std::string, suite::Decimal> stocks;
    std::vector<std::string> codes;
    for (const std::string& code : invCodes)
        if (stocks.emplace(code, suite::Decimal()).second) codes.push_back(code);
    for (size_t from = 0; from < codes.size(); from += kCodesPerStatement) {
        const size_t to = std::min(codes.size(), from + kCodesPerStatement);
        std::string sql;
        suite::Params params;
        for (size_t i = from; i < to; ++i) {
            sql += std::string(i == from ? "" : " union all ") + "select " + std::to_string(i) + " as n, sum(iQuantity) as stock, " +
                   db::StoredTextCount(conn, "iQuantity") + " as texts" + kStockOnHand + " and cInvCode=?";
            params.push_back(codes[i]);
        }
        std::optional<suite::FileEngineStatements> storageClasses;
        if (db::NumbersMayBeTexts(conn)) storageClasses.emplace(conn);
        for (suite::Recordset rs = conn.Query(sql, params); !rs.Eof(); rs.MoveNext()) {
            const std::string& code = codes.at(static_cast<size_t>(rs.Field(0).Int()));
            // An item with stock rows held as texts is read alone, its texts by the rule.
            if (!rs.Field(2).DecOrZero().IsZero())
                stocks[code] = CurrentStockOf(conn, code);
            else if (!rs.Field(1).IsNull())
                stocks[code] = rs.Field(1).Dec();
        }
    }
    return stocks;
}

std::string GetInvPurPerson(Session& session, const std::string& invCode) {
    auto value = OpenSharedConnection(session).Scalar("select coalesce(cPurPersonCode,'') from inventory where cinvcode=?", {Trim(invCode)});
    return value ? value->Text() : std::string();
}

bool HasPendingTask(Session& session, int32_t planId) {
    try {
        const suite::Login& login = session.Login();
        const std::string sql =
            "select count(*) from q9workflow.table_task"
            " where cuserid in (select cpsn_num from UserHRPersonContro where cuser_id=?)"
            " and taskyear=" + std::string(suite::kFlowYearOfVoucher) + " and caccountid=? and ctk_state=" +
            std::to_string(suite::workflow_column::kTaskOpen) +
            " and trim(cvoucherid)=? and trim(cVoucherType)='7201'";
        const std::string id = std::to_string(planId);
        auto count = OpenSharedConnection(session).Scalar(
            sql, {login.cUserId(), login.cAcc_Id(), id, std::string("7201"), login.cIYear(), login.cAcc_Id(), id});
        return count && count->Int() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool WorkflowForbidsEdit(Session& session, int32_t planId, const std::string& planCode) {
    try {
        const suite::Login& login = session.Login();
        const std::string sql =
            "select r.bModifyBizData from"
            " (select PDID, bModifyBizData from q9workflow.Table_WorkFlowRelease"
            "  union select PDID, bModifyBizData from q9workflow.Table_WorkFlowReleaseHistory) r"
            " where r.PDID in (select PDID from q9workflow.WF_ActiveFlow where cYear=" +
            std::string(suite::kFlowYearOfVoucher) + " and cAcc_Id=?"
            "   and VoucherCode=? and trim(voucherid)=? and trim(VoucherType)='7201')";
        const std::string id = std::to_string(planId);
        suite::Recordset rs = OpenSharedConnection(session).Query(
            sql, {login.cAcc_Id(), id, std::string("7201"), login.cIYear(), login.cAcc_Id(), planCode, id});
        // One definition of the running flow that forbids it is enough to refuse.
        for (; !rs.Eof(); rs.MoveNext())
            if (!FlagIsTrue(rs.Field(0))) return true;
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace entry
