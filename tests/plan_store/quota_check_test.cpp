#include "plan_store/plan_store_fixture.h"

#include <tuple>

namespace plantest {
namespace {

using suite::Decimal;

// Department 01 with a verified quota of 1000 for indicator 03 in May and in June 2024, the
// login's year. Items
// I1 and I2 fall under indicator 03, I9 under no indicator.
struct QuotaCheckTest : PlanStoreTest {
    void SetUp() override {
        login->year = "2024";
        auto& db = Db();
        db.Execute("delete from hxsystem.ky_period");
        for (auto [iid, b, e] : {std::tuple{5, "2024-05-01", "2024-05-31"}, {6, "2024-06-01", "2024-06-30"}})
            db.Execute("insert into hxsystem.ky_period(cacc_id, iyear, iid, dbegin, dend) values('001', 2024, ?, ?, ?)",
                       {iid, b, e});
        db.Execute("insert into department(cdepcode, cdepname) values('01', '部门01')");
        db.Execute("insert into qv_invfx(cfxcode, cfxname) values('03', '工具')");
        db.Execute("insert into qv_invdz(cfxcode, cinvccode) values('03', '01')");
        for (auto [inv, cls] : {std::pair{"I1", "0101"}, {"I2", "0102"}, {"I9", "09"}})
            db.Execute("insert into inventory(cinvcode, cinvname, cinvccode) values(?, ?, ?)", {inv, inv, cls});
        Quota(1, 5, "1000");
        Quota(2, 6, "1000");
    }
    void Quota(int id, int month, const char* money) {
        Db().Execute("insert into QV_Information(id, ccode, cyear, cmonth, verify) values(?, ?, 2024, ?, '审核人')",
                     {id, "Q" + std::to_string(id), month});
        Db().Execute("insert into QV_Informations(autoid, id, cdepcode, cfxcode, imoney) values(?, ?, '01', '03', ?)",
                     {id, id, Decimal::FromText(money)});
    }
    void Options(const std::string& control, const std::string& point) {
        SetOption("7236", control);
        SetOption("7238", point);
    }
    static std::string Refusal(const std::string& month, const std::string& label, const std::string& quota,
                               const std::string& remaining, const std::string& sum, const std::string& excess) {
        return "超出2024年" + month + "月部门[部门01],材料分项指标[03-工具]的费用定额!\r\n\r\n费用定额:" + quota +
               "\r\n可用金额:" + remaining + "\r\n" + label + sum + "\r\n超出金额:" + excess;
    }
    static Line Due(const std::string& inv, const std::string& amount, const std::string& due) {
        return Line{inv, "1", "", amount, due};
    }
};

TEST_F(QuotaCheckTest, AtSaveAGroupOverItsQuotaIsRefusedWithItsFigures) {
    Options("1", "0");
    StartNewPlan({Due("I1", "600", "2024-05-10"), Due("I2", "500", "2024-05-31")});
    ui().ExpectNotice(Refusal("5", "本次填报金额:", "1000.00", "1000.00", "1100.00", "100.00"), "提示");

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), "");
    EXPECT_EQ(Ctl().VoucherState(), 2);
    EXPECT_EQ(log.Count("WaitWindow", "mStart"), 1u);
    EXPECT_EQ(log.Count("WaitWindow", "mQuit"), 1u);

    // Exactly the quota fits.
    Ctl().SetBodyText(2, "pprice", "400");
    ui().ExpectNotice("单据保存完成!");
    EXPECT_TRUE(V().SaveNewVoucher());
}

TEST_F(QuotaCheckTest, GroupsAreHeldSeparatelyByPeriodAndIndicator) {
    Options("1", "0");
    StartNewPlan({Due("I1", "600", "2024-05-10"), Due("I2", "500", "2024-06-01"), Due("I9", "5000", "2024-05-10"),
                  Due("I1", "400", "2024-06-30")});
    ui().ExpectNotice("单据保存完成!");
    EXPECT_TRUE(V().SaveNewVoucher());
}

TEST_F(QuotaCheckTest, OnlyTheFirstGroupOverItsQuotaIsReported) {
    Options("1", "0");
    StartNewPlan({Due("I1", "900", "2024-05-10"), Due("I1", "1200", "2024-06-10"), Due("I2", "1300", "2024-05-11")});
    ui().ExpectNotice(Refusal("5", "本次填报金额:", "1000.00", "1000.00", "2200.00", "1200.00"));
    EXPECT_FALSE(V().SaveNewVoucher());
}

TEST_F(QuotaCheckTest, TheSaveHoldsTheAmountsItsApprovalWillStore) {
    Options("1", "0");
    SetOption("7234", "1");
    StartNewPlan({{"I1", "10", "110", "0", "2024-05-10"}});  // approval makes the amount 1100
    ui().ExpectNotice(Refusal("5", "本次填报金额:", "1000.00", "1000.00", "1100.00", "100.00"));
    EXPECT_FALSE(V().SaveNewVoucher());
    EXPECT_EQ(Snapshot(), "");
}

