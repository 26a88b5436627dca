// The account's years: the periods a coming year opens with, the period of a date before and after
// the year turns, which business dates are refused, and the opening itself with the flows it
// carries over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/services/account_years.h"
#include "support/temp_account.h"

namespace {

constexpr const char* kAcc = "001";

class AccountYearsTest : public ::testing::Test {
protected:
    // The account holds 2027 (whose periods run to the 25th, as a company closing its books then),
    // so that the year turns into the leap year 2028.
    AccountYearsTest() {
        Db().Execute("delete from hxsystem.ky_period");
        Db().Execute("delete from q9workflow.Table_WorkFlowRelease");
        const char* ends[] = {"01-25", "02-25", "03-25", "04-25", "05-25", "06-25",
                              "07-25", "08-25", "09-25", "10-25", "11-25", "12-31"};
        const char* begins[] = {"2027-01-01", "2027-01-26", "2027-02-26", "2027-03-26", "2027-04-26", "2027-05-26",
                                "2027-06-26", "2027-07-26", "2027-08-26", "2027-09-26", "2027-10-26", "2027-11-26"};
        for (int i = 0; i < 12; ++i)
            Db().Execute("insert into hxsystem.ky_period (cacc_id, iyear, iid, dbegin, dend) values (?, 2027, ?, ?, ?)",
                         {std::string(kAcc), static_cast<long long>(i + 1), std::string(begins[i]),
                          std::string("2027-") + ends[i]});
        // February's period of a calendar year: the 29th of the leap year must not fall between two.
        Db().Execute("update hxsystem.ky_period set dend = '2027-02-28' where iid = 2");
        Db().Execute("update hxsystem.ky_period set dbegin = '2027-03-01' where iid = 3");
    }
    suite::Connection& Db() { return account.Db(); }
    long long Count(const std::string& sql) { return Db().Scalar(sql)->Int(); }

    testsupport::TempAccount account;
};

TEST_F(AccountYearsTest, TheComingYearOpensWithTheLatestYearsPeriodsAYearOn) {
    const std::vector<suite::AccountPeriod> coming = suite::ComingYearPeriods(Db(), kAcc);
    ASSERT_EQ(coming.size(), 12u);
    EXPECT_EQ(coming[0].year, 2028);
    EXPECT_EQ(coming[0].begin + " " + coming[0].end, "2028-01-01 2028-01-25");
    EXPECT_EQ(coming[1].begin + " " + coming[1].end, "2028-01-26 2028-02-29") << "leap day inside February's period";
    EXPECT_EQ(coming[2].begin + " " + coming[2].end, "2028-03-01 2028-03-25");
    EXPECT_EQ(coming[11].begin + " " + coming[11].end, "2028-11-26 2028-12-31");

    // date → year and period; none two years ahead
    const std::pair<const char*, const char*> dates[] = {
        {"2027-01-26", "2027/2"}, {"2027-12-31", "2027/12"}, {"2028-02-29", "2028/2"},
        {"2028-01-25 17:30:00", "2028/1"}, {"2029-01-05", "none"}, {"2026-12-31", "none"},
    };
    for (const auto& [date, expected] : dates) {
        auto p = suite::PeriodOfDate(Db(), kAcc, date);
        EXPECT_EQ(p ? std::to_string(p->year) + "/" + std::to_string(p->id) : "none", expected) << date;
    }
    EXPECT_EQ(suite::PeriodOfYear(Db(), kAcc, 2028, 12)->end, "2028-12-31");
    EXPECT_EQ(suite::DayAfter("2028-02-28") + " " + suite::DayAfter("2027-12-31 23:59:59"), "2028-02-29 2028-01-01");
    EXPECT_FALSE(suite::PeriodOfYear(Db(), kAcc, 2029, 1));
}

TEST_F(AccountYearsTest, ADateOfAYearNotHeldOtherThanTheNextIsRefusedNamingTheYearsHeld) {
    const struct {
        std::vector<int> held;
        int year;
        const char* refusal;  // empty: may be worked on
    } cases[] = {
        {{2027}, 2027, ""},
        {{2027}, 2028, ""},
        {{2026, 2027}, 2026, ""},
        {{}, 2072, ""},
        {{2027}, 2026, "营业日期的年度 2026 不在账套中: 账套有 2027 年度, 可以进入的下一年度是 2028 (请检查 --date)"},
        {{2027}, 0, "营业日期的年度 0000 不在账套中: 账套有 2027 年度, 可以进入的下一年度是 2028 (请检查 --date)"},
        {{2025, 2027}, 2026, "营业日期的年度 2026 不在账套中: 账套有 2025, 2027 年度, 可以进入的下一年度是 2028 (请检查 --date)"},
        {{2027}, 2029, "营业日期的年度 2029 不在账套中: 账套有 2027 年度, 可以进入的下一年度是 2028 (请检查 --date)"},
        {{2026, 2027}, 2072, "营业日期的年度 2072 不在账套中: 账套有 2026, 2027 年度, 可以进入的下一年度是 2028 (请检查 --date)"},
    };
    for (const auto& c : cases) EXPECT_EQ(suite::YearRefusal(c.held, c.year), c.refusal) << c.year;
}

TEST_F(AccountYearsTest, OpeningTheNextYearCarriesTheFlowsOverOnce) {
    Db().Execute(
        "insert into q9workflow.Table_WorkFlowRelease (cbizobjectid, cacc_id, cyear, status, PDID, bModifyBizData)"
        " values ('7201', '001', '2027', 0, 'PLAN', 0), ('27', '001', '2027', 1, 'REQ', 1),"
        " ('7201', '002', '2027', 0, 'OTHER', 0)");
    EXPECT_FALSE(suite::OpenComingYear(Db(), kAcc, 2029)) << "only the next year opens";
    EXPECT_FALSE(suite::OpenComingYear(Db(), kAcc, 2027)) << "a held year is not opened again";
    ASSERT_TRUE(suite::OpenComingYear(Db(), kAcc, 2028));

    EXPECT_EQ(suite::HeldYears(Db(), kAcc), (std::vector<int>{2027, 2028}));
    EXPECT_EQ(Count("select count(*) from hxsystem.ky_period where iyear = 2028"), 12);
    // The definitions go on as they stood: released or not, with their own flow.
    suite::Recordset flows = Db().Query(
        "select cbizobjectid, status, PDID, bModifyBizData from q9workflow.Table_WorkFlowRelease"
        " where cyear = '2028' order by PDID");
    std::vector<std::string> seen;
    for (; !flows.Eof(); flows.MoveNext())
        seen.push_back(flows.Text("cbizobjectid") + " " + flows.Text("status") + " " + flows.Text("PDID"));
    EXPECT_EQ(seen, (std::vector<std::string>{"7201 0 PLAN", "27 1 REQ"}));

    EXPECT_FALSE(suite::OpenComingYear(Db(), kAcc, 2028)) << "a second station finds it open";
    EXPECT_EQ(Count("select count(*) from q9workflow.Table_WorkFlowRelease where cyear = '2028'"), 2);
    EXPECT_EQ(suite::PeriodOfDate(Db(), kAcc, "2029-01-02")->year, 2029) << "the next year is now 2029";
}

}  // namespace
