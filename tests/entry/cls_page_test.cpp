/*
 * Exercises the page object from two sides: the list fills it with SetSql, SetVouchCondition and
 * SetPage, while the pager reads it through a suite::IPagedivConi reference to the same object.
 * The pager's getters give what the list set last. The pager's own text setters have no effect on
 * them, whereas its SetPageConi does change the page size and the current page.
 */
#include <gtest/gtest.h>

#include "entry/cls_page.h"

namespace {

TEST(ClsPageTest, HandsThePagerWhatTheListSetAndBracketsTheCondition) {
    entry::ClsPage page;
    suite::IPagedivConi& pager = page;
    EXPECT_EQ(pager.Where(), "");
    EXPECT_EQ(pager.pageSize(), 0);

    page.SetSql("ccode,cinvcode");
    page.SetVouchCondition(" ccode='a' or ccode='b' ", "autoid", "qv_kcmaterialapplist", "");
    EXPECT_EQ(pager.SelectConi(), "ccode,cinvcode");
    EXPECT_EQ(pager.Where(), "(ccode='a' or ccode='b')");
    EXPECT_EQ(pager.RealPrimaryKey(), "autoid");
    EXPECT_EQ(pager.From(), "qv_kcmaterialapplist");
    EXPECT_EQ(pager.RealTableName(), pager.From());
    EXPECT_EQ(pager.OrderID(), "");

    // A condition of blanks gives an empty Where, not "()", and the second call replaces the
    // condition and order of the first.
    page.SetVouchCondition("   ", "sautoid", "QV_Tempdemo", "ccode desc");
    EXPECT_EQ(pager.Where(), "");
    EXPECT_EQ(pager.OrderID(), "ccode desc");
}

TEST(ClsPageTest, ThePagersWritesChangeNothingButThePage) {
    entry::ClsPage page;
    page.SetSql("a");
    page.SetVouchCondition("x=1", "id", "v", "o");
    suite::IPagedivConi& pager = page;
    pager.SetWhere("1=1");
    pager.SetFrom("other");
    pager.SetRealTableName("other");
    pager.SetSelectConi("*");
    pager.SetRealPrimaryKey("k");
    pager.SetOrderID("k");
    pager.SetGroupBy("a");
    pager.SetSumConi("sum(a)");
    EXPECT_EQ(pager.Where(), "(x=1)");
    EXPECT_EQ(pager.From(), "v");
    EXPECT_EQ(pager.RealTableName(), "v");
    EXPECT_EQ(pager.SelectConi(), "a");
    EXPECT_EQ(pager.RealPrimaryKey(), "id");
    EXPECT_EQ(pager.OrderID(), "o");
    EXPECT_EQ(pager.GroupBy(), "");
    EXPECT_EQ(pager.SumConi(), "");
    EXPECT_EQ(pager.GetExecuteSQL(), "");

    EXPECT_TRUE(pager.SetPageConi(20, 3));
    EXPECT_EQ(pager.pageSize(), 20);
    EXPECT_EQ(pager.pageCurrent(), 3);
    // Both sides write the same paging values, so 50 and 1 replace the pager's 20 and 3.
    page.SetPage(50, 1);
    EXPECT_EQ(pager.pageSize(), 50);
    EXPECT_EQ(pager.pageCurrent(), 1);
}

}  // namespace
