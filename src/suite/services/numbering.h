// Voucher numbering per card.
//
// A card's rule (suite_numbering_rule/_part) has the switches "manual editing allowed" and
// "retake on duplicate" and an ordered list of parts: field parts, fed by a header column whose
// value the caller writes into the part's seed, and one running number (kind 5) of a fixed
// length. The code is the seeds of the other parts in order followed by the running number,
// zero-padded. The counter is kept per card and prefix text in VoucherHistory. A taken number is
// committed at once on the service's own connection, never inside the caller's transaction: a
// save that rolls back does not give its code back. A counter another station holds is waited for
// as long as the busy time-out, on a server too, and then the take fails as busy, taking nothing.
//
// Rule document:
//   <单据编号 允许手工修改="1" 重号自动重取="0">
//     <前缀 对象类型="1" 对象名称="部门" 源表字段名="cdepcode" 种子="" 长度="0"/>
//     <前缀 对象类型="5" 对象名称="流水号" 源表字段名="" 种子="" 长度="4"/>
//   </单据编号>
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/base/session.h"

namespace suite {

inline constexpr int kRunningNumberKind = 5;

struct NumberingPart {
    int kind = 1;
    std::string name;
    std::string sourceField;
    int length = 0;
};

struct NumberingRule {
    std::string cardNumber;
    bool manual = false;
    bool retake = false;
    std::vector<NumberingPart> parts;
};

// Failures GetNumberErrorNo reports.
enum NumberingError {
    kNumberingOk = 0,
    kNumberingNotReady = 1,   // InitNumbering did not succeed
    kNumberingBadRule = 2,    // the rule document cannot be read
    kNumberingNoCounter = 3,  // the rule has no running number
    kNumberingDbFailure = 4,  // the counter could not be read or written
    kNumberingBusy = 5,       // another station held the account past the busy time-out
    kNumberingDiskFull = 6,   // the counter could not be written: the account's disk is full
};

class Numbering {
public:
    virtual ~Numbering() = default;
    virtual bool InitNumbering(const std::string& connString, const std::string& cardNumber) = 0;
    virtual std::string GetPrefixXml() = 0;
    // take false: the next code, nothing consumed; true: consumed and committed. Empty on failure.
    virtual std::string GetNumber(const std::string& ruleXml, bool take) = 0;
    virtual int GetNumberErrorNo() const = 0;
};

class LocalNumbering : public Numbering {
public:
    // `busyTimeoutMs`: how long the counter waits for another station's hold on the account (0:
    // the connection's own time-out).
    explicit LocalNumbering(CallLog& log, int busyTimeoutMs = 0) : log_(log), busyTimeoutMs_(busyTimeoutMs) {}
    bool InitNumbering(const std::string& connString, const std::string& cardNumber) override;
    std::string GetPrefixXml() override;
    std::string GetNumber(const std::string& ruleXml, bool take) override;
    int GetNumberErrorNo() const override { return error_; }

private:
    long long PeekCounter(const std::string& prefix);
    long long TakeCounter(const std::string& prefix);

    CallLog& log_;
    std::unique_ptr<Connection> db_;
    std::optional<NumberingRule> rule_;
    int error_ = kNumberingOk;
    int busyTimeoutMs_ = 0;
};

std::optional<NumberingRule> LoadNumberingRule(Connection& conn, const std::string& cardNumber);
void StoreNumberingRule(Connection& conn, const NumberingRule& rule);
std::string NumberingRuleXml(const NumberingRule& rule);
// The rules the module's cards ship with ("7201" plans, "7701" quotas): a running number of ten
// digits. Existing rules are kept.
void SeedNumberingRules(Connection& conn);

}  // namespace suite
