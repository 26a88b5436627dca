// The balance of a generated account, row by row and column by column, against the balance the
// module showed for it before its summary and list handling were made fast. Set
// PLENMOR_WRITE_SNAPSHOT=1 to write the snapshot anew (only ever from code known to be right).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "balance/balance_fixture.h"
#include "bench/generator/account_generator.h"

namespace balancetest {
namespace {

const std::filesystem::path kSnapshot = std::filesystem::path(PLENMOR_BALANCE_TEST_DATA) / "generated_balance.txt";

class GeneratedAccountTest : public BalanceTest {
protected:
    // Every cell of the list, one row a line, columns by key.
    std::string ListText() const {
        std::ostringstream out;
        for (int row = 0; row < list.RowCount(); ++row) {
            for (int col = 0; col < list.ColCount(); ++col)
                out << (col ? "|" : "") << (row == 0 ? list.ColKey(col) : list.CellText(row, col));
            out << "\n";
        }
        return out.str();
    }
};

TEST_F(GeneratedAccountTest, TheBalanceStaysAsItWas) {
    bench::AccountSize size{40, 3, 60, 4, 30, 3, 0};
    bench::FillAccount(Db(), size);
    std::string shown;
    // Plain; then safety stock and open supply; then the occupancy by warehouse.
    const std::vector<std::vector<std::pair<std::string, std::string>>> settings = {
        {}, {{"7201", "1"}, {"7233", "1"}}, {{"7201", "0"}, {"7233", "0"}, {"7247", "1"}}};
    for (const auto& options : settings) {
        for (const auto& [cid, value] : options) SetOption(cid, value);
        where.clear();
        Load();
        shown += "-- options";
        for (const auto& [cid, value] : options) shown += " " + cid + "=" + value;
        shown += "\n" + ListText();
    }
    ASSERT_GT(list.RowCount(), 60);

    if (std::getenv("PLENMOR_WRITE_SNAPSHOT")) std::ofstream(kSnapshot, std::ios::binary) << shown;
    std::ifstream in(kSnapshot, std::ios::binary);
    ASSERT_TRUE(in) << kSnapshot;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(shown, expected.str());
}

}  // namespace
}  // namespace balancetest
