// The expense-quota check of a plan: its lines grouped by the indicator of their item and the
// accounting year and period of their demand date, each group's planned amount held against what
// remains of the department's verified quota. Reads only; the plan as the control shows it. Run
// within the transaction that stores the plan, it holds those quotas until the transaction ends.
#include <vector>

#include "entry/notify.h"
#include "entry/quota_lookups.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "plan/store/plan_locks.h"
#include "plan/store/plan_voucher.h"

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

}  // namespace

std::optional<std::string> QuotaExcess(entry::ModuleState& m, const std::string& depCode, const std::string& depName,
                                       const std::vector<PlanLineAmount>& lines, const QuotaCheckParams& params) {
    // Each line's indicator and period are looked up once.
    std::vector<LineGroupKey> keys(lines.size());
    for (size_t line = 0; line < lines.size(); ++line) {
        LineGroupKey& key = keys[line];
        key.indicator = entry::GetInvIndicator(m, lines[line].invCode);
        if (key.indicator.empty()) continue;
        key.year = entry::GetPeriodOfDate(m, lines[line].dueDate, key.period);
    }
    // Within a save, plans held against the same quotas at the same time are held one after the
    // other, each seeing what the one before it stored.
    suite::Connection& conn = entry::OpenSharedConnection(m);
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
            sum += entry::NumberOrZero(lines[j].amount);
        }
        const LineGroupKey& group = keys[i];
        std::string code = group.indicator.substr(0, group.indicator.find('-'));
        suite::Decimal quota;
        suite::Decimal remaining = entry::GetQuotaBalance(m, depCode, group.year, group.period, quota,
                                                          params.verifiedPlansOnly, code, params.leaveOutPlanId);
        suite::Decimal excess = remaining - sum;
        if (excess.Sign() >= 0) continue;
        return "超出" + group.year + "年" + group.period + "月部门[" + depName + "],材料分项指标[" + group.indicator +
               "]的费用定额!" + "\r\n" + "\r\n" + "费用定额:" + Money(quota) + "\r\n" + "可用金额:" +
               Money(remaining) + "\r\n" + params.amountLabel + Money(sum) + "\r\n" + "超出金额:" + Money(-excess);
    }
    return std::nullopt;
}

bool PlanVoucher::CheckPlanQuota(const QuotaCheckParams& params) {
    WaitScope wait(entry::ServicesOf(m_).Wait(), "正在进行费用定额校验,请稍等...");
    const std::string id = entry::Trim(ctlVoucher1.headerText("id"));
    if (params.forNewPlan ? !id.empty() : id.empty()) return true;
    std::vector<PlanLineAmount> lines;
    for (int line = 1; line <= ctlVoucher1.BodyRowCount(); ++line)
        lines.push_back({ctlVoucher1.bodyText(line, "cinvcode"), ctlVoucher1.bodyText(line, "dduedate"),
                         ctlVoucher1.bodyText(line, "pprice")});
    std::optional<std::string> excess =
        QuotaExcess(m_, ctlVoucher1.headerText("cdepcode"), ctlVoucher1.headerText("cdepname"), lines, params);
    if (!excess) return true;
    if (params.beforeRefusal) params.beforeRefusal();
    wait.Quit();
    entry::Notify(m_, *excess);
    return false;
}

}  // namespace plan
