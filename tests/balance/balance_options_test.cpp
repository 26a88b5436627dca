// The options the balance reads at every load: a row the account lacks no longer stops the
// balance; it reads as a new account has it.
#include "balance/balance_options.h"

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
    const entry::ModuleState& m = state();
    EXPECT_EQ(m.gOptSafeStock, "0");
    EXPECT_EQ(m.gOptTotalByInv, "1");
    EXPECT_EQ(m.gOptOpenSupply, "0");
    EXPECT_EQ(m.gOptExeDep, "0");
    EXPECT_EQ(m.gOptPurType, "0");
    EXPECT_EQ(m.gOptBusType, "0");
    EXPECT_EQ(m.purchase.typeCode, "");
    EXPECT_EQ(m.gPurAppLines, "200");
    EXPECT_EQ(m.gSumDepCode, "");
}

// Stored rows read as the option readers read them: a flag is off only for the exact text "0".
TEST_F(BalanceOptionsTest, StoredRowsReadAsTheOptionReadersReadThem) {
    const std::pair<std::string, std::string> cases[] = {{"0", "0"}, {"1", "1"}, {"", "1"}, {" 0", "1"}};
    for (const auto& [stored, flag] : cases) {
        SetOption("7201", stored);
        SetOption("7217", "007");
        balance::LoadBalanceOptions(state());
        EXPECT_EQ(state().gOptSafeStock, flag) << "[" << stored << "]";
        EXPECT_EQ(state().gPurAppLines, "007");
    }
}

}  // namespace
}  // namespace balancetest
