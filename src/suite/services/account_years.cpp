/*
 * Reads an account's periods from ky_period and derives from the latest held year the periods of
 * the one after it. Lookups try the held years first and fall back on those derived periods, which
 * exist in memory until OpenComingYear writes them in a transaction together with the year's flow
 * rows. Dates travel as YYYY-MM-DD text and become calendar values only for arithmetic.
 */
#include "suite/services/account_years.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "suite/base/date_text.h"
#include "suite/base/error.h"

namespace suite {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::string DateText(const year_month_day& ymd) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// Reads by fixed positions, so the text must start with YYYY-MM-DD; what follows the tenth
// character is ignored. Whether the day exists in the calendar is not tested here.
year_month_day DateOf(const std::string& text) {
    const int y = std::stoi(text.substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
    return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// The same day a year on; the 29th of February becomes the 28th.
year_month_day YearOn(const year_month_day& ymd) {
    // Adding a year leaves month and day alone, so 2028-02-29 gives 2029-02-29, a day that does
    // not exist and that ok() catches.
    year_month_day next{ymd.year() + std::chrono::years{1}, ymd.month(), ymd.day()};
    if (!next.ok()) next = year_month_day{next.year(), next.month(), std::chrono::day{28}};
    return next;
}

// Empty when the account has no periods for the year. Dates are cut to ten characters, the width
// that the text comparison in PeriodOfDate relies on.
std::vector<AccountPeriod> PeriodsOf(Connection& conn, const std::string& accId, int year) {
    std::vector<AccountPeriod> periods;
    Recordset rs = conn.Query(
        "select iid, dbegin, dend from hxsystem.ky_period where cacc_id=? and iyear=? order by iid",
        {accId, static_cast<long long>(year)});
    for (; !rs.Eof(); rs.MoveNext())
        periods.push_back({year, static_cast<int>(rs.Field(0).Int()), CanonicalDateText(rs.Text("dbegin")).substr(0, 10),
                           CanonicalDateText(rs.Text("dend")).substr(0, 10)});
    return periods;
}

}  // namespace

// Adds to a count of days, so month and year ends carry over: 2026-12-31 gives 2027-01-01.
std::string DayAfter(const std::string& day) {
    return DateText(year_month_day{sys_days{DateOf(CanonicalDateText(day))} + days{1}});
}

std::string YearsText(const std::vector<int>& years, const std::string& separator) {
    std::string text;
    for (int y : years) text += (text.empty() ? "" : separator) + std::to_string(y);
    return text;
}

// The ascending order matters: callers take back() as the latest year.
std::vector<int> HeldYears(Connection& conn, const std::string& accId) {
    std::vector<int> years;
    Recordset rs = conn.Query("select distinct iyear from hxsystem.ky_period where cacc_id=? order by iyear", {accId});
    for (; !rs.Eof(); rs.MoveNext()) years.push_back(static_cast<int>(rs.Field(0).Int()));
    return years;
}

// From 2027 to 2028, a period ending 2027-02-28 first moves to 2028-02-28. If the next one began
// on 2027-03-01, the end is then set to the day before 2028-03-01, which is 2028-02-29. The last
// period, and one followed by a gap, keep the plainly shifted end.
std::vector<AccountPeriod> ComingYearPeriods(Connection& conn, const std::string& accId) {
    const std::vector<int> held = HeldYears(conn, accId);
    if (held.empty()) return {};
    const std::vector<AccountPeriod> latest = PeriodsOf(conn, accId, held.back());
    std::vector<AccountPeriod> periods;
    for (const AccountPeriod& p : latest)
        periods.push_back({p.year + 1, p.id, DateText(YearOn(DateOf(p.begin))), DateText(YearOn(DateOf(p.end)))});
    // A period that ran up to the next one still does, so that no day falls between two when
    // February's length changes.
    for (size_t i = 0; i + 1 < latest.size(); ++i)
        if (sys_days{DateOf(latest[i].end)} + days{1} == sys_days{DateOf(latest[i + 1].begin)})
            periods[i].end = DateText(year_month_day{sys_days{DateOf(periods[i + 1].begin)} - days{1}});
    return periods;
}

std::optional<AccountPeriod> PeriodOfDate(Connection& conn, const std::string& accId, const std::string& date) {
    const std::string day = CanonicalDateText(date).substr(0, 10);
    Recordset rs = conn.Query(
        "select iyear, iid, dbegin, dend from hxsystem.ky_period where cacc_id=? and ? between dbegin and dend"
        " order by iyear, iid limit 1",
        {accId, day});
    if (!rs.Eof())
        return AccountPeriod{static_cast<int>(rs.Field(0).Int()), static_cast<int>(rs.Field(1).Int()),
                             CanonicalDateText(rs.Text("dbegin")).substr(0, 10),
                             CanonicalDateText(rs.Text("dend")).substr(0, 10)};
    // No held period takes in the day, so the coming year's are worked out, without writing them.
    // Zero-padded text of fixed width sorts as the dates do, so comparing strings is enough.
    for (const AccountPeriod& p : ComingYearPeriods(conn, accId))
        if (p.begin <= day && day <= p.end) return p;
    return std::nullopt;
}

std::optional<AccountPeriod> PeriodOfYear(Connection& conn, const std::string& accId, int year, int id) {
    for (const AccountPeriod& p : PeriodsOf(conn, accId, year))
        if (p.id == id) return p;
    for (const AccountPeriod& p : ComingYearPeriods(conn, accId))
        if (p.year == year && p.id == id) return p;
    return std::nullopt;
}

std::string YearRefusal(const std::vector<int>& held, int year) {
    // With 2026 and 2027 held, 2028 passes as the next year, while 2025 and 2029 get the refusal
    // text.
    if (held.empty() || year == held.back() + 1 || std::find(held.begin(), held.end(), year) != held.end()) return {};
    char typed[16];
    std::snprintf(typed, sizeof typed, "%04d", year);  // as the date gives it: 0000, not 0
    return "营业日期的年度 " + std::string(typed) + " 不在账套中: 账套有 " + YearsText(held) + " 年度, 可以进入的下一年度是 " +
           std::to_string(held.back() + 1) + " (请检查 --date)";
}

bool OpenComingYear(Connection& conn, const std::string& accId, int year) {
    conn.BeginTrans();
    try {
        // Read inside the transaction, so that the year is judged by what is held now and not by
        // what the caller saw earlier.
        const std::vector<int> held = HeldYears(conn, accId);
        if (held.empty() || held.back() + 1 != year) {
            conn.RollbackTrans();
            return false;
        }
        // The whole list is built before the first insert. Worked out after it, the new year would
        // count as the latest and the periods would come out a year too far on.
        for (const AccountPeriod& p : ComingYearPeriods(conn, accId))
            conn.Execute("insert into hxsystem.ky_period (cacc_id, iyear, iid, dbegin, dend) values (?, ?, ?, ?, ?)",
                         {accId, static_cast<long long>(p.year), static_cast<long long>(p.id), p.begin, p.end});
        // Flows defined for the year go on, released or not, under the same definitions.
        conn.Execute(
            "insert into q9workflow.Table_WorkFlowRelease (cbizobjectid, cacc_id, cyear, status, PDID, bModifyBizData)"
            " select cbizobjectid, cacc_id, ?, status, PDID, bModifyBizData from q9workflow.Table_WorkFlowRelease"
            " where cacc_id=? and cyear=?",
            {std::to_string(year), accId, std::to_string(held.back())});
        conn.CommitTrans();
        return true;
    } catch (const DbError&) {
        // Another station opened it at the same moment: its periods stand.
        if (conn.InTransaction()) conn.RollbackTrans();
        // The held years tell the two kinds of failure apart: if the year is there by now, the
        // answer is false; if not, the error had another cause and goes on to the caller.
        const std::vector<int> held = HeldYears(conn, accId);
        if (!held.empty() && held.back() >= year) return false;
        throw;
    }
}

std::string YearOpenedNotice(int year, int from) {
    const std::string y = std::to_string(year), f = std::to_string(from);
    return "已进入新年度 " + y + ": 建立了 " + y + " 年度的会计期间, " + f +
           " 年度的审批流程、功能权限、部门权限和选项沿用; " + f +
           " 年度的单据留在账套中, 列表、计划跟踪和需求平衡照常可见, 审批中的计划按原流程审批";
}

}  // namespace suite
