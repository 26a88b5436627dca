// The index of plan codes follows the plans the store writes: a plan saved, its code changed and
// saved again, the plan deleted, each found by part of its code as the plain condition finds it.
#include "db/plan_code_search.h"
#include "plan_store/plan_store_fixture.h"

namespace plantest {
namespace {

struct PlanCodeIndexTest : PlanStoreTest {
    // The plans whose code has `part`, read through the index and plainly; "different" when they differ.
    std::string Found(const std::string& part) {
        const std::string where = "ccode like '%" + part + "%'";
        const std::string sql = "select group_concat(ccode, ',') from (select ccode from qv_MaterialAppVouch where id in"
                                " (select id from qv_kcmaterialapplist where ";
        const std::string indexed = Value(sql + db::PlanCodeSearch(where, Db().Can()) + ") order by id)");
        const std::string plain = Value(sql + where + ") order by id)");
        if (!Db().Can().serverObjects)
            Db().Execute("insert into qv_materialappvouch_code (qv_materialappvouch_code) values ('integrity-check')");
        return indexed == plain ? indexed : "different: " + indexed + " / " + plain;
    }
};

TEST_F(PlanCodeIndexTest, APlanSavedRenumberedAndDeletedIsFoundByItsCodeAsItStands) {
    StorePlan(1, "QV2026-0001", "01", {{1, {"I1", "10"}}});
    UseNumbering(true);
    StartNewPlan({{"I1", "1"}});
    Ctl().SetHeaderText("ccode", "QV2026-0777");
    ui().ExpectNotice("单据保存完成!");
    ASSERT_TRUE(V().SaveNewVoucher());
    EXPECT_EQ(Found("2026-07"), "QV2026-0777");
    EXPECT_EQ(Found("qv2026-"), "QV2026-0001,QV2026-0777");

    const long long id = std::stoll(V().m_strSavedId);
    Edit(id);
    Ctl().SetHeaderText("ccode", "QV2026-0888");
    ui().ExpectNotice("单据修改完成!", "提示");
    ASSERT_TRUE(V().SaveEditedVoucher());
    EXPECT_EQ(Found("2026-07"), "");
    EXPECT_EQ(Found("2026-08"), "QV2026-0888");

    Show(id);
    ui().ExpectMessage("确认要删除此单据吗?", suite::MsgAnswer::Yes);
    ASSERT_TRUE(V().DeleteVoucher());
    EXPECT_EQ(Found("2026-08"), "");
    EXPECT_EQ(Found("qv2026-"), "QV2026-0001");
}

}  // namespace
}  // namespace plantest
