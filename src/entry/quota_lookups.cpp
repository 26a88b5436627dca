#include "entry/quota_lookups.h"

#include <optional>

#include "db/stored_number_texts.h"
#include "entry/text.h"
#include "suite/db/database.h"
#include "suite/services/account_years.h"

namespace entry {
namespace {

std::optional<long long> WholeNumber(const std::string& text) {
    auto d = suite::Decimal::Parse(text);
    if (!d || d->Round(0) != *d) return std::nullopt;
    return d->Truncate();
}

// Quotas, verified only, summed per department for the indicator, year and month (t1); planned
// amounts of open plan lines of those departments for the indicator whose demand date falls in
// that accounting period, from its first day (?6) up to the end of its last (before ?7) (t2). The
// period is the account's own or the one the next year will open with, so a December plan is held
// against January's quota. Blank-only verifier and closer texts count as empty. t2 only nets the
// departments that have a quota row, so it starts from their plans (the department index) and
// reads only those plans' lines; the cross join keeps that order (its conditions are in the where
// clause, as the server takes no condition on a cross join). Amounts a file account holds as texts
// are left out of the sums and counted (itexts, ptexts), to be read by the rule of typed numbers.
std::string QuotaBalanceSql(const suite::Connection& conn) {
    return "with t1 as (select cdepcode, cfxcode, sum(" + db::StoredNumberOnly(conn, "imoney") + ") as imoney, " +
           db::StoredTextCount(conn, "imoney") + " as itexts from v_qv_informationlist"
           "   where length(trim(coalesce(verify,'')))>0 and cyear=?1 and cmonth=?2 and cfxcode=?3"
           "     and length(cdepcode)>0"
           "     and (cdepcode like ?4 escape '\\' or cdepcode=substr(?5,1,length(cdepcode)))"
           "   group by cdepcode, cfxcode)"
           " select t1.cdepcode, t1.imoney as ideprice, coalesce(t2.pprice,0) as pprice, t1.itexts,"
           " coalesce(t2.ptexts,0) as ptexts from t1"
           " left join"
           " (select h.cdepcode, i.cfxcode, sum(" + db::StoredNumberOnly(conn, "s.pprice") + ") as pprice, " +
           db::StoredTextCount(conn, "s.pprice") + " as ptexts"
           "   from qv_MaterialAppVouch h"
           "   cross join qv_MaterialAppVouchs s"
           "   join inventory v on s.cinvcode=v.cinvcode"
           "   join qv_invdz i on i.cfxcode=?3 and length(i.cinvccode)>0"
           "     and substr(v.cinvccode,1,length(i.cinvccode))=i.cinvccode"
           "   where s.id=h.id and s.dduedate>=?6 and s.dduedate<?7"
           "     and h.cdepcode in (select cdepcode from t1)"
           "     and length(trim(coalesce(h.ccloser,'')))=0"
           "     and (?8=0 or length(trim(coalesce(h.chandler,'')))>0)"
           "     and h.id<>?9"
           "     and (h.cdepcode like ?4 escape '\\' or h.cdepcode=substr(?5,1,length(h.cdepcode)))"
           "   group by h.cdepcode, i.cfxcode) t2"
           " on t1.cdepcode=t2.cdepcode and t1.cfxcode=t2.cfxcode"
           " order by case when t1.cdepcode=?5 then 0 else 1 end, t1.cdepcode";
}

// The texts the sums of one department left out (a file account's): its quota rows (q) and its
// plan lines (p), under the same conditions, each as often as the sum would have counted it.
std::string StoredTextsSql() {
    return "select 'q' kind, ccode, (select count(*) from QV_Informations n where n.id = b.id and n.autoid <= b.autoid)"
           " pos, imoney v from v_qv_informationlist b"
           " where length(trim(coalesce(verify,'')))>0 and cyear=?1 and cmonth=?2 and cfxcode=?3 and cdepcode=?4"
           "   and " + db::HoldsText("imoney") +
           " union all"
           " select 'p', h.ccode, " + db::PlanLinePosition("s") + ", s.pprice"
           " from qv_MaterialAppVouch h join qv_MaterialAppVouchs s on s.id=h.id"
           " join inventory v on s.cinvcode=v.cinvcode"
           " join qv_invdz i on i.cfxcode=?3 and length(i.cinvccode)>0"
           "   and substr(v.cinvccode,1,length(i.cinvccode))=i.cinvccode"
           " where h.cdepcode=?4 and s.dduedate>=?5 and s.dduedate<?6"
           "   and length(trim(coalesce(h.ccloser,'')))=0"
           "   and (?7=0 or length(trim(coalesce(h.chandler,'')))>0)"
           "   and h.id<>?8 and " + db::HoldsText("s.pprice") +
           " order by 1, 2, 3";
}

// The quota's and the other plans' amounts held as texts, read by the rule of typed numbers;
// a text that is no number is refused naming its row.
void AddStoredTexts(suite::Connection& conn, const suite::Params& params, suite::Decimal& quota,
                    suite::Decimal& planned) {
    suite::Recordset rs = conn.Query(StoredTextsSql(), params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool ofQuota = rs.Text("kind") == "q";
        const db::StoredNumberText found{
            ofQuota ? "部门费用定额[" + rs.Text("ccode") + "]第" + rs.Text("pos") + "行"
                    : db::PlanLineName(rs.Text("ccode"), rs.Text("pos")),
            ofQuota ? "定额金额" : "计划金额", rs.Text("v")};
        (ofQuota ? quota : planned) += db::StoredTextValue(found, "校验费用定额");
    }
}

}  // namespace

std::string GetPeriodOfDate(Session& session, const std::string& dateText, std::string& period) {
    return GetPeriodOfDate(session, OpenSharedConnection(session), dateText, period);
}

std::string GetPeriodOfDate(Session& session, suite::Connection& conn, const std::string& dateText, std::string& period) {
    const std::optional<suite::AccountPeriod> found = suite::PeriodOfDate(conn, session.Login().cAcc_Id(), dateText);
    if (!found) return {};
    period = std::to_string(found->id);
    return std::to_string(found->year);
}

std::string GetInvIndicator(Session& session, const std::string& invCode) {
    return GetInvIndicator(OpenSharedConnection(session), invCode);
}

std::string GetInvIndicator(suite::Connection& conn, const std::string& invCode) {
    auto classCode = conn.Scalar("select cinvccode from inventory where cinvcode=?", {Trim(invCode)});
    if (!classCode) throw suite::Error(3021, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除");
    if (classCode->IsNull()) throw suite::Error(94, "无效使用 Null");
    const std::string sql =
        "select cfxcode, cfxname from v_qv_invdz"
        " where length(cinvccode)>0 and cinvccode=substr(?,1,length(cinvccode))"
        " order by length(cinvccode) desc limit 1";
    suite::Recordset rs = conn.Query(sql, {classCode->Text()});
    if (rs.Eof()) return {};
    return rs.Text("cfxcode") + "-" + rs.Text("cfxname");
}

suite::Decimal GetQuotaBalance(Session& session, const std::string& depCode, const std::string& year,
                               const std::string& period, suite::Decimal& quota, bool verifiedPlansOnly,
                               const std::string& indicatorCode, int32_t leaveOutPlanId) {
    return GetQuotaBalance(session, OpenSharedConnection(session), depCode, year, period, quota, verifiedPlansOnly, indicatorCode,
                           leaveOutPlanId);
}

suite::Decimal GetQuotaBalance(Session& session, suite::Connection& conn, const std::string& depCode,
                               const std::string& year, const std::string& period, suite::Decimal& quota,
                               bool verifiedPlansOnly, const std::string& indicatorCode, int32_t leaveOutPlanId) {
    quota = suite::Decimal();
    const suite::Login& login = session.Login();
    std::string dep = Trim(depCode);
    auto y = WholeNumber(year);
    auto p = WholeNumber(period);
    if (dep.empty() || !y || !p) return suite::Decimal();

    // A period the account neither holds nor opens next holds no plan line.
    const std::optional<suite::AccountPeriod> within =
        suite::PeriodOfYear(conn, login.cAcc_Id(), static_cast<int>(*y), static_cast<int>(*p));
    const std::string first = within ? within->begin : std::string("9999-12-31");
    const std::string after = within ? suite::DayAfter(within->end) : std::string("0000-01-01");
    const long long verifiedOnly = verifiedPlansOnly ? 1LL : 0LL;
    // A file account's sums tell its texts apart by the engine's storage classes.
    std::optional<suite::FileEngineStatements> storageClasses;
    if (db::NumbersMayBeTexts(conn)) storageClasses.emplace(conn);
    suite::Recordset rs = conn.Query(QuotaBalanceSql(conn), {*y, *p, Trim(indicatorCode), LikePrefix(dep), dep, first, after,
                                                             verifiedOnly, static_cast<long long>(leaveOutPlanId)});
    if (rs.Eof()) return suite::Decimal();
    quota = rs.Field("ideprice").DecOrZero();
    suite::Decimal planned = rs.Field("pprice").DecOrZero();
    if (rs.Field("itexts").DecOrZero().Sign() > 0 || rs.Field("ptexts").DecOrZero().Sign() > 0)
        AddStoredTexts(conn, {*y, *p, Trim(indicatorCode), rs.Text("cdepcode"), first, after, verifiedOnly,
                              static_cast<long long>(leaveOutPlanId)},
                       quota, planned);
    return quota - planned;
}

}  // namespace entry
