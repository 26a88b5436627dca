/*
 * Exercises the window that maps single inventory items to indicators. Its VouchListInv grid holds
 * the indicators and its VouchList grid the items of the one chosen there. Adding picks items in a
 * scripted reference dialog, and deleting takes the marked item rows. The tests check both the
 * grid and the table qv_invdzitem behind it.
 */
#include <gtest/gtest.h>

#include "basedata/frm_invdz.h"
#include "basedata_fixture.h"

namespace {

using basedata::FrmInvDz;

struct ItemMappingTest : basedata_test::BaseDataTest {
    void SetUp() override {
        // I1 belongs to B from the start, so it must be missing from the reference and must
        // survive changes made to A.
        db().ExecuteScript(R"sql(
            insert into qv_invfx (cfxcode, cfxname, cmemo) values ('A','原材料费','钢材'),('B','辅料费','');
            insert into inventory (cinvcode, cinvname, cinvccode) values
                ('I1','钢板','01'),('I2','圆钢','01'),('I3','手套','02');
            insert into qv_invdzitem (cfxcode, cinvcode) values ('B','I1');
        )sql");
        window = std::dynamic_pointer_cast<FrmInvDz>(station->windows->Take("FrmInvDz_key", state()));
        window->EnsureLoaded();
    }
    std::vector<std::string> Items(const char* indicator) {
        std::vector<std::string> out;
        auto rs =
            db().Query("select cinvcode from qv_invdzitem where cfxcode=? order by cinvcode", {std::string(indicator)});
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Text("cinvcode"));
        return out;
    }
    std::shared_ptr<FrmInvDz> window;
};

using Lines = std::vector<std::string>;

TEST_F(ItemMappingTest, ItemsChosenInTheReferenceMapToTheMarkedIndicator) {
    EXPECT_EQ(window->VouchList.RowCount(), 1);  // no indicator shown yet
    ui.ExpectNotice("请选择材料分项指标!");
    window->HXToolbar1_OnCommand(0, "add", "");

    window->VouchListInv.UserMark(1, true);
    // The positions are zero-based and count only the items offered. With I1 left out, 0 and 1 are
    // I2 and I3.
    ui.ExpectChooseRows("存货档案", std::vector<size_t>{0, 1});  // I1 is mapped already: not offered
    window->HXToolbar1_OnCommand(0, "add", "");
    EXPECT_EQ(Items("A"), (Lines{"I2", "I3"}));
    EXPECT_EQ(window->VouchList.RowCount(), 3);
    EXPECT_EQ(window->VouchList.CellText(1, window->VouchList.ColIndex("cinvname")), "圆钢");

    ui.ExpectChooseRows("存货档案", std::nullopt);  // a cancel adds nothing
    window->HXToolbar1_OnCommand(0, "add", "");
    EXPECT_EQ(Items("A"), (Lines{"I2", "I3"}));
}

TEST_F(ItemMappingTest, DeleteRemovesTheMarkedItemsOfTheCurrentIndicator) {
    db().Execute("insert into qv_invdzitem (cfxcode, cinvcode) values ('A','I2'),('A','I3')");
    window->VouchListInv.UserDblClick(1);
    // The header and A's two items. The mark on row 2 below relies on this, so a wrong count ends
    // the test here.
    ASSERT_EQ(window->VouchList.RowCount(), 3);
    window->VouchList.UserMark(2, true);
    ui.ExpectMessage("确认要删除记录吗?", suite::MsgAnswer::Yes);
    window->Form_KeyDown(suite::kKeyDelete, 0);
    EXPECT_EQ(Items("A"), (Lines{"I2"}));
    EXPECT_EQ(Items("B"), (Lines{"I1"}));
    EXPECT_EQ(window->VouchList.RowCount(), 2);
}

}  // namespace
