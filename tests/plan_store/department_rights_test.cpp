#include <functional>
#include <string>

#include "plan_store/plan_store_fixture.h"
#include "entry/writable_departments.h"
#include "plan/store/department_rights.h"
#include "suite/services/data_rights.h"

namespace plantest {
namespace {

// Plan 1 of department 01 and plan 2 of department 02, both shown while the user was still free
// to see every department; then he is restricted to 01.
struct DepartmentChangesTest : PlanStoreTest {
    void SetUp() override {
        StorePlan(1, "0001", "01", {{1, {"I1", "10"}}, {2, {"I2", "20"}}});
        StorePlan(2, "0002", "02", {{3, {"I3", "30"}}, {4, {"I4", "40"}}});
    }
    void RestrictTo01() {
        SetOption("7241", "1");
        suite::SetUserRestricted(Db(), login->userId, login->userName, true);
        suite::GrantDataRight(Db(), login->userId, "Department", "W", "01");
    }
};

// A data-rights service that cannot be read.
std::unique_ptr<suite::DataRights> FailingRights() {
    struct Failing : suite::DataRights {
        bool InitDataRights(const std::string&, const std::string&, int, int, std::string& err) override {
            err = "权限服务不可用";
            return false;
        }
        std::string GetRightCodes(const std::string&, const std::string&, const std::string&) override { return ""; }
    };
    return std::make_unique<Failing>();
}

struct Change {
    const char* name;
    std::function<bool(plan::PlanVoucher&)> run;
    const char* done;  // the notice of a change that went through ("" none)
};

const Change kChanges[] = {
    {"verify", [](plan::PlanVoucher& v) { return v.VerifyVoucher(); }, "单据审核完成!"},
    // A line closes only on a verified plan: right after "verify".
    {"line close",
     [](plan::PlanVoucher& v) {
         v.ctlVoucher1.SelectCell(1, "cinvcode", 1);
         return v.CloseCurrentLine();
     },
     "行关闭完成!"},
    // Only a verified plan closes: before "unverify".
    {"close", [](plan::PlanVoucher& v) { return v.CloseVoucher(); }, "单据关闭完成!"},
    {"open", [](plan::PlanVoucher& v) { return v.OpenVoucher(); }, "单据打开完成!"},
    {"unverify",
     [](plan::PlanVoucher& v) { return v.UnverifyVoucher(); }, "单据弃审完成!"},
    {"edit",
     [](plan::PlanVoucher& v) {
         v.ctlVoucher1.SetVoucherState(suite::kVoucherEditing);
         v.ctlVoucher1.SetBodyText(1, "iquantity", "99");
         return v.SaveEditedVoucher();
     },
     "单据修改完成!"},
};

TEST_F(DepartmentChangesTest, APlanOfAnotherDepartmentIsNotChangedOneOfHisOwnIs) {
    for (const Change& change : kChanges) {
        for (long long id : {2LL, 1LL}) {
            SCOPED_TRACE(std::string(change.name) + " of plan " + std::to_string(id));
            suite::SetUserRestricted(Db(), login->userId, login->userName, false);
            Show(id);
            RestrictTo01();
            const std::string before = Snapshot();
            const bool own = id == 1;
            ui().ExpectNotice(own ? change.done : plan::kPlanDepartmentRefused, "提示");
            // The reload after a change keeps to the rights as well.
            EXPECT_EQ(change.run(V()), own);
            if (!own) {
                EXPECT_EQ(Snapshot(), before);
            }
            EXPECT_FALSE(state().Conn().InTransaction());
            SetOption("7241", "0");
        }
    }
}

TEST_F(DepartmentChangesTest, DeletingAPlanOfAnotherDepartmentIsRefused) {
    Show(2);
    RestrictTo01();
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes).ExpectNotice(plan::kPlanDepartmentRefused);
    EXPECT_FALSE(V().DeleteVoucher());
    EXPECT_EQ(Value("select count(*) from qv_MaterialAppVouchs where id = 2"), "2");
}

TEST_F(DepartmentChangesTest, MovingAPlanIntoAnotherDepartmentIsRefused) {
    Show(1);
    RestrictTo01();
    Ctl().SetVoucherState(suite::kVoucherEditing);
    Ctl().SetHeaderText("cdepcode", "02");
    const std::string before = Snapshot();
    ui().ExpectNotice(plan::kPlanDepartmentRefused);
    EXPECT_FALSE(V().SaveEditedVoucher());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DepartmentChangesTest, RightsThatCannotBeReadRefuseEveryChange) {
    Show(1);
    SetOption("7241", "1");
    services->rights = FailingRights;
    const std::string before = Snapshot();
    ui().ExpectNotice("部门数据权限读取失败!\r\n权限服务不可用");
    EXPECT_FALSE(V().VerifyVoucher());
    EXPECT_EQ(Snapshot(), before);
}

// The filter of a reference list (plans to issue, work plans): the user's departments, and no
// row at all when the rights cannot be read.
TEST_F(DepartmentChangesTest, AReferenceFilterKeepsToTheDepartmentsAndShowsNothingWhenRightsFail) {
    std::string where = "a = 1";
    entry::AddWritableDepartments(state().session, "cdepcode", where);
    EXPECT_EQ(where, "a = 1");  // option off: every department

    RestrictTo01();
    entry::AddWritableDepartments(state().session, "cdepcode", where);
    EXPECT_EQ(where, "a = 1 and  cdepcode in ('01')");

    services->rights = FailingRights;
    ui().ExpectNotice("部门数据权限读取失败!\r\n权限服务不可用");
    where.clear();
    entry::AddWritableDepartments(state().session, "cdepcode", where);
    EXPECT_EQ(where, " 1 = 0");
}

}  // namespace
}  // namespace plantest