TEST_F(QuotaCheckTest, OtherOpenPlansUseUpTheQuotaAtSave) {
    Options("1", "0");
    StorePlan(7, "0007", "01", {{7, Due("I1", "300", "2024-05-02")}});               // not verified: counts
    StorePlan(8, "0008", "01", {{8, Due("I2", "5000", "2024-05-02")}});
    Db().Execute("update qv_MaterialAppVouch set ccloser = '关闭人' where id = 8");  // closed: does not
    StartNewPlan({Due("I1", "800", "2024-05-10")});
    ui().ExpectNotice(Refusal("5", "本次填报金额:", "1000.00", "700.00", "800.00", "100.00"));
    EXPECT_FALSE(V().SaveNewVoucher());
}

TEST_F(QuotaCheckTest, AnEditedPlanIsNotHeldAgainstItsOwnStoredLines) {
    Options("1", "0");
    StorePlan(1, "0001", "01", {{1, Due("I1", "900", "2024-05-10")}});
    Edit(1);
    Ctl().SetHeaderText("cmemo", "changed");
    ui().ExpectNotice("单据修改完成!");
    EXPECT_TRUE(V().SaveEditedVoucher());
}

TEST_F(QuotaCheckTest, AtVerifyOnlyVerifiedPlansOfOthersCount) {
    Options("1", "1");
    StorePlan(1, "0001", "01", {{1, Due("I1", "600", "2024-05-10")}, {2, Due("I2", "500", "2024-05-11")}});
    StorePlan(2, "0002", "01", {{3, Due("I1", "300", "2024-05-02")}});        // not verified
    StorePlan(3, "0003", "01", {{4, Due("I1", "50", "2024-05-02")}}, true);   // verified
    Show(1);
    ui().ExpectNotice(Refusal("5", "本次审核金额:", "1000.00", "950.00", "1100.00", "150.00"), "提示");

    EXPECT_FALSE(V().VerifyVoucher());

    EXPECT_EQ(Value("select coalesce(chandler, 'null') from qv_MaterialAppVouch where id = 1"), "null");
    EXPECT_FALSE(state().Conn().InTransaction());
    EXPECT_EQ(log.Count("WaitWindow", "mQuit"), 1u);

    Db().Execute("update qv_MaterialAppVouchs set pprice = 350 where autoid = 2");
    Show(1);
    ui().ExpectNotice("单据审核完成!");
    EXPECT_TRUE(V().VerifyVoucher());
}

// Where the check runs as options 7236 and 7238 say, for a plan over its quota.
TEST_F(QuotaCheckTest, OptionsPlaceTheCheckAtSaveOrAtVerify) {
    const std::tuple<const char*, const char*, bool, bool> cases[] = {
        {"1", "0", true, false}, {"1", "1", false, true}, {"1", "", false, true},
        {"0", "0", false, false}, {"0", "1", false, false},
    };
    long long id = 100;
    for (const auto& [control, point, atSave, atVerify] : cases) {
        SCOPED_TRACE(std::string(control) + "/" + point);
        Options(control, point);
        id += 10;  // the new plan takes the next id
        StorePlan(id, "V" + std::to_string(id), "01", {{id, Due("I1", "1100", "2024-05-10")}});
        // Closed plans use no quota: no stored plan stands in the way of the save.
        Db().Execute("update qv_MaterialAppVouch set ccloser = 'x'");
        StartNewPlan({Due("I1", "1100", "2024-05-10")});
        if (atSave) {
            ui().ExpectNotice(Refusal("5", "本次填报金额:", "1000.00", "1000.00", "1100.00", "100.00"));
        } else {
            ui().ExpectNotice("单据保存完成!");
        }
        EXPECT_EQ(V().SaveNewVoucher(), !atSave);

        // Nor of the verification.
        Db().Execute("update qv_MaterialAppVouch set ccloser = case when id = ? then null else 'x' end", {id});
        Show(id);
        if (atVerify) {
            ui().ExpectNotice(Refusal("5", "本次审核金额:", "1000.00", "1000.00", "1100.00", "100.00"));
        } else {
            ui().ExpectNotice("单据审核完成!");
        }
        EXPECT_EQ(V().VerifyVoucher(), !atVerify);
    }
}

TEST_F(QuotaCheckTest, ALineDueInNoPeriodIsRefused) {
    Options("1", "0");
    StartNewPlan({Due("I1", "1", "2030-01-01")});
    ui().ExpectNotice("超出年月部门[部门01],材料分项指标[03-工具]的费用定额!\r\n\r\n费用定额:0.00\r\n可用金额:0.00\r\n"
                      "本次填报金额:1.00\r\n超出金额:1.00");
    EXPECT_FALSE(V().SaveNewVoucher());
}

}  // namespace
}  // namespace plantest
