// Plan lines of a file account holding texts where the balance reads numbers (written by an earlier
// program): the summary refuses them naming the plan, the line, the column and the text, before it
// computes anything; the list is left empty, so nothing is generated from an earlier run's rows;
// the account's upgrade stores the grouped figures as numbers, and the balance then reads them
// whole. A server's number columns refuse the texts themselves.
#include <gtest/gtest.h>

#include "balance/window_fixture.h"
#include "db/number_text_upgrade.h"

namespace balancetest {
namespace {

using suite::MsgAnswer;

class StoredNumberTextsTest : public BalanceWindowTest {
protected:
    // Rows: 1 安全帽 3, 2 安全帽 5, 3 安全帽小计, 4 中性笔 4, 5 中性笔小计.
    void StoreOfficePlan() {
        Store({1, "0000000031",
               {{11, "0202002", "3", "2026-12-20"}, {12, "0202002", "5", "2026-12-22"}, {13, "0301002", "4"}},
               "0101", "03"});
    }
    bool OnServer() { return account.Db().GetDialect() == suite::Dialect::Server; }
};

TEST_F(StoredNumberTextsTest, ATextInAColumnTheSummaryReadsIsRefusedNamingItAndNothingIsGenerated) {
    StoreOfficePlan();
    balance::FrmMatter& w = Open();
    ASSERT_EQ(w.VL1.RowCount(), 6);
    const struct {
        const char* column;
        const char* caption;
        const char* text;
        const char* why;
    } cases[] = {
        {"pfiquantity", "批复数量", "1,000", "存为文字, 不是存储的数字"},
        {"pfiquantity", "批复数量", "1,250.50", "存为文字, 不是存储的数字"},
        {"pfiquantity", "批复数量", "1x", "不是数字"},
        {"iquantity", "数量", "abc", "不是数字"},
        {"pprice", "计划金额", "1x", "不是数字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::string set = std::string("update qv_MaterialAppVouchs set ") + c.column + " = ? where autoid = 12";
        if (OnServer()) {
            EXPECT_THROW(account.Db().Execute(set, {std::string(c.text)}), suite::Error);
            continue;
        }
        account.Db().Execute(set, {std::string(c.text)});
        ui.ExpectNotice(std::string("准备Tavrel单数据失败!\n以下记录的数字栏存有文字, 无法进行需求汇总, 请改正后重试:\n") +
                            "Tavrel单[0000000031]第2行 " + c.caption + "[" + c.text + "]" + c.why,
                        "提示");
        Do(w, "press refresh");
        // The rows of the run before are no balance to generate from.
        EXPECT_LE(w.VL1.RowCount(), 1);
        ui.ExpectNotice("没有记录,无法进行生单操作!", "提示");
        Do(w, "press makevouch");
        EXPECT_EQ(Value("select count(*) from pu_appvouch"), "0");
        account.Db().Execute(set, {std::string(c.column) == "pprice" ? suite::Param(suite::Null{}) : suite::Param(5LL)});
    }
}

// The upgrade's step reads the grouped figure whole: the approved 1,000 is balanced as 1000 and
// requisitioned so, where the engine had read it as 1.
TEST_F(StoredNumberTextsTest, AGroupedFigureTheUpgradeStoredIsBalancedWhole) {
    if (OnServer()) GTEST_SKIP() << "a server's number column holds no text";
    StoreOfficePlan();
    account.Db().Execute("update qv_MaterialAppVouchs set iquantity = '1,000', pfiquantity = '1,000' where autoid = 12");
    const std::vector<std::string> said = db::StoreNumberTexts(account.Db());
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "以文字存放的数字已改为数字 (qv_MaterialAppVouchs.iquantity, 1 行): autoid 12: [1,000] → 1000");
    balance::FrmMatter& w = Open();
    ASSERT_EQ(w.VL1.RowCount(), 6);
    EXPECT_EQ(At(w, 2, "pfiquantity"), "1000");
    EXPECT_EQ(At(w, 3, "tziquantity"), "1003");
    Do(w, "open 3");
    ui.ExpectMessage("请确认要生成请购单吗?", MsgAnswer::Yes, "提示");
    ui.ExpectNotice("生成请购单完成!请购单号: 0000000001", "提示");
    Do(w, "key Ctrl+S");
    EXPECT_EQ(Value("select fQuantity from pu_appvouchs where cInvCode = '0202002'"), "1003");
}

}  // namespace
}  // namespace balancetest
