// The years an account holds, and the opening of the next one as the platform does at its year's
// end. One account database keeps every year: a year is held once its accounting periods are
// written, and opening it carries the released approval flows over (function and department
// rights and the options belong to no year and go on as they are).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"

namespace suite {

struct AccountPeriod {
    int year = 0;
    int id = 0;          // period number within the year
    std::string begin;   // "YYYY-MM-DD"
    std::string end;     // last day
};

// The years the account holds, ascending; empty for an account with no periods.
std::vector<int> HeldYears(Connection& conn, const std::string& accId);

// The periods the year after the latest held one opens with: the latest year's, a year on.
std::vector<AccountPeriod> ComingYearPeriods(Connection& conn, const std::string& accId);

// The period a date falls in: a held year's, or, for a date of the year not yet opened, the one
// that year will open with (plans look ahead into January before the year turns).
std::optional<AccountPeriod> PeriodOfDate(Connection& conn, const std::string& accId, const std::string& date);
// The period of a year and number, held or coming.
std::optional<AccountPeriod> PeriodOfYear(Connection& conn, const std::string& accId, int year, int id);

// The day after a "YYYY-MM-DD": a period's end as a bound that takes in the whole of its last day.
std::string DayAfter(const std::string& day);

// The years as a person reads them: "2026, 2027".
std::string YearsText(const std::vector<int>& years, const std::string& separator = ", ");

// Why a business date of `year` cannot be worked on: a year the account does not hold, other than
// the one after the latest held (earlier, between two held years, or further ahead). Empty when
// the year is held or is the next one, or when the account holds no year.
std::string YearRefusal(const std::vector<int>& held, int year);

// Opens `year` when it is the one after the latest held: its periods and the released flows of the
// latest year. True when this call opened it (another station may have just done so).
bool OpenComingYear(Connection& conn, const std::string& accId, int year);

// What a person is told once when a year was opened for him.
std::string YearOpenedNotice(int year, int from);

}  // namespace suite
