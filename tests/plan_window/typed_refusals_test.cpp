// What a person types into a plan and the plan refuses: the refusal says why, and the item keeps
// what it held; a number typed as the program prints it is taken.
#include "plan_window/plan_window_fixture.h"

#include "suite/base/decimal.h"

namespace plantest {
namespace {

struct TypedRefusals : PlanWindowTest {
    plan::FrmVouch& Adding() {
        plan::FrmVouch& w = Open();
        w.HXToolbar1_OnCommand(0, "add", "");
        TypePlan(w, "P1", {"0101001"});
        return w;
    }
};

// A department refused keeps the department and person typed before.
TEST_F(TypedRefusals, ARefusedDepartmentKeepsTheOneTypedBefore) {
    plan::FrmVouch& w = Adding();
    suite::VoucherControl& c = w.ctlVoucher1;
    Do(w, "head 业务员编码 002");
    ASSERT_EQ(c.headerText("cdepcode"), "0102");
    const std::pair<const char*, const char*> refused[] = {
        {"99", "部门[99]不存在!"},
        {"01", "部门[01]不是末级部门!"},
    };
    for (const auto& [typed, why] : refused) {
        ui.ExpectNotice(why);
        Do(w, std::string("head 部门编码 ") + typed);
        EXPECT_EQ(c.headerText("cdepcode"), "0102") << typed;
        EXPECT_EQ(c.headerText("cdepname"), "装配车间") << typed;
        EXPECT_EQ(c.headerText("cpersoncode"), "002") << typed;
    }
    // One taken drops the person, as before.
    Do(w, "head 部门编码 0101");
    EXPECT_EQ(c.headerText("cdepname"), "机加车间");
    EXPECT_EQ(c.headerText("cpersoncode"), "");
}

TEST_F(TypedRefusals, NumbersAreTakenWithTheSeparatorsTheProgramPrints) {
    plan::FrmVouch& w = Adding();
    suite::VoucherControl& c = w.ctlVoucher1;
    Do(w, "cell 1 数量 1,250.50");
    EXPECT_EQ(c.bodyText(1, "iquantity"), "1250.50");
    for (const char* typed : {"1,25,0", "1.250,50", "12,50"}) {
        ui.ExpectNotice(std::string("第1行 数量: ") + typed + " 不是数字!");
        EXPECT_FALSE(c.UserEditCell(1, "iquantity", typed)) << typed;
        EXPECT_EQ(c.bodyText(1, "iquantity"), "1250.50") << typed;
    }
    ui.ExpectNotice("单据保存完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(suite::Decimal::FromText(Value("select iquantity from qv_MaterialAppVouchs")).ToString(), "1250.5");
}

}  // namespace
}  // namespace plantest
