/*
 * Checks the expansion of date placeholders in a script line. ExpandScriptDates takes the line and
 * the business date and replaces {date}, {date+n}, {date-n}, {year} and {month}, leaving other
 * braces as written. A bad day count or a date that does not exist throws suite::Error.
 */
#include "suite/console/script_dates.h"

#include <gtest/gtest.h>

#include "suite/base/error.h"

namespace {

// A script's dates follow the business date, across month, year and leap day.
TEST(ScriptDatesTest, PlaceholdersTakeTheBusinessDate) {
    struct Case {
        const char* line;
        const char* date;
        const char* expanded;
    };
    const Case cases[] = {
        {"cell 1 需求日期 {date+10}", "2026-12-14", "cell 1 需求日期 2026-12-24"},
        {"cell 1 需求日期 {date+10}", "2026-12-28", "cell 1 需求日期 2027-01-07"},
        {"filter 单据日期 {date-1}..{date}", "2028-03-01", "filter 单据日期 2028-02-29..2028-03-01"},
        {"expect 审批流程已发布: 7201 (账套 001, {year}年)", "2027-03-02", "expect 审批流程已发布: 7201 (账套 001, 2027年)"},
        {"expect screen 0000000006 {date} 装配车间", "2027-03-02", "expect screen 0000000006 2027-03-02 装配车间"},
        {"head cmonth {month}", "2027-03-02", "head cmonth 3"},
        {"head cmonth {month}", "2026-12-14", "head cmonth 12"},
        // Braces that hold no placeholder stay as written.
        {"head cmemo {#}{##} {dates} {}", "2026-12-14", "head cmemo {#}{##} {dates} {}"},
        {"head cmemo 未闭合 {date", "2026-12-14", "head cmemo 未闭合 {date"},
    };
    // Ten days from 2026-12-28 are three to the end of the year and seven into the next, giving
    // 2027-01-07.
    for (const Case& c : cases) EXPECT_EQ(suite::ExpandScriptDates(c.line, c.date), c.expanded) << c.line;
}

TEST(ScriptDatesTest, ADayCountThatIsNoNumberIsRefused) {
    // 1000000 is a number and is refused as well, so the count has an upper limit.
    for (const char* line : {"{date+}", "{date+x}", "{date-}", "{date+1.5}", "{date+1000000}"})
        EXPECT_THROW(suite::ExpandScriptDates(line, "2026-12-14"), suite::Error) << line;
    EXPECT_THROW(suite::ExpandScriptDates("{date}", "2026-02-30"), suite::Error);
    // The date is not judged when the line holds no placeholder.
    EXPECT_EQ(suite::ExpandScriptDates("no placeholder", "bad"), "no placeholder");
}

}  // namespace
