#include "plan_store/plan_store_fixture.h"
#include "plan_store/workflow_fixture.h"
#include "support/quota_builder.h"

#include <tuple>

namespace plantest {
namespace {

// Department 01 with a verified quota of 1000 for indicator 03 in May and in June 2024, the
// login's year. Items
// I1 and I2 fall under indicator 03, I9 under no indicator. On the plan store alone, or with the
// workflow's engine whose approver's agreement verifies a plan.
template <class Base>
struct WithQuotas : Base {
    void SetUp() override {
        this->login->year = "2024";
        auto& db = this->Db();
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
        testsupport::QuotaBuilder(this->Db())
            .Id(id)
            .Code("Q" + std::to_string(id))
            .Month(2024, month)
            .Verified()
            .Line(id, "01", "03", money)
            .Insert();
    }
    void Options(const std::string& control, const std::string& point) {
        this->SetOption("7236", control);
        this->SetOption("7238", point);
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

struct QuotaCheckTest : WithQuotas<PlanStoreTest> {};
struct QuotaAgreeTest : WithQuotas<WorkflowTest> {};

TEST_F(QuotaCheckTest, AtSaveAGroupOverItsQuotaIsRefusedWithItsFigures) {
    Options("1", "0");
    StartNewPlan({Due("I1", "600", "2024-05-10"), Due("I2", "500", "2024-05-31")});
    ui().ExpectNotice(Refusal("5", "本次填报金额:", "1000.00", "1000.00", "1100.00", "100.00"), "提示");

    EXPECT_FALSE(V().SaveNewVoucher());

    EXPECT_EQ(Snapshot(), "");
    EXPECT_EQ(Ctl().VoucherState(), suite::kVoucherAdding);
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

// The amounts the check adds are read by the one rule of numbers: an empty one counts nothing,
// "1,250.50" as the program prints it counts whole, and one that is no number refuses the save
// naming its line, never counted as 0 to let a plan over its quota through.
TEST_F(QuotaCheckTest, AmountsAreReadByTheRuleOfNumbersOrRefusedNamingTheirLine) {
    Options("1", "0");
    const struct {
        const char* amount;
        std::string told;
    } cases[] = {
        {"1x", "第2行 计划金额[1x]不是数字, 无法校验费用定额"},
        {"1,250.50", Refusal("5", "本次填报金额:", "1000.00", "1000.00", "1350.50", "350.50")},
        {"", "单据保存完成!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        StartNewPlan({Due("I1", "100", "2024-05-10"), Due("I2", c.amount, "2024-05-31")});
        ui().ExpectNotice(c.told);
        const bool saved = V().SaveNewVoucher();
        EXPECT_EQ(saved, std::string(c.amount).empty());
        if (!saved) {
            EXPECT_EQ(Snapshot(), "");
        }
    }
}

// A stored amount a file account holds as text is refused at verify naming its line; the plan
// stays unverified. A server's number column holds no such text.
TEST_F(QuotaCheckTest, AStoredAmountThatIsNoNumberRefusesTheVerification) {
    if (Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "a server's number column holds no text";
    Options("1", "1");
    StorePlan(1, "0001", "01", {{1, Due("I1", "600", "2024-05-10")}, {2, Due("I2", "300", "2024-05-11")}});
    Db().Execute("update qv_MaterialAppVouchs set pprice = '1x' where autoid = 2");
    Show(1);
    ui().ExpectNotice("第2行 计划金额[1x]不是数字, 无法校验费用定额");
    EXPECT_FALSE(V().VerifyVoucher());
    EXPECT_EQ(Value("select coalesce(chandler, 'null') from qv_MaterialAppVouch where id = 1"), "null");
}

// What the quota and the other plans hold is read by the same rule as what is typed: a file
// account holding "1,000" where another plan's amount belongs counts 1000 (the engine's sum read
// it as 1), a blank counts nothing, and a text that is no number refuses the save naming its row
// rather than being read as its leading digits. A server's number columns refuse the texts
// themselves and hold a blank as nothing, with the same figures.
TEST_F(QuotaCheckTest, StoredAmountsOfTheQuotaAndOtherPlansAreReadByTheRuleOrRefusedNamingTheirRow) {
    Options("1", "0");
    StorePlan(7, "0000000007", "01", {{7, Due("I1", "300", "2024-05-02")}});
    const struct {
        const char* quota;
        const char* other;  // plan 0000000007's amount
        std::string told;
    } cases[] = {
        {"18650", "1,000", Refusal("5", "本次填报金额:", "18650.00", "17650.00", "18000.00", "350.00")},
        {"18650", "1,250.50", Refusal("5", "本次填报金额:", "18650.00", "17399.50", "18000.00", "600.50")},
        {"18650", "", ""},  // nothing held: 18000.00 fits 18650.00
        {"18650", "1x", "Tavrel单[0000000007]第1行 计划金额[1x]不是数字, 无法校验费用定额: 请改正后重试"},
        {"18650", "abc", "Tavrel单[0000000007]第1行 计划金额[abc]不是数字, 无法校验费用定额: 请改正后重试"},
        {"18,650.00", "1,000", Refusal("5", "本次填报金额:", "18650.00", "17650.00", "18000.00", "350.00")},
        {"1x", "300", "部门费用定额[Q1]第1行 定额金额[1x]不是数字, 无法校验费用定额: 请改正后重试"},
        {"", "300", Refusal("5", "本次填报金额:", "0.00", "-300.00", "18000.00", "18300.00")},
    };
    const bool server = Db().GetDialect() == suite::Dialect::Server;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quota) + " / " + c.other);
        const auto store = [&] {
            Db().Execute("update QV_Informations set imoney = ? where autoid = 1", {std::string(c.quota)});
            Db().Execute("update qv_MaterialAppVouchs set pprice = ? where autoid = 7", {std::string(c.other)});
        };
        // A server stores a blank as nothing and refuses every other text.
        if (server && *c.quota && *c.other) {
            EXPECT_THROW(store(), suite::Error);
            continue;
        }
        store();
        StartNewPlan({Due("I2", "18000", "2024-05-31")});
        const bool fits = c.told.empty();
        ui().ExpectNotice(fits ? "单据保存完成!" : c.told);
        EXPECT_EQ(V().SaveNewVoucher(), fits);
        EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouch"), fits ? "2" : "1");
        Db().Execute("delete from qv_MaterialAppVouchs where id <> 7");
        Db().Execute("delete from qv_MaterialAppVouch where id <> 7");
    }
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

// A quota is kept by month: a line whose demand date lies in no month of the account is refused
// for its date, never as an excess over a quota of no month.
TEST_F(QuotaCheckTest, ALineDueInNoPeriodIsRefusedForItsDate) {
    Options("1", "0");
    StartNewPlan({Due("I1", "1", "2024-05-10"), Due("I1", "1", "2030-01-01")});
    ui().ExpectNotice("第2行 需求日期2030-01-01不在会计期间内: 费用定额按需求日期的年月控制");
    EXPECT_FALSE(V().SaveNewVoucher());
    EXPECT_EQ(Snapshot(), "");
}

// Under quota control, wherever the control point lies, a line without a demand date is refused
// at the save naming it; without the control the plan is saved as it is.
TEST_F(QuotaCheckTest, ALineWithoutDueDateIsRefusedAtSaveUnderQuotaControl) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"1", "0", true}, {"1", "1", true}, {"0", "1", false}};
    for (const auto& [control, point, refused] : cases) {
        SCOPED_TRACE(std::string(control) + "/" + point);
        Options(control, point);
        StartNewPlan({Due("I1", "48", "2024-05-10"), Due("I2", "48", ""), Due("I9", "5", "")});
        if (refused) {
            ui().ExpectNotice("第2行 需求日期不能为空: 费用定额按需求日期的年月控制");
        } else {
            ui().ExpectNotice("单据保存完成!");
        }
        EXPECT_EQ(V().SaveNewVoucher(), !refused);
        EXPECT_EQ(Ctl().VoucherState(), refused ? 2 : 0);
        EXPECT_EQ(Ctl().bodyText(2, "cinvcode"), "I2");  // what was typed stays
    }
}

TEST_F(QuotaCheckTest, AnEditedLineWithoutDueDateIsRefusedAtSave) {
    Options("1", "1");
    StorePlan(1, "0001", "01", {{1, Due("I1", "48", "2024-05-10")}, {2, Due("I1", "48", "2024-05-11")}});
    Edit(1);
    Ctl().SetBodyText(2, "dduedate", "");
    const std::string before = Snapshot();
    ui().ExpectNotice("第2行 需求日期不能为空: 费用定额按需求日期的年月控制");
    EXPECT_FALSE(V().SaveEditedVoucher());
    EXPECT_EQ(Snapshot(), before);
}

// A plan stored without a demand date before the control was on is refused at its verification
// for that line, not as an excess of a blank month.
TEST_F(QuotaCheckTest, AVerificationNamesTheLineWithoutDueDate) {
    StorePlan(1, "0001", "01", {{1, Due("I1", "48", "2024-05-10")}, {2, Due("I2", "48", "")}});
    Options("1", "1");
    Show(1);
    ui().ExpectNotice("第2行 需求日期不能为空: 费用定额按需求日期的年月控制");
    EXPECT_FALSE(V().VerifyVoucher());
    EXPECT_EQ(Value("select coalesce(chandler, 'null') from qv_MaterialAppVouch where id = 1"), "null");
}

// The approver's agreement verifies the plan: it is held against the quota as the window's
// verification is, and a refusal leaves the plan in approval with no step recorded.
TEST_F(QuotaAgreeTest, AnAgreementOverTheQuotaIsRefusedWithItsFiguresAndChangesNothing) {
    Options("1", "1");
    StorePlan(1, "0001", "01", {{1, Due("I1", "600", "2024-05-10")}, {2, Due("I2", "500", "2024-05-11")}});
    StorePlan(3, "0003", "01", {{3, Due("I1", "50", "2024-05-02")}}, true);  // verified: uses 50
    testsupport::WriteFlowColumns(Db(), 1, flow::kSubmitted, flow::kControlled);
    ReleaseFlow();
    const std::string before = Snapshot(), flows = FlowRows();

    auto out = engine->Agree(1);

    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.errMsg, Refusal("5", "本次审核金额:", "1000.00", "950.00", "1100.00", "150.00"));
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kSubmitted, flow::kControlled, 0}));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FlowRows(), flows);

    // At the save's control point the agreement does not hold the plan against the quota.
    Options("1", "0");
    auto agreed = engine->Agree(1);
    EXPECT_TRUE(agreed.result) << agreed.errMsg;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kApproved, flow::kControlled, 0, "审批人", "2026-12-16"}));
}

TEST_F(QuotaAgreeTest, AnAgreementWithinTheQuotaVerifiesThePlan) {
    Options("1", "1");
    StorePlan(1, "0001", "01", {{1, Due("I1", "600", "2024-05-10")}, {2, Due("I2", "400", "2024-05-11")}});
    testsupport::WriteFlowColumns(Db(), 1, flow::kSubmitted, flow::kControlled);
    auto out = engine->Agree(1);
    EXPECT_TRUE(out.result) << out.errMsg;
    EXPECT_EQ(WorkflowState(1), (FlowColumns{flow::kApproved, flow::kControlled, 0, "审批人", "2026-12-16"}));
}

}  // namespace
}  // namespace plantest
