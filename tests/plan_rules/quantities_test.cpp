// Quantity, pieces, conversion rate and approved quantity of a line, with the costs and amounts
// that follow them. Demo items: 圆钢 0101001 one unit (costs 4.8 / 4.6), 角钢 0101003 fixed rate 6
// (22.5 / 21.8), 电缆线 0201003 floating rate 100 (12 / 11.5).
#include "plan_rules/rules_fixture.h"

#include "entry/rules_support.h"
#include "suite/base/error.h"
#include "suite/db/typed_value.h"

namespace rulestest {
namespace {

// SetBodyText only plants a value in a cell, while UserEditCell runs the rules on the typed text.
// The tests use the first to set up a state and the second to trigger what they check.
class QuantitiesTest : public RulesTest {};

// A cell's number is read whole by the one rule for typed numbers: an empty cell is 0, any text
// that is no number is refused, never read as its leading digits.
TEST(CellNumberTest, ReadsTheWholeTextOfACellOrRefusesIt) {
    // Pairs of typed text and the number read from it. Outer blanks are dropped and a comma is
    // accepted only where it parts groups of three digits, so "2,000" is 2000 while "1,5" and
    // "1,25,0" are refused below.
    const std::pair<const char*, const char*> read[] = {
        {"12", "12"},         {" 12 ", "12"},       {"", "0"},          {"  ", "0"},
        {".5", "0.5"},        {"+3.", "3"},         {"-2.5e1", "-25"},  {"0.1234567", "0.1234567"},
        {"2,000", "2000"},    {"1,250.50", "1250.5"}, {"+1,250.5", "1250.5"}, {"-280,000", "-280000"},
    };
    for (const auto& [text, expected] : read)
        EXPECT_EQ(entry::rules::CellNumber(text).ToString(), expected) << "'" << text << "'";
    // Each text starts like a number or nearly is one. Reading only the leading digits would turn
    // "12kg" into 12 and " 2 000 " into 2, so the whole text must fail.
    for (const char* refused : {"1,5", "1,25,0", " 2 000 ", "-2.5e1x", "abc", "1e", "-", "2D2", "12kg"})
        EXPECT_THROW(entry::rules::CellNumber(refused), suite::Error) << "'" << refused << "'";
}

// Pieces are 12 / 6 = 2 and the amounts are 12 × 22.5 = 270 and 12 × 21.8 = 261.6. The 5 planted
// as approved quantity must go back to 0, because a quantity edit makes the planned quantity the
// base of the amounts again.
TEST_F(QuantitiesTest, AQuantityOnAFixedRateLineGivesPiecesCostsAndAmounts) {
    Ctl().SetBodyText(1, "pfiquantity", "5");
    TypeItem(1, "0101003", "12");

    EXPECT_EQ(Cell(1, "inum"), "2");
    EXPECT_EQ(Cell(1, "iinvexchrate"), "6");
    EXPECT_EQ(Cell(1, "pfiquantity"), "0");
    EXPECT_EQ(Cell(1, "pcost"), "22.5");
    EXPECT_EQ(Cell(1, "pprice"), "270");
    EXPECT_EQ(Cell(1, "tcost"), "21.8");
    EXPECT_EQ(Cell(1, "tprice"), "261.6");
}

// The rate in the cell counts, not the item's own 6: 10 / 3 gives pieces with ten decimals, and
// the amount is still 10 × 22.5 = 225.
TEST_F(QuantitiesTest, DerivedValuesAreExactAndUnrounded) {
    TypeItem(1, "0101003");
    Ctl().SetBodyText(1, "iinvexchrate", "3");
    Ctl().UserEditCell(1, "iquantity", "10");
    EXPECT_EQ(Cell(1, "inum"), "3.3333333333");
    EXPECT_EQ(Cell(1, "pprice"), "225");

    // 3 × 0.1 must be exactly 0.3, and 0.3 × 22.5 = 6.75. Binary floating point would show its
    // error in both cells.
    Ctl().SetBodyText(1, "iinvexchrate", "0.1");
    Ctl().UserEditCell(1, "inum", "3");
    EXPECT_EQ(Cell(1, "iquantity"), "0.3");  // never 0.30000000000000004
    EXPECT_EQ(Cell(1, "pprice"), "6.75");
}

// 3 pieces × 6 = 18 and 18 × 22.5 = 405, so the amounts follow the new planned quantity although
// an approved quantity of 7 stands in the line. Unlike a quantity edit, a pieces edit does not
// reset that 7.
TEST_F(QuantitiesTest, PiecesOnAFixedRateLineGiveTheQuantityAndLeaveTheApprovedQuantity) {
    TypeItem(1, "0101003", "12");
    Ctl().SetBodyText(1, "pfiquantity", "7");

    Ctl().UserEditCell(1, "inum", "3");
    EXPECT_EQ(Cell(1, "iquantity"), "18");
    EXPECT_EQ(Cell(1, "pprice"), "405");
    EXPECT_EQ(Cell(1, "pfiquantity"), "7");

    // Pieces of 0 are allowed and carry through to a quantity of 0, although a quantity typed as 0
    // is refused.
    Ctl().UserEditCell(1, "inum", "0");
    EXPECT_EQ(Cell(1, "iquantity"), "0");
    EXPECT_EQ(Cell(1, "pprice"), "0");
    EXPECT_EQ(Cell(1, "tprice"), "0");
}

// The typed 12 equals the value already there, yet the rule must run. Skipping unchanged values
// would leave the approved quantity at 9.
TEST_F(QuantitiesTest, TheSameQuantityAgainStillResetsTheApprovedQuantity) {
    TypeItem(1, "0101003", "12");
    Ctl().SetBodyText(1, "pfiquantity", "9");
    Ctl().UserEditCell(1, "iquantity", "12");
    EXPECT_EQ(Cell(1, "pfiquantity"), "0");
}

// Without a second unit there is no rate to divide by, so pieces and rate stay empty rather than
// 0. The amounts need only the quantity: 10 × 4.8 = 48 and 10 × 4.6 = 46.
TEST_F(QuantitiesTest, AOneUnitLineDerivesNothingButStillGetsItsAmounts) {
    TypeItem(1, "0101001", "10");
    EXPECT_EQ(Cell(1, "inum"), "");
    EXPECT_EQ(Cell(1, "iinvexchrate"), "");
    EXPECT_EQ(Cell(1, "pcost"), "4.8");
    EXPECT_EQ(Cell(1, "pprice"), "48");
    EXPECT_EQ(Cell(1, "tprice"), "46");
}

TEST_F(QuantitiesTest, AUnitInNoGroupIsTreatedAsAFixedRate) {
    // Option "0" and the planted 5 pieces make the two paths give different results; with other
    // values a wrong path could pass unseen.
    SetFloatRateRule("0");
    TypeItem(1, "0101003");
    Ctl().SetBodyText(1, "cassunit", "9999");
    Ctl().SetBodyText(1, "inum", "5");
    Ctl().UserEditCell(1, "iquantity", "12");
    EXPECT_EQ(Cell(1, "inum"), "2");  // a floating rate under "0" would have given a rate of 2.4
    EXPECT_EQ(Cell(1, "iinvexchrate"), "6");
}

// With the table renamed the kind of rate cannot be looked up, and the edit must still finish. A
// floating rate under "0" would keep the 2 pieces and set the rate to 125; the fixed path gives
// 250 / 100 = 2.5 pieces and leaves the rate. The amount is 250 × 12 = 3000.
TEST_F(QuantitiesTest, AFailingLookUpIsPassedOverAndTheRuleGoesOn) {
    SetFloatRateRule("0");
    TypeItem(1, "0201003");
    Ctl().SetBodyText(1, "inum", "2");
    Db().ExecuteScript("ALTER TABLE ComputationGroup RENAME TO computationgroup_gone");

    Ctl().UserEditCell(1, "iquantity", "250");
    EXPECT_EQ(Cell(1, "inum"), "2.5");  // taken as a fixed rate
    EXPECT_EQ(Cell(1, "iinvexchrate"), "100");
    EXPECT_EQ(Cell(1, "pprice"), "3000");
}

// A floating-rate line (电缆线, rate 100) under each value of iFloatRateRule.
struct Floating {
    const char* what;
    std::optional<std::string> option;  // nullopt: NULL
    // True deletes the option row, and option is then not read. A missing row and a row holding
    // NULL are separate cases.
    bool removeOption;
    const char* key;  // edited cell
    const char* text;
    const char* quantity;  // cells before the edit
    const char* pieces;
    const char* rate;
    const char* expectQuantity;  // cells after the edit
    const char* expectPieces;
    const char* expectRate;
};

// googletest finds this by argument-dependent lookup and prints the description of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Floating& c, std::ostream* os) { *os << c.what; }

class FloatingRateTest : public RulesTest, public ::testing::WithParamInterface<Floating> {};

// Quantity = pieces × rate, so after an edit of one value the option decides which of the other
// two is kept and which is worked out anew.
TEST_P(FloatingRateTest, TheOptionDecidesWhichValueFollows) {
    const Floating& c = GetParam();
    if (c.removeOption)
        RemoveOption("AA", "iFloatRateRule");
    else
        SetFloatRateRule(c.option);
    // The item is typed without a quantity, then all three cells are overwritten, so that each
    // case starts from exactly its own values. An empty text in the table means an empty cell,
    // which the rules treat differently from a number.
    TypeItem(1, "0201003");
    Ctl().SetBodyText(1, "iquantity", c.quantity);
    Ctl().SetBodyText(1, "inum", c.pieces);
    Ctl().SetBodyText(1, "iinvexchrate", c.rate);

    // The edit itself must be accepted in every case, also where nothing can be derived from it,
    // as with 0 pieces under "1".
    ASSERT_TRUE(Ctl().UserEditCell(1, c.key, c.text));
    EXPECT_EQ(Cell(1, "iquantity"), c.expectQuantity);
    EXPECT_EQ(Cell(1, "inum"), c.expectPieces);
    EXPECT_EQ(Cell(1, "iinvexchrate"), c.expectRate);
}

// Under "1" a quantity edit keeps the rate (250 / 100 = 2.5 pieces) and under "0" the pieces (250
// / 2 = rate 125). An empty partner turns this round: without a rate, 4 pieces give 250 / 4 =
// 62.5. NULL acts as "1" for quantity and rate edits but as "0" for pieces edits, and "2" acts as
// "0" for quantity but as "1" for pieces. With 0 pieces the rate cannot be divided out and stays
// 100. Tests are named by index because the descriptions hold characters that googletest forbids
// in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatingRateTest,
    ::testing::Values(
        // quantity edited
        Floating{"1: quantity keeps the rate", "1", false, "iquantity", "250", "", "4", "100", "250", "2.5", "100"},
        Floating{"1: no rate, pieces give it", "1", false, "iquantity", "250", "", "4", "", "250", "4", "62.5"},
        Floating{"1: neither rate nor pieces", "1", false, "iquantity", "250", "", "", "", "250", "", ""},
        Floating{"0: pieces kept, rate follows", "0", false, "iquantity", "250", "", "2", "100", "250", "2", "125"},
        Floating{"0: no pieces, they follow", "0", false, "iquantity", "250", "", "", "100", "250", "2.5", "100"},
        Floating{"2 as 0", "2", false, "iquantity", "250", "", "2", "100", "250", "2", "125"},
        Floating{"NULL as 1", std::nullopt, false, "iquantity", "250", "", "2", "100", "250", "2.5", "100"},
        Floating{"no row as 1", std::nullopt, true, "iquantity", "250", "", "2", "100", "250", "2.5", "100"},
        // pieces edited
        Floating{"0: quantity follows", "0", false, "inum", "3", "250", "", "100", "300", "3", "100"},
        Floating{"1: quantity kept, rate follows", "1", false, "inum", "2", "250", "", "100", "250", "2", "125"},
        Floating{"1: no quantity, it follows", "1", false, "inum", "3", "", "", "100", "300", "3", "100"},
        Floating{"2 as 1", "2", false, "inum", "2", "250", "", "100", "250", "2", "125"},
        Floating{"NULL as 0", std::nullopt, false, "inum", "3", "250", "", "100", "300", "3", "100"},
        Floating{"0 pieces under 1: rate fails", "1", false, "inum", "0", "250", "", "100", "250", "0", "100"},
        // rate edited
        Floating{"1: quantity kept, pieces follow", "1", false, "iinvexchrate", "125", "250", "4", "100", "250", "2",
                 "125"},
        Floating{"1: no quantity, it follows the rate", "1", false, "iinvexchrate", "125", "", "4", "100", "500", "4",
                 "125"},
        Floating{"0: pieces kept, quantity follows", "0", false, "iinvexchrate", "125", "250", "4", "100", "500", "4",
                 "125"},
        Floating{"0: no pieces, nothing", "0", false, "iinvexchrate", "125", "250", "", "100", "250", "", "125"},
        Floating{"NULL as 1 for the rate", std::nullopt, false, "iinvexchrate", "125", "250", "4", "100", "250", "2", "125"},
        Floating{"a negative rate is taken", "1", false, "iinvexchrate", "-50", "250", "", "100", "250", "-5",
                 "-50"}),
    [](const ::testing::TestParamInfo<Floating>& info) { return std::to_string(info.index); });

// All three texts read as 0, the empty one included. The cell is emptied and the pieces keep 250 /
// 100 = 2.5, since no division by the new rate takes place. From the second round on the cell is
// already empty, so the refusal does not depend on the value having changed.
TEST_F(QuantitiesTest, ARateOfZeroIsRefusedAndSaysWhy) {
    TypeItem(1, "0201003", "250");
    for (const char* typed : {"0", "", "0.0"}) {
        ui().ExpectNotice("换算率不能为0!", "提示");
        Ctl().UserEditCell(1, "iinvexchrate", typed);
        EXPECT_EQ(Cell(1, "iinvexchrate"), "") << typed;
        EXPECT_EQ(Cell(1, "inum"), "2.5") << typed;
    }
}

// A typed text that is no number never reaches the rules: it is refused with a word and the cell
// keeps what it had.
TEST_F(QuantitiesTest, TextThatIsNoNumberIsRefusedWhenTyped) {
    TypeItem(1, "0101003", "12");
    // The last text holds only digits and a point and is refused all the same, so well-formed text
    // alone is not enough.
    const std::pair<const char*, const char*> cases[] = {
        {"iquantity", "abc"}, {"iquantity", "12,5"}, {"iquantity", "12345678901234.5678"}};
    for (const auto& [key, typed] : cases) {
        const std::string before = Cell(1, key);
        // The notice is put together from the line number, the caption, the typed text and the
        // fault that NumberFault names, so the test follows the wording of that function.
        ui().ExpectNotice(std::string("第1行 数量: ") + typed + " " +
                          suite::NumberFault(typed) + "!");
        // Here the edit returns false and the old value stays. A number that the rules refuse,
        // such as a negative quantity, empties the cell instead.
        EXPECT_FALSE(Ctl().UserEditCell(1, key, typed));
        EXPECT_EQ(Cell(1, key), before) << typed;
    }
    EXPECT_EQ(Cell(1, "pprice"), "270");
}

// Under "0" the 2.5 pieces are kept, so a rate of 50 gives a quantity of 125. The amount stays at
// 250 × 12 = 3000 and is not lowered to 1500: only edits of quantity, pieces or approved quantity
// work out amounts.
TEST_F(QuantitiesTest, ARateEditLeavesApprovedQuantityCostsAndAmounts) {
    SetFloatRateRule("0");
    TypeItem(1, "0201003", "250");
    Ctl().SetBodyText(1, "pfiquantity", "7");
    Ctl().UserEditCell(1, "iinvexchrate", "50");
    EXPECT_EQ(Cell(1, "iquantity"), "125");
    EXPECT_EQ(Cell(1, "pfiquantity"), "7");
    EXPECT_EQ(Cell(1, "pprice"), "3000");
}

// Entries refused with a message: the cell and the typed value become empty.
struct Refusal {
    const char* key;
    const char* text;
    const char* message;
};

// An empty quantity reads as 0 and gets the same message as 0. Pieces and approved quantity are
// refused only below 0.
TEST_F(QuantitiesTest, NegativeOrMissingQuantitiesAreRefused) {
    const Refusal cases[] = {
        {"iquantity", "0", "数量不能为0或负数!"},   {"iquantity", "-1", "数量不能为0或负数!"},
        {"iquantity", "", "数量不能为0或负数!"},
        {"inum", "-1", "件数不能为负数!"},          {"pfiquantity", "-0.5", "批复数量不能为负数!"},
    };
    TypeItem(1, "0101003", "12");
    for (const Refusal& c : cases) {
        // Planting 6 first makes the emptying visible in each case. The amount still belongs to
        // the 12 typed at the start.
        Ctl().SetBodyText(1, c.key, "6");
        ui().ExpectNotice(c.message, "提示");
        Ctl().UserEditCell(1, c.key, c.text);
        EXPECT_EQ(Cell(1, c.key), "") << c.key << " " << c.text;
    }
    EXPECT_EQ(Cell(1, "pprice"), "270");  // nothing recomputed
}

TEST_F(QuantitiesTest, QuantitiesOfALineWithoutItemAreRefused) {
    // An emptied item leaves its auxiliary unit, so the pieces stay editable.
    TypeItem(1, "0101003");
    Ctl().UserEditCell(1, "cinvcode", "");
    Revisit(1);
    for (const char* key : {"iquantity", "inum", "pfiquantity"}) {
        ui().ExpectNotice("请先输入存货信息!", "提示");
        Ctl().UserEditCell(1, key, "5");
        EXPECT_EQ(Cell(1, key), "") << key;
    }
    // Pieces of 0 are no refusal of their own, but the item is missing.
    ui().ExpectNotice("请先输入存货信息!", "提示");
    Ctl().UserEditCell(1, "inum", "0");
    EXPECT_EQ(Cell(1, "pprice"), "");
}

// The approved quantity takes over as the base: 18 / 6 = 3 pieces, 18 × 22.5 = 405 and 18 × 21.8 =
// 392.4. The planned 12 stays, so pieces and planned quantity no longer match through the rate.
TEST_F(QuantitiesTest, TheApprovedQuantityGivesPiecesAndAmountsButLeavesThePlannedQuantity) {
    TypeItem(1, "0101003", "12");
    Ctl().UserEditCell(1, "pfiquantity", "18");
    EXPECT_EQ(Cell(1, "iquantity"), "12");
    EXPECT_EQ(Cell(1, "inum"), "3");
    EXPECT_EQ(Cell(1, "pprice"), "405");
    EXPECT_EQ(Cell(1, "tprice"), "392.4");

    // An approved quantity of 0 is a valid entry: amounts and pieces become 0 while the unit cost
    // stays.
    Ctl().UserEditCell(1, "pfiquantity", "0");
    EXPECT_EQ(Cell(1, "pprice"), "0");
    EXPECT_EQ(Cell(1, "pcost"), "22.5");
    EXPECT_EQ(Cell(1, "inum"), "0");

    // The next quantity edit takes the amounts back to the planned quantity.
    Ctl().UserEditCell(1, "iquantity", "6");
    EXPECT_EQ(Cell(1, "pfiquantity"), "0");
    EXPECT_EQ(Cell(1, "pprice"), "135");
}

TEST_F(QuantitiesTest, CostsComeFromTheItemAtEveryQuantityEdit) {
    // An item that exists but has no cost gives a cost and an amount of 0, not empty cells.
    Db().Execute("update inventory set iinvrcost = NULL where cinvcode = '0101001'");
    TypeItem(1, "0101001", "10");
    EXPECT_EQ(Cell(1, "pcost"), "0");
    EXPECT_EQ(Cell(1, "pprice"), "0");
    EXPECT_EQ(Cell(1, "tcost"), "4.6");

    // A cost is not typed: the cell keeps the item's and says why, and the amount stays cost ×
    // quantity; the next quantity edit takes the item's cost as it is then.
    ui().ExpectNotice("计划单价取自存货档案的计划价, 不在计划中输入; 计划金额 = 数量 × 计划单价", "提示");
    EXPECT_FALSE(Ctl().UserEditCell(1, "pcost", "9"));
    ui().ExpectNotice("参考单价取自存货档案的参考成本, 不在计划中输入; 参考金额 = 数量 × 参考单价", "提示");
    EXPECT_FALSE(Ctl().UserEditCell(1, "tcost", "1,250.50"));
    EXPECT_EQ(Cell(1, "pcost"), "0");
    EXPECT_EQ(Cell(1, "pprice"), "0");
    EXPECT_EQ(Cell(1, "tcost"), "4.6");
    EXPECT_EQ(Cell(1, "tprice"), "46");
    // The changed record reaches the line only with the next quantity edit: 1250.5 × 5 = 6252.5
    // and 1250.5 × 4.6 = 5752.3.
    Db().Execute("update inventory set iinvrcost = 5 where cinvcode = '0101001'");
    Ctl().UserEditCell(1, "iquantity", "1,250.50");
    EXPECT_EQ(Cell(1, "pcost"), "5");
    EXPECT_EQ(Cell(1, "pprice"), "6252.5");
    EXPECT_EQ(Cell(1, "tprice"), "5752.3");
}

// A cost that cannot be found is said, and no figure stays that was not worked out from the
// line's item and quantity.
TEST_F(QuantitiesTest, AnItemWithoutRecordIsToldAndKeepsNoCostOfAnother) {
    // Planting the code gets an item without a record into the line. The planted cost and amount
    // stand for figures left by another item; they must be emptied although the quantity of 3 is
    // accepted.
    Ctl().SetBodyText(1, "cinvcode", "ZZZ");
    Ctl().SetBodyText(1, "pcost", "1");
    Ctl().SetBodyText(1, "pprice", "5");
    ui().ExpectNotice("存货编码[ZZZ]没有存货档案!", "提示");
    Ctl().UserEditCell(1, "iquantity", "3");
    EXPECT_EQ(Cell(1, "iquantity"), "3");
    for (const char* cell : {"pcost", "pprice", "tcost", "tprice"}) EXPECT_EQ(Cell(1, cell), "") << cell;
}

TEST_F(QuantitiesTest, EveryLineCheckInitialisesTheUserDefinedItemService) {
    TypeItem(1, "0101003");
    // Calls made while the item was typed are dropped here, so the count of 2 below is one call
    // for each of the two edits, the batch edit included.
    log.Clear();
    Ctl().UserEditCell(1, "iquantity", "12");
    Ctl().UserEditCell(1, "cbatch", "B1");
    EXPECT_EQ(Calls("UserDefineRefService", "InitService"), 2u);
    EXPECT_EQ(Cell(1, "cbatch"), "B1");
}

}  // namespace
}  // namespace rulestest
