// The expense-quota check of a plan: its lines grouped by the indicator of their item and the
// accounting year and period of their demand date, each group's planned amount held against what
// remains of the department's verified quota. Reads only: at a save the plan as the control shows
// it, at a verification (the window's, the list's batch, the approver's agreement) the plan as
// stored. Run within the transaction that stores or verifies the plan, it holds those quotas
// until the transaction ends.
#include <map>
#include <vector>

#include "db/stored_number_texts.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/quota_lookups.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "plan/store/plan_locks.h"
#include "plan/store/plan_voucher.h"
#include "suite/base/typed_number.h"

namespace plan {
namespace {

struct LineGroupKey {
    std::string indicator;  // "code-name"; empty: the line is held against no quota
    std::string year, period;
    bool operator==(const LineGroupKey&) const = default;
};

// Closes the wait window however the check ends.
class WaitScope {
public:
    WaitScope(suite::WaitWindow& wait, const std::string& text) : wait_(wait) { wait_.mStart(text); }
    ~WaitScope() { Quit(); }
    void Quit() {
        if (showing_) wait_.mQuit();
        showing_ = false;
    }

private:
    suite::WaitWindow& wait_;
    bool showing_ = true;
};

std::string Money(const suite::Decimal& value) { return entry::FormatNumber(value, "0.00"); }

constexpr const char* kQuotaWaitText = "正在进行费用定额校验,请稍等...";
constexpr const char* kNoDueDateText = "需求日期不能为空: 费用定额按需求日期的年月控制";
constexpr const char* kQuotaByDueDateText = "费用定额按需求日期的年月控制";

// Why a line held against a quota cannot be: its demand date, which picks the quota's month, is
// missing or lies in no accounting period of the account.
std::string DueDateRefusal(size_t index, const std::string& dueDate) {
    const std::string line = "第" + std::to_string(index + 1) + "行 ";
    const std::string date = entry::Trim(dueDate);
    if (date.empty()) return line + kNoDueDateText;
    return line + "需求日期" + suite::CanonicalDateText(date).substr(0, 10) + "不在会计期间内: " + kQuotaByDueDateText;
}

std::optional<suite::Decimal> LineAmount(const std::string& amount) {
    if (entry::Trim(amount).empty()) return suite::Decimal();
    return suite::ParseTypedNumber(amount);
}

std::string AmountRefusal(size_t index, const std::string& amount) {
    return "第" + std::to_string(index + 1) + "行 计划金额[" + entry::Trim(amount) + "]不是数字, 无法校验费用定额";
}

}  // namespace

std::optional<std::string> QuotaExcess(entry::Session& session, suite::Connection& conn, const std::string& depCode,
                                       const std::string& depName, const std::vector<PlanLineAmount>& lines,
                                       const QuotaCheckParams& params) {
    // Each line's indicator and period are looked up once; lines due on the same day share the
    // period's look-up.
    std::vector<LineGroupKey> keys(lines.size());
    std::map<std::string, std::pair<std::string, std::string>> periodOfDay;
    for (size_t line = 0; line < lines.size(); ++line) {
        LineGroupKey& key = keys[line];
        key.indicator = entry::GetInvIndicator(conn, lines[line].invCode);
        if (key.indicator.empty()) continue;
        const std::string day = entry::Trim(lines[line].dueDate);
        if (!day.empty()) {
            auto [known, fresh] = periodOfDay.try_emplace(day);
            if (fresh) known->second.first = entry::GetPeriodOfDate(session, conn, day, known->second.second);
            key.year = known->second.first;
            key.period = known->second.second;
        }
        // A quota of no month is none to hold the line against: the line is refused for its date.
        if (key.year.empty()) return DueDateRefusal(line, lines[line].dueDate);
    }
    // Within a save or a verification, plans held against the same quotas at the same time are
    // held one after the other, each seeing what the one before it stored.
    if (conn.InTransaction()) {
        std::vector<std::string> quotas;
        for (const LineGroupKey& key : keys)
            if (!key.indicator.empty())
                quotas.push_back(QuotaLockKey(depCode, key.indicator.substr(0, key.indicator.find('-')), key.year,
                                              key.period));
        conn.LockKeys(std::move(quotas));
    }

    std::vector<bool> summed(keys.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].indicator.empty() || summed[i]) continue;
        suite::Decimal sum;
        for (size_t j = i; j < keys.size(); ++j) {
            if (!(keys[j] == keys[i])) continue;
            summed[j] = true;
            // An amount that is no number is refused naming its line, never held as 0.
            const std::optional<suite::Decimal> amount = LineAmount(lines[j].amount);
            if (!amount) return AmountRefusal(j, lines[j].amount);
            sum += *amount;
        }
        const LineGroupKey& group = keys[i];
        std::string code = group.indicator.substr(0, group.indicator.find('-'));
        suite::Decimal quota;
        suite::Decimal remaining;
        try {
            remaining = entry::GetQuotaBalance(session, conn, depCode, group.year, group.period, quota,
                                               params.verifiedPlansOnly, code, params.leaveOutPlanId);
        } catch (const db::StoredNumberRefusal& e) {
            // The quota or another plan holds a text that is no number: refused, never read as 0.
            return std::string(e.what());
        }
        suite::Decimal excess = remaining - sum;
        if (excess.Sign() >= 0) continue;
        return "超出" + group.year + "年" + group.period + "月部门[" + depName + "],材料分项指标[" + group.indicator +
               "]的费用定额!" + "\r\n" + "\r\n" + "费用定额:" + Money(quota) + "\r\n" + "可用金额:" +
               Money(remaining) + "\r\n" + params.amountLabel + Money(sum) + "\r\n" + "超出金额:" + Money(-excess);
    }
    return std::nullopt;
}

