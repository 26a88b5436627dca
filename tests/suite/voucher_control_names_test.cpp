/*
 * Checks how the voucher control finds an item from the name a person gives and how it explains a
 * refusal. A name may be a key or a caption and resolves to the item's key; a wrong one raises an
 * error that offers similar items. The refusal texts come from the same state, descriptors and
 * locks that decide whether an edit is taken, and an empty text means the item is open.
 */
#include <gtest/gtest.h>

#include "suite/base/error.h"
#include "suite/controls/voucher_control.h"
#include "voucher_fixture.h"

namespace {

using suite::VoucherControl;
using namespace vouchertest;

TEST(VoucherControlNames, ItemsAreNamedByKeyOrCaption) {
    VoucherControl vc;
    ShowStored(vc, 1);
    struct Case {
        int section;
        const char* name;
        const char* key;
    } cases[] = {
        {0, "cdepcode", "cdepcode"}, {0, "CDEPCODE", "cdepcode"}, {0, "部门编码", "cdepcode"},
        {0, "部门", "cdepname"},     {1, "数量", "iquantity"},    {1, "editprop", "editprop"},
    };
    for (const Case& c : cases) EXPECT_EQ(vc.NamedKey(c.section, c.name), c.key) << c.name;
}

TEST(VoucherControlNames, AWrongNameListsTheNearestItems) {
    VoucherControl vc;
    ShowStored(vc, 1);
    struct Case {
        int section;
        const char* name;
        const char* nearest;  // the first of the names offered
    } cases[] = {
        {0, "部门代码", "部门编码 cdepcode"},  // one character off the caption
        {0, "cdepcod", "部门编码 cdepcode"},   // held in the key
        {1, "存货", "存货编码 cinvcode"},      // held in the caption
        {1, "iquantiy", "数量 iquantity"},      // a letter left out of the key
    };
    for (const Case& c : cases) {
        try {
            vc.NamedKey(c.section, c.name);
            // This records the failure without throwing, so the handler below sees only the
            // control's own error.
            ADD_FAILURE() << c.name << " was taken";
        } catch (const suite::Error& e) {
            const std::string text = e.what();
            const std::string part = c.section == 0 ? "表头" : "表体";
            // The candidate must follow the list's lead-in directly, so it has to be offered
            // first, not just somewhere in the text.
            EXPECT_NE(text.find(part + "没有项目“" + c.name + "”; 相近的项目: " + c.nearest), std::string::npos) << text;
        }
    }
}

TEST(VoucherControlNames, ARefusedItemSaysWhy) {
    VoucherControl vc;
    ShowStored(vc, 0);
    EXPECT_EQ(vc.HeaderRefusal("cmemo"), "单据处于浏览状态, 先增加或修改");
    EXPECT_EQ(vc.CellRefusal(1, "iquantity"), "单据处于浏览状态, 先增加或修改");
    vc.SetVoucherState(suite::kVoucherEditing);
    EXPECT_EQ(vc.HeaderRefusal("cmemo"), "");
    EXPECT_EQ(vc.HeaderRefusal("cdepname"), "该项目不可输入");
    EXPECT_EQ(vc.CellRefusal(1, "cwhname"), "该栏目不可输入");
    vc.GetItem("cbatch", 1).Editable = false;
    vc.GetItem("cbatch", 1).Why = "批号由入库带出";
    EXPECT_EQ(vc.CellRefusal(2, "cbatch"), "批号由入库带出");
    vc.UserSelectLine(2);
    vc.LockCell(2, "iquantity", "固定换算率");
    vc.LockCell(2, "cinvcode");
    EXPECT_EQ(vc.CellRefusal(2, "iquantity"), "固定换算率");
    EXPECT_EQ(vc.CellRefusal(2, "cinvcode"), "本行的该单元已锁定");
    EXPECT_EQ(vc.CellRefusal(1, "iquantity"), "");
    EXPECT_EQ(vc.CellRefusal(3, "iquantity"), "");  // a new line has no locks
    EXPECT_FALSE(vc.UserEditCell(2, "iquantity", "4"));
}

}  // namespace
