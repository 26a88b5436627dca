/*
 * Checks how a quota's balance is worked out and the two look-ups that go with it: the period a
 * date falls in and the indicator an item belongs to. SetUp lays down periods, indicator mappings
 * and items; each balance test then adds its own quotas and plans and reads the result through
 * Balance. Indicator 01 is reached through item I1 and indicator 02 through I4, so a plan line's
 * item decides which quota it can reduce.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "entry/quota_lookups.h"
#include "support/plan_builder.h"
#include "support/quota_builder.h"
#include "support/scripted_state.h"

namespace {

using suite::Decimal;

// Periods 4 to 6 of 2024 for the login's account (and a period of another account that must not
// count), items under the indicator mappings, and quotas and plans of departments 01 and 0101.
struct QuotaLookupsTest : testsupport::ScriptedModuleTest {
    void SetUp() override {
        login->year = "2024";
        auto& db = account.Db();
        // July is left out, and each period's number equals its month, so Balance can pass a month
        // as the period.
        for (auto [iid, b, e] : {std::tuple{4, "2024-04-01", "2024-04-30"}, {5, "2024-05-01", "2024-05-31"},
                                 {6, "2024-06-01", "2024-06-30"}, {8, "2024-08-01", "2024-08-31"},
                                 {9, "2024-09-01", "2024-09-30"}})
            db.Execute("insert into hxsystem.ky_period(cacc_id,iyear,iid,dbegin,dend) values('001',2024,?,?,?)",
                       {iid, b, e});
        // This period spans the whole of 2023, so the date 2023-06-01 would find it if the account
        // were ignored.
        db.Execute("insert into hxsystem.ky_period(cacc_id,iyear,iid,dbegin,dend)"
                   " values('002',2023,1,'2023-01-01','2023-12-31')");

        for (auto [code, name] : {std::pair{"01", "材料"}, {"02", "备件"}, {"03", "工具"}})
            db.Execute("insert into qv_invfx(cfxcode,cfxname) values(?,?)", {code, name});
        // An item belongs to the indicator whose class code begins the item's own class: I1 in
        // class 0301 falls under 03 and so gets indicator 01, while I2 in 010201 falls under 0102
        // and gets 03.
        for (auto [fx, cls] : {std::pair{"01", "03"}, {"03", "0102"}, {"02", "05"}})
            db.Execute("insert into qv_invdz(cfxcode,cinvccode) values(?,?)", {fx, cls});
        for (auto [inv, cls] : {std::pair{"I1", "0301"}, {"I2", "010201"}, {"I3", "01"}, {"I4", "0501"}})
            db.Execute("insert into inventory(cinvcode,cinvname,cinvccode) values(?,?,?)", {inv, inv, cls});
        db.Execute("insert into inventory(cinvcode,cinvname) values('I5','no class')");
    }

    // One id serves both the quota and its single line, so ids must differ within a test. A null
    // verifier is stored as an empty text.
    void Quota(int id, int month, const char* verify, const char* dep, const char* fx, const char* money) {
        testsupport::QuotaBuilder(account.Db())
            .Id(id)
            .Code("Q" + std::to_string(id))
            .Month(2024, month)
            .Verified(verify ? verify : "")
            .Line(id, dep, fx, money)
            .Insert();
    }
    // One plan with one line; verified and closed as given.
    void Plan(int id, const char* dep, bool verified, bool closed, const char* inv, const char* due,
              const char* amount) {
        // The amount goes into pprice, the figure that reduces the quota.
        testsupport::PlanBuilder plan(account.Db());
        plan.Id(id).Code("P" + std::to_string(id)).Department(dep);
        if (verified) plan.Verified("admin");
        if (closed) plan.Closed("admin");
        plan.Line(testsupport::PlanLineBuilder(id, inv).Due(due).Set("pprice", Decimal::FromText(amount))).Insert();
    }

    std::pair<std::string, std::string> Balance(const std::string& dep, int month, bool verifiedOnly = false,
                                                int leaveOut = 0, const std::string& fx = "01") {
        // Starts at 77 so that an expected quota of 0 proves the function wrote the value itself.
        Decimal quota = 77;
        Decimal rest = entry::GetQuotaBalance(state().session, dep, "2024", std::to_string(month), quota, verifiedOnly, fx,
                                              leaveOut);
        // The balance comes first, the quota it was taken from second.
        return {rest.ToString(), quota.ToString()};
    }
    using Pair = std::pair<std::string, std::string>;
};

TEST_F(QuotaLookupsTest, PeriodOfADateHonoursBoundariesAndTheAccount) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"2024-05-01", "2024", "5"},          {"2024-05-31T00:00:00", "2024", "5"},
        {"2024-05-31 23:59:59", "2024", "5"}, {"2024-06-01", "2024", "6"},
        {"2023-06-01", "", "keep"},           {"", "", "keep"},
    };
    for (const auto& [date, year, period] : cases) {
        // The marker shows that the period is left untouched when no period holds the date, while
        // the returned year is empty.
        std::string out = "keep";
        EXPECT_EQ(entry::GetPeriodOfDate(state().session, date, out), year) << date;
        EXPECT_EQ(out, period) << date;
    }
}

TEST_F(QuotaLookupsTest, IndicatorOfAnItemIsFoundThroughItsClassPrefix) {
    EXPECT_EQ(entry::GetInvIndicator(state().session, "I1"), "01-材料");
    EXPECT_EQ(entry::GetInvIndicator(state().session, "I2"), "03-工具");
    EXPECT_EQ(entry::GetInvIndicator(state().session, "I3"), "");  // class 01 lies above the mapped 0102
    EXPECT_EQ(entry::GetInvIndicator(state().session, "I4"), "02-备件");
    // An item without a class and an unknown item are errors, unlike I3, whose class merely has no
    // mapping and gives an empty text.
    EXPECT_THROW(entry::GetInvIndicator(state().session, "I5"), suite::Error);
    EXPECT_THROW(entry::GetInvIndicator(state().session, "nope"), suite::Error);
}

TEST_F(QuotaLookupsTest, VerifiedQuotaIsNettedWithOpenPlanLinesOfItsPeriod) {
    Quota(1, 5, "admin", "0101", "01", "1000");
    Quota(2, 6, "admin", "0101", "01", "100");
    Plan(1, "0101", true, false, "I1", "2024-05-10", "300");
    Plan(2, "0101", false, false, "I1", "2024-05-31", "200.25");  // last day of period 5
    Plan(3, "0101", true, true, "I1", "2024-05-20", "5000");      // closed: counts for nothing
    Plan(4, "0101", true, false, "I1", "2024-06-01", "7");        // first day of period 6
    Plan(5, "0101", true, false, "I4", "2024-05-15", "50");       // another indicator
    Plan(6, "0101", true, false, "I1", "2030-01-01", "11");       // in no period
    Plan(7, "02", true, false, "I1", "2024-05-15", "13");         // another department

    // Plans 1 and 2 count: 1000 - 300 - 200.25 = 499.75.
    EXPECT_EQ(Balance("0101", 5), (Pair{"499.75", "1000"}));
    // Leaving out plan 1 gives its 300 back: 1000 - 200.25 = 799.75.
    EXPECT_EQ(Balance("0101", 5, false, 1), (Pair{"799.75", "1000"}));
    // With verified plans alone, unverified plan 2 drops out: 1000 - 300 = 700.
    EXPECT_EQ(Balance("0101", 5, true), (Pair{"700", "1000"}));
    EXPECT_EQ(Balance("0101", 6), (Pair{"93", "100"}));
    EXPECT_EQ(Balance("0101", 5, false, 0, "02"), (Pair{"0", "0"}));  // no quota for indicator 02
    EXPECT_EQ(Balance("0101", 4), (Pair{"0", "0"}));
}

TEST_F(QuotaLookupsTest, OnlyVerifiedQuotasCount) {
    Quota(1, 5, nullptr, "0101", "01", "1000");
    Quota(2, 5, "  ", "0101", "01", "1000");  // a blank verifier is no verifier
    EXPECT_EQ(Balance("0101", 5), (Pair{"0", "0"}));
}

TEST_F(QuotaLookupsTest, QuotasOfDepartmentsAboveAndBelowQualify) {
    Quota(1, 8, "admin", "01", "01", "1000");
    Quota(2, 9, "admin", "010101", "01", "500");
    Plan(1, "01", false, false, "I1", "2024-08-03", "100");
    Plan(2, "0101", false, false, "I1", "2024-08-03", "40");  // nets only a quota kept for 0101

    // The quota found belongs to department 01, so the plan of 01 is netted: 1000 - 100 = 900. The
    // 40 planned by 0101 leaves it unchanged.
    EXPECT_EQ(Balance("0101", 8), (Pair{"900", "1000"}));
    // Here the quota comes from 010101, a department below the one asked for.
    EXPECT_EQ(Balance("0101", 9), (Pair{"500", "500"}));
    EXPECT_EQ(Balance("02", 8), (Pair{"0", "0"}));
    EXPECT_EQ(Balance("0_", 8), (Pair{"0", "0"}));  // a wildcard in a code is just a character
    EXPECT_EQ(Balance("", 8), (Pair{"0", "0"}));

    Decimal quota;
    // A period that is no number gives a zero balance instead of an error.
    EXPECT_TRUE(entry::GetQuotaBalance(state().session, "0101", "2024", "x", quota, false, "01", 0).IsZero());
}

TEST_F(QuotaLookupsTest, TheDepartmentsOwnQuotaComesBeforeOneAboveIt) {
    Quota(1, 8, "admin", "01", "01", "1000");
    Quota(2, 8, "admin", "0101", "01", "300");
    EXPECT_EQ(Balance("0101", 8), (Pair{"300", "300"}));
    // The department's own quota also comes before one below it: 01 keeps its 1000 although 0101
    // has 300.
    EXPECT_EQ(Balance("01", 8), (Pair{"1000", "1000"}));
}

}  // namespace