std::optional<std::string> QuotaRefusalAtVerify(entry::Session& session, suite::Connection& conn, long long planId) {
    const entry::OptionSnapshot options = entry::ReadOptionSnapshot(conn);
    if (!options.costQuota || !options.costControlAtVerify) return std::nullopt;
    WaitScope wait(entry::ServicesOf(session).Wait(), kQuotaWaitText);
    suite::Recordset head = conn.Query("select cdepcode, cdepname from qv_materialappm where id=?", {planId});
    if (head.Eof()) return std::nullopt;  // the plan is gone: the verification says so
    suite::Recordset rs =
        conn.Query("select cinvcode, dduedate, pprice from qv_MaterialAppVouchs where id=? order by autoid", {planId});
    std::vector<PlanLineAmount> lines;
    for (; !rs.Eof(); rs.MoveNext()) lines.push_back({rs.Text("cinvcode"), rs.Text("dduedate"), rs.Text("pprice")});
    QuotaCheckParams params;
    params.leaveOutPlanId = static_cast<int32_t>(planId);
    params.verifiedPlansOnly = true;
    params.amountLabel = "本次审核金额:";
    return QuotaExcess(session, conn, head.Text("cdepcode"), head.Text("cdepname"), lines, params);
}

bool PlanVoucher::RefuseLineWithoutDueDate() {
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line) {
        if (entry::Trim(ctlVoucher1.bodyText(line, "cinvcode")).empty()) continue;
        if (!entry::Trim(ctlVoucher1.bodyText(line, "dduedate")).empty()) continue;
        entry::Notify(m_.session, DueDateRefusal(static_cast<size_t>(line - 1), ""));
        return false;
    }
    return true;
}

bool PlanVoucher::CheckPlanQuota(const QuotaCheckParams& params) {
    WaitScope wait(entry::ServicesOf(m_.session).Wait(), kQuotaWaitText);
    const std::string id = entry::Trim(ctlVoucher1.headerText("id"));
    if (params.forNewPlan ? !id.empty() : id.empty()) return true;
    std::vector<PlanLineAmount> lines;
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        lines.push_back({ctlVoucher1.bodyText(line, "cinvcode"), ctlVoucher1.bodyText(line, "dduedate"),
                         ctlVoucher1.bodyText(line, "pprice")});
    std::optional<std::string> excess = QuotaExcess(m_.session, entry::OpenSharedConnection(m_.session),
                                                    ctlVoucher1.headerText("cdepcode"),
                                                    ctlVoucher1.headerText("cdepname"), lines, params);
    if (!excess) return true;
    if (params.beforeRefusal) params.beforeRefusal();
    wait.Quit();
    entry::Notify(m_.session, *excess);
    return false;
}

}  // namespace plan
