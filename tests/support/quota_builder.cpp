/*
 * Chained setters that gather a quota's head columns and lines in one DocumentBuilder working on
 * the kQuota tables. Head columns go through Set, and empty dates, makers, verifiers, departments
 * and subclasses become NULL by way of TextOrNull.
 */
#include "support/quota_builder.h"

namespace testsupport {

QuotaBuilder::QuotaBuilder(suite::Connection& db) : doc_(db, kQuota) {}

QuotaBuilder& QuotaBuilder::Id(long long id) {
    doc_.Id(id);
    return *this;
}
QuotaBuilder& QuotaBuilder::Code(const std::string& code) { return Set("ccode", code); }
QuotaBuilder& QuotaBuilder::Date(const std::string& date) { return Set("ddate", TextOrNull(date)); }
QuotaBuilder& QuotaBuilder::MadeBy(const std::string& maker) { return Set("cmaker", TextOrNull(maker)); }

QuotaBuilder& QuotaBuilder::Month(int year, int month) {
    Set("cyear", static_cast<long long>(year));
    return Set("cmonth", static_cast<long long>(month));
}

// With the defaults, verify gets a name while verifydate stays NULL, because the default date is
// empty.
QuotaBuilder& QuotaBuilder::Verified(const std::string& by, const std::string& date) {
    Set("verify", TextOrNull(by));
    return Set("verifydate", TextOrNull(date));
}

QuotaBuilder& QuotaBuilder::Set(const std::string& column, suite::Param value) {
    doc_.Set(column, std::move(value));
    return *this;
}

QuotaBuilder& QuotaBuilder::Line(long long autoid, const std::string& dep, const std::string& subclass,
                                 const std::string& money) {
    // An empty amount is stored as NULL, which differs from "0"; other text is parsed as a decimal
    // and never passes through a double.
    suite::Param amount = money.empty() ? suite::Param(suite::Null{}) : suite::Param(suite::Decimal::FromText(money));
    doc_.Line(DocumentLine(autoid).Set("cdepcode", TextOrNull(dep)).Set("cfxcode", TextOrNull(subclass)).Set("imoney", amount));
    return *this;
}

}  // namespace testsupport
