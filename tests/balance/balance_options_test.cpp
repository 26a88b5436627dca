// The options the balance reads at every load: a row the account lacks no longer stops the
// balance; it reads as a new account has it.
#include <gtest/gtest.h>

#include "balance/balance_fixture.h"

namespace balancetest {
namespace {

class BalanceOptionsTest : public BalanceTest {};

TEST_F(BalanceOptionsTest, MissingRowsReadAsANewAccountHasThem) {
    for (const char* id : {"7201", "7205", "7207", "7209", "7217", "7218", "7219", "7233", "7240"})
        Db().Execute("delete from accinformation where csysid = 'ST' and cid = ?", {std::string(id)});
    Store({1, "P-1", {{11, "0101001", "5"}}});
    ASSERT_NO_THROW(Load());
    EXPECT_GT(RowOf(11), 0);
    const entry::OptionSnapshot& o = summary->Options();
    EXPECT_FALSE(o.safeStock);
    EXPECT_TRUE(o.totalByItem);
    EXPECT_FALSE(o.openSupply);
    EXPECT_FALSE(o.askExecutingDepartment);
    EXPECT_FALSE(o.askPurchaseType);
    EXPECT_FALSE(o.askBusinessType);
    EXPECT_EQ(state().purchase.typeCode, "");
    EXPECT_EQ(o.linesPerRequisition, "200");
    EXPECT_EQ(o.summaryDepartment, "");
}

// Stored rows read as the option readers read them: a flag is off only for the exact text "0".
TEST_F(BalanceOptionsTest, StoredRowsReadAsTheOptionReadersReadThem) {
    const std::pair<std::string, bool> cases[] = {{"0", false}, {"1", true}, {"", true}, {" 0", true}};
    for (const auto& [stored, flag] : cases) {
        SetOption("7201", stored);
        SetOption("7217", "007");
        Load();
        EXPECT_EQ(summary->Options().safeStock, flag) << "[" << stored << "]";
        EXPECT_EQ(summary->Options().linesPerRequisition, "007");
    }
}

}  // namespace
}  // namespace balancetest
