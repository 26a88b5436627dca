// Expense quotas of a month (QV_Information and its lines) written straight to the account. Only
// the keys are always written; every other column is NULL unless a setter names it.
//
//   QuotaBuilder(db).Id(1).Month(2024, 5).Verified().Line(1, "01", "03", "1000").Insert();
#pragma once

#include <string>

#include "support/document_builder.h"

namespace testsupport {

inline constexpr DocumentTables kQuota{"QV_Information", "id", "ccode", "ddate", "QV_Informations",
                                       "autoid", "id", nullptr, nullptr, "Q"};

class QuotaBuilder {
public:
    explicit QuotaBuilder(suite::Connection& db);

    QuotaBuilder& Id(long long id);               // default: the next free id
    QuotaBuilder& Code(const std::string& code);  // default: "Q" and the id
    QuotaBuilder& Date(const std::string& date);  // ddate
    QuotaBuilder& MadeBy(const std::string& maker = "制单人");
    QuotaBuilder& Month(int year, int month);     // cyear, cmonth
    // verify, verifydate; an empty `by` leaves the quota unverified.
    QuotaBuilder& Verified(const std::string& by = "审核人", const std::string& date = {});
    QuotaBuilder& Set(const std::string& column, suite::Param value);
    // A department's amount for one material subclass; autoid 0: the next free one.
    QuotaBuilder& Line(long long autoid, const std::string& dep, const std::string& subclass, const std::string& money);

    long long Insert() { return doc_.Insert(); }
    // The lines alone, of the quota `Id` names (stored or not).
    void InsertLines() { doc_.InsertLines(); }

private:
    DocumentBuilder doc_;
};

}  // namespace testsupport
