// The expense-quota check of a plan: its lines grouped by the indicator of their item and the
// accounting year and period of their demand date, each group's planned amount held against what
// remains of the department's verified quota. Reads only; the plan as the control shows it.
#include <vector>

#include "entry/notify.h"
#include "entry/quota_lookups.h"
#include "entry/store_support.h"
#include "entry/text.h"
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

bool PlanVoucher::CheckPlanQuota(const QuotaCheckParams& params) {
    WaitScope wait(entry::ServicesOf(m_).Wait(), "正在进行费用定额校验,请稍等...");

    // Each line's indicator and period are looked up once.
    const int lines = ctlVoucher1.BodyRowCount();
    std::vector<LineGroupKey> keys(static_cast<size_t>(lines));
    for (int line = 1; line <= lines; ++line) {
        LineGroupKey& key = keys[static_cast<size_t>(line - 1)];
        key.indicator = entry::GetInvIndicator(m_, ctlVoucher1.bodyText(line, "cinvcode"));
        if (key.indicator.empty()) continue;
        key.year = entry::GetPeriodOfDate(m_, ctlVoucher1.bodyText(line, "dduedate"), key.period);
    }

    const std::string id = entry::Trim(ctlVoucher1.headerText("id"));
    const bool asksQuota = params.forNewPlan ? id.empty() : !id.empty();
    std::vector<bool> summed(keys.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].indicator.empty() || summed[i]) continue;
        suite::Decimal sum;
        for (size_t j = i; j < keys.size(); ++j) {
            if (!(keys[j] == keys[i])) continue;
            summed[j] = true;
            sum += entry::NumberOrZero(ctlVoucher1.bodyText(static_cast<int>(j) + 1, "pprice"));
        }
        if (!asksQuota) continue;

        const LineGroupKey& group = keys[i];
        std::string code = group.indicator.substr(0, group.indicator.find('-'));
        suite::Decimal quota;
        suite::Decimal remaining =
            entry::GetQuotaBalance(m_, ctlVoucher1.headerText("cdepcode"), group.year, group.period, quota,
                                   params.verifiedPlansOnly, code, params.leaveOutPlanId);
        suite::Decimal excess = remaining - sum;
        if (excess.Sign() >= 0) continue;

        if (params.beforeRefusal) params.beforeRefusal();
        wait.Quit();
        entry::Notify(m_, "超出" + group.year + "年" + group.period + "月部门[" + ctlVoucher1.headerText("cdepname") +
                              "],材料分项指标[" + group.indicator + "]的费用定额!" + "\r\n" + "\r\n" +
                              "费用定额:" + Money(quota) + "\r\n" + "可用金额:" + Money(remaining) + "\r\n" +
                              params.amountLabel + Money(sum) + "\r\n" + "超出金额:" + Money(-excess));
        return false;
    }
    return true;
}

}  // namespace plan
