// The inventory item of a line, typed or chosen in the reference.
#include "plan_rules/rules_fixture.h"

#include "suite/services/reference_catalog.h"

namespace rulestest {
namespace {

// Names an item in the cinvcode cell, by typing or by choosing rows in the reference, and reads
// back what the rules wrote into the line, from unit and warehouse to stock and costs. Demo rows
// are changed before the edit they are meant for, because the rules look the item up while the
// edit runs. A notice has to be announced to ui() ahead of the edit that raises it.
// ItemOfferingTest repeats one entry over a table of purchase flags and dates, and the last tests
// cover several rows chosen at once and names that several items share.
class InventoryEntryTest : public RulesTest {};

TEST_F(InventoryEntryTest, AnItemTypedByCodeFillsItsLine) {
    ASSERT_TRUE(Ctl().UserEditCell(1, "cinvcode", "0101003"));

    EXPECT_EQ(Cell(1, "cinvcode"), "0101003");
    EXPECT_EQ(Cell(1, "cinvname"), "角钢");
    EXPECT_EQ(Cell(1, "cinvstd"), "L50×5");
    EXPECT_EQ(Cell(1, "cinvccode"), "0101");
    EXPECT_EQ(Cell(1, "cinvm_unit"), "米");
    EXPECT_EQ(Cell(1, "cassunit"), "0302");
    EXPECT_EQ(Cell(1, "cinva_unit"), "根");
    EXPECT_EQ(Cell(1, "iinvexchrate"), "6");
    EXPECT_EQ(Cell(1, "cwhcode"), "01");
    EXPECT_EQ(Cell(1, "cwhname"), "原材料库");
    EXPECT_EQ(Cell(1, "icurreq"), "120");
    // Quantities and costs are not the item entry's.
    EXPECT_EQ(Cell(1, "iquantity"), "");
    EXPECT_EQ(Cell(1, "pcost"), "");
}

TEST_F(InventoryEntryTest, AnItemTypedByNameShowsItsCodeAndTheStockOfAllWarehouses) {
    ASSERT_TRUE(Ctl().UserEditCell(1, "cinvcode", "六角螺栓"));

    EXPECT_EQ(Cell(1, "cinvcode"), "0201001");
    EXPECT_EQ(Cell(1, "cinvname"), "六角螺栓");
    EXPECT_EQ(Cell(1, "iinvexchrate"), "100");
    EXPECT_EQ(Cell(1, "icurreq"), "2800");  // 2500 in 五金库 and 300 in 原材料库
}

TEST_F(InventoryEntryTest, StockReservedForASalesOrderDoesNotCount) {
    // Only the last of these rows counts: a NULL isotype and an empty isodid both mean no
    // reservation. The row of 5 drops out for its isotype 1, the row of 7 for its isodid. The
    // expected 18.5 is thus the 16 already in stock plus 2.5.
    Db().Execute("insert into CurrentStock (cWhCode, cInvCode, iQuantity, isotype, isodid) values"
                 " ('02', '0201004', 5, 1, NULL), ('02', '0201004', 7, 0, 'SO-1'), ('03', '0201004', 2.5, NULL, '')");
    ASSERT_TRUE(Ctl().UserEditCell(1, "cinvcode", "0201004"));
    EXPECT_EQ(Cell(1, "icurreq"), "18.5");
}

TEST_F(InventoryEntryTest, AnItemWithoutStockUnitOrWarehouseEmptiesThoseCells) {
    Db().Execute("update inventory set cdefwarehouse = NULL where cinvcode = '0101001'");
    // An item with unit, rate and warehouse goes in first, so that the empty cells below show old
    // values being cleared and not cells that were never filled.
    Ctl().UserEditCell(1, "cinvcode", "0101003");
    ASSERT_EQ(Cell(1, "cwhcode"), "01");

    ASSERT_TRUE(Ctl().UserEditCell(1, "cinvcode", "0101001"));
    EXPECT_EQ(Cell(1, "cinvname"), "圆钢");
    EXPECT_EQ(Cell(1, "cassunit"), "");
    EXPECT_EQ(Cell(1, "cinva_unit"), "");
    EXPECT_EQ(Cell(1, "iinvexchrate"), "");
    EXPECT_EQ(Cell(1, "cwhcode"), "");
    EXPECT_EQ(Cell(1, "cwhname"), "");
}

TEST_F(InventoryEntryTest, ChangingTheItemReplacesItsWarehouseAndKeepsItsQuantities) {
    TypeItem(1, "0101003", "12");
    // A warehouse the person typed is no exception: the next item puts its own in its place.
    Ctl().UserEditCell(1, "cwhcode", "04");
    ASSERT_EQ(Cell(1, "cwhname"), "废品库");

    Ctl().UserEditCell(1, "cinvcode", "0102001");
    EXPECT_EQ(Cell(1, "cwhcode"), "03");
    EXPECT_EQ(Cell(1, "cwhname"), "辅料库");
    EXPECT_EQ(Cell(1, "iquantity"), "12");
    // 12 at the rate 6 of 0101003 makes 2 pieces, and both figures read the same after the change.
    EXPECT_EQ(Cell(1, "inum"), "2");
    // The costs are the new item's at once: none of the item it replaced stays beside its amount.
    EXPECT_EQ(Cell(1, "pcost"), "15");
    // The kept quantity times the new costs: 12 × 15 = 180, and below 12 × 14.5 = 174.
    EXPECT_EQ(Cell(1, "pprice"), "180");
    EXPECT_EQ(Cell(1, "tcost"), "14.5");
    EXPECT_EQ(Cell(1, "tprice"), "174");
}

// Whatever names the new item, the line's figures are worked out from it: a name stands in the
// cell until the event ends, and a line without a quantity keeps no cost of the item it held.
TEST_F(InventoryEntryTest, TheLineTakesTheCostsOfTheItemItNowHoldsHoweverItIsNamed) {
    // The figures are pcost, pprice, tcost and tprice joined by blanks. For the quantity 8 the
    // amounts are 8 × 0.35 = 2.8 and 8 × 0.32 = 2.56. Four empty cells leave just the three blanks
    // between them.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"0201001", "0.35 2.8 0.32 2.56"}, {"六角螺栓", "0.35 2.8 0.32 2.56"}, {"", "   "}};
    for (const auto& [typed, figures] : changes) {
        SCOPED_TRACE(typed);
        // Each case starts again from the same item and quantity, as the case before left another
        // item or none: 8 at 4.8 is the 38.4 checked next.
        TypeItem(1, "0101001", "8");
        ASSERT_EQ(Cell(1, "pprice"), "38.4");
        Ctl().UserEditCell(1, "cinvcode", typed);
        EXPECT_EQ(Cell(1, "pcost") + " " + Cell(1, "pprice") + " " + Cell(1, "tcost") + " " + Cell(1, "tprice"), figures);
    }
    TypeItem(1, "0101001", "8");
    // The notice does not bring the old quantity back. The cell stays empty, which is the state
    // the next entry needs.
    ui().ExpectNotice("数量不能为0或负数!", "提示");
    Ctl().UserEditCell(1, "iquantity", "");
    Ctl().UserEditCell(1, "cinvcode", "六角螺栓");
    for (const char* cell : {"iquantity", "pcost", "pprice", "tcost", "tprice"}) EXPECT_EQ(Cell(1, cell), "") << cell;
}

TEST_F(InventoryEntryTest, ATextThatFindsNothingIsRefusedAndTheLineKeepsItsItem) {
    TypeItem(1, "0101003");
    // A mark in a cell that an emptied item clears. If it is still there after the refusal, the
    // line was not emptied on the way.
    Ctl().SetBodyText(1, "cinvdefine3", "x");
    const std::string name = Cell(1, "cinvname");

    ui().ExpectNotice("存货[不存在的存货]不存在!", "提示");
    Ctl().UserEditCell(1, "cinvcode", "不存在的存货");
    EXPECT_EQ(Cell(1, "cinvcode"), "0101003");
    EXPECT_EQ(Cell(1, "cinvname"), name);
    EXPECT_EQ(Cell(1, "cinvdefine3"), "x");
}

TEST_F(InventoryEntryTest, AnEmptiedItemEmptiesTheLineButKeepsTheAuxiliaryUnit) {
    TypeItem(1, "0101003");
    Ctl().SetBodyText(1, "cinvdefine3", "x");

    Ctl().UserEditCell(1, "cinvcode", "");
    EXPECT_EQ(Cell(1, "cinvcode"), "");
    for (const char* cell : {"cinvname", "cinvstd", "cinvm_unit", "iinvexchrate", "cwhcode", "cwhname", "cinva_unit",
                             "cinvdefine3", "icurreq"})
        EXPECT_EQ(Cell(1, cell), "") << cell;
    // The unit's code outlives the item although its name in cinva_unit is cleared, so a filled
    // cassunit does not prove that the line holds an item.
    EXPECT_EQ(Cell(1, "cassunit"), "0302");
}

// Whether an item can be entered by its purchase flag and its end of use, against the plan's date
// 2026-12-14 (the business date is the same unless the case moves the plan's date).
struct Offering {
    // Names the case in test listings and failure messages; it takes no part in the check.
    const char* what;
    const char* dedate;  // nullptr: NULL
    int bpurchase;
    const char* planDate;
    const char* refusal;  // nullptr: found
};

constexpr const char* kEnded = "存货[安全帽]已停用!";

// GoogleTest finds this overload through the namespace of Offering, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const Offering& c, std::ostream* os) { *os << c.what; }

class ItemOfferingTest : public RulesTest, public ::testing::WithParamInterface<Offering> {};

TEST_P(ItemOfferingTest, AnItemIsFoundWhilePurchasableAndInUseAtThePlansDate) {
    const Offering& c = GetParam();
    // Starts as NULL, so that a case without a date stores no end of use rather than an empty
    // text.
    suite::Param dedate = suite::Null{};
    if (c.dedate) dedate = std::string(c.dedate);
    Db().Execute("update inventory set dedate = ?, bpurchase = ? where cinvcode = '0202002'",
                 {dedate, static_cast<long long>(c.bpurchase)});
    // The plan's date has to be in the header before the item is typed, because the entry is
    // judged against it at that moment.
    Ctl().SetHeaderText("ddate", c.planDate);

    if (c.refusal) ui().ExpectNotice(c.refusal, "提示");
    // Typed by name, and the notices quote the typed text, which is why they show 安全帽 and not the
    // code.
    Ctl().UserEditCell(1, "cinvcode", "安全帽");
    EXPECT_EQ(Cell(1, "cinvcode"), c.refusal ? "" : "0202002") << c.what;
}

// The end date itself is already out of use: with the plan at 2026-12-14, an end on the 14th is
// refused and one on the 15th is taken. A time part in the plan's date must not shift that limit.
// The cases are named by index because GoogleTest allows only letters, digits and underscores in
// such names, and the descriptions contain blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemOfferingTest,
    ::testing::Values(Offering{"no end of use", nullptr, 1, "2026-12-14", nullptr},
                      Offering{"ends after the plan's date", "2026-12-15", 1, "2026-12-14", nullptr},
                      Offering{"ends on the plan's date", "2026-12-14", 1, "2026-12-14", kEnded},
                      Offering{"ended before", "2026-12-13", 1, "2026-12-14", kEnded},
                      Offering{"not purchasable", nullptr, 0, "2026-12-14", "存货[安全帽]不是采购存货!"},
                      // the plan's date decides, not the business date
                      Offering{"in use at an earlier plan date", "2026-12-10", 1, "2026-12-01", nullptr},
                      Offering{"plan date as a date-time text", "2026-12-14", 1, "2026-12-14T00:00:00", kEnded},
                      Offering{"plan date as a date-time text, in use", "2026-12-15", 1, "2026-12-14T00:00:00",
                               nullptr}),
    [](const ::testing::TestParamInfo<Offering>& info) { return std::to_string(info.index); });

TEST_F(InventoryEntryTest, AQuoteInTheTypedTextIsOnlyText) {
    // The doubled quote is SQL's way of writing one, so the stored name is O'Brien 扳手, just as it
    // is typed below.
    Db().Execute("update inventory set cinvname = 'O''Brien 扳手' where cinvcode = '0301002'");
    // Put into the statement as it stands, this text would close the literal and add a condition
    // that is true for every row. As plain text it matches no item.
    ui().ExpectNotice("存货[x' or '1'='1]不存在!", "提示");
    Ctl().UserEditCell(1, "cinvcode", "x' or '1'='1");
    EXPECT_EQ(Cell(1, "cinvcode"), "");
    Ctl().UserEditCell(1, "cinvcode", "O'Brien 扳手");
    EXPECT_EQ(Cell(1, "cinvcode"), "0301002");
}

TEST_F(InventoryEntryTest, ALaterLineTakesTheDemandDateOfTheLineAbove) {
    TypeItem(1, "0101001");
    Ctl().SetBodyText(1, "dduedate", "2026-12-20");
    Ctl().SetBodyText(2, "dduedate", "2026-12-31");
    Ctl().SetBodyText(3, "dduedate", "2026-12-31");

    Ctl().UserEditCell(2, "cinvcode", "0101002");
    EXPECT_EQ(Cell(2, "dduedate"), "2026-12-20");
    ui().ExpectNotice("存货[不存在]不存在!", "提示");
    Ctl().UserEditCell(3, "cinvcode", "不存在");
    EXPECT_EQ(Cell(3, "dduedate"), "2026-12-31") << "a refused item changes nothing";

    // The first line has nothing above it.
    Ctl().SetBodyText(1, "dduedate", "2026-12-25");
    Ctl().UserEditCell(1, "cinvcode", "0101002");
    EXPECT_EQ(Cell(1, "dduedate"), "2026-12-25");
}

TEST_F(InventoryEntryTest, FurtherItemsChosenInTheReferenceGoIntoNewLinesNotTheLinesBelow) {
    for (int line = 1; line <= 5; ++line) {
        // Quantities 10 to 50 and dates from the 21st to the 25th differ by line, so a line that
        // moved or was overwritten would show.
        TypeItem(line, "0101001", std::to_string(line * 10));
        Ctl().SetBodyText(line, "dduedate", "2026-12-2" + std::to_string(line));
    }
    // The reference lists the items by code: 0 圆钢 0101001, 6 电缆线 0201003, 8 劳保手套 0202001.
    ui().ExpectChooseRows("存货档案", std::vector<size_t>{6, 8, 0});
    Ctl().UserReferCell(2, "cinvcode", *offers);

    EXPECT_TRUE(Offers().offeredMultiple);
    EXPECT_EQ(Ctl().BodyRowCount(), 8);  // two new lines and the empty one at the end
    EXPECT_EQ(Cell(2, "cinvcode"), "0201003");
    EXPECT_EQ(Cell(2, "cinvname"), "电缆线");
    EXPECT_EQ(Cell(2, "dduedate"), "2026-12-21");
    for (int line = 3; line <= 5; ++line) {  // untouched: item and quantity belong together
        EXPECT_EQ(Cell(line, "cinvcode"), "0101001") << line;
        EXPECT_EQ(Cell(line, "iquantity"), std::to_string(line * 10)) << line;
    }
    EXPECT_EQ(Cell(6, "cinvcode"), "0202001");
    EXPECT_EQ(Cell(6, "cinva_unit"), "打");
    EXPECT_EQ(Cell(6, "icurreq"), "240");
    EXPECT_EQ(Cell(7, "cinvcode"), "0101001");
    for (int line = 6; line <= 7; ++line) {
        EXPECT_EQ(Cell(line, "iquantity"), "") << line;
        EXPECT_EQ(Cell(line, "dduedate"), "2026-12-25") << line;
    }
    EXPECT_EQ(Cell(8, "cinvcode"), "");
}

TEST_F(InventoryEntryTest, OneItemChosenStillAppendsALine) {
    ui().ExpectChooseRows("存货档案", std::vector<size_t>{1});
    Ctl().UserReferCell(1, "cinvcode", *offers);
    EXPECT_EQ(Cell(1, "cinvcode"), "0101002");
    EXPECT_EQ(Cell(1, "cinvname"), "钢板");
    EXPECT_EQ(Ctl().BodyRowCount(), 2);
}

TEST_F(InventoryEntryTest, AnEmptyChoiceEmptiesTheCell) {
    TypeItem(1, "0101001");
    // Changes the code behind the rules' back, so the line still shows the name of 0101001 when
    // the check begins.
    Ctl().SetBodyText(1, "cinvcode", "0101003");
    std::string value = "0101003";
    int result = 1;
    suite::ReferArgs args;
    // A recordset that exists but holds no rows is what makes this an empty choice. The check is
    // called directly to hand it over, and it empties value, the caller's text, as well as the
    // line.
    args.chosenRows = std::make_shared<suite::Recordset>();
    Rules().BodyCellCheck(value, result, 1, Ctl().BodyColumnOf("cinvcode"), args);
    EXPECT_EQ(value, "");
    EXPECT_EQ(Cell(1, "cinvcode"), "");
    EXPECT_EQ(Cell(1, "cinvname"), "");
    EXPECT_EQ(Ctl().BodyRowCount(), 1);
}

TEST_F(InventoryEntryTest, AChosenItemEndedAtThePlansDateKeepsOnlyItsCode) {
    TypeItem(1, "0101001");
    TypeItem(2, "0101002");
    Ctl().SetHeaderText("ddate", "2026-12-20");
    // In use at the business date, which the reference filters by, but not at the plan's date.
    Db().Execute("update inventory set dedate = '2026-12-18' where cinvcode = '0201004'");

    // 7 深沟球轴承 0201004, then 10 复印纸 0301001.
    ui().ExpectChooseRows("存货档案", std::vector<size_t>{10, 7});
    Ctl().UserReferCell(1, "cinvcode", *offers);

    EXPECT_EQ(Cell(1, "cinvcode"), "0301001");
    EXPECT_EQ(Cell(1, "cinvname"), "复印纸");
    EXPECT_EQ(Cell(2, "cinvcode"), "0101002");  // the line below keeps its own item
    EXPECT_EQ(Cell(3, "cinvcode"), "0201004");  // a new line, with the code only
    EXPECT_EQ(Cell(3, "cinvname"), "");
}

TEST_F(InventoryEntryTest, TheReferenceOffersPurchasableItemsInUseAtTheBusinessDate) {
    Db().Execute("update inventory set bpurchase = 0 where cinvcode = '0101002'");
    Db().Execute("update inventory set dedate = '2026-12-14' where cinvcode = '0101003'");
    Db().Execute("update inventory set dedate = '2026-12-15' where cinvcode = '0102001'");
    // At this plan date 0101003 would still be in use, so its absence from the list shows that the
    // reference goes by the business date, 2026-12-14.
    Ctl().SetHeaderText("ddate", "2026-11-01");

    // Nothing is chosen here: the list is offered and the cell stays empty.
    ui().ExpectChooseRows("存货档案", std::nullopt);
    Ctl().UserReferCell(1, "cinvcode", *offers);

    std::vector<std::string> codes = Offers().OfferedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "0101002"), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "0101003"), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "0102001"), 1);
    EXPECT_EQ(codes.size(), 10u);
    EXPECT_EQ(Cell(1, "cinvcode"), "");
}

// Three items are named 螺纹钢, one 盘螺: a shared name is never taken for one of its items.
TEST_F(InventoryEntryTest, ANameSeveralItemsShareIsRefusedListingThemAndANameOfOneIsItsCode) {
    for (const char* item : {"01-0203-0012 Φ12 螺纹钢", "01-0203-0014 Φ14 螺纹钢", "01-0203-0016 Φ16 螺纹钢",
                             "01-0204-0008 Φ8 盘螺"}) {
        const std::string text = item;
        // Code up to the first blank, name after the last, model between them: "01-0203-0012 Φ12
        // 螺纹钢" gives 01-0203-0012, Φ12 and 螺纹钢. A code or name with a blank in it would be cut
        // wrongly.
        const size_t a = text.find(' '), b = text.rfind(' ');
        Db().Execute("insert into inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, bpurchase)"
                     " select ?, ?, ?, cinvccode, ccomunitcode, 1 from inventory where cinvcode = '0101001'",
                     {text.substr(0, a), text.substr(b + 1), text.substr(a + 1, b - a - 1)});
    }
    TypeItem(1, "0101003");
    ui().ExpectNotice("存货名称[螺纹钢]有3个存货: 01-0203-0012 Φ12, 01-0203-0014 Φ14, 01-0203-0016 Φ16;"
                      " 请填写存货编码, 或参照选择!",
                      "提示");
    Ctl().UserEditCell(1, "cinvcode", "螺纹钢");
    EXPECT_EQ(Cell(1, "cinvcode"), "0101003");
    EXPECT_EQ(Cell(1, "cinvname"), "角钢");
    ASSERT_TRUE(Ctl().UserEditCell(1, "cinvcode", "盘螺"));
    EXPECT_EQ(Cell(1, "cinvcode"), "01-0204-0008");
    EXPECT_EQ(Cell(1, "cinvstd"), "Φ8");
    // A code settles what the shared name could not, and the model shows that the right one of the
    // three was taken.
    ASSERT_TRUE(Ctl().UserEditCell(1, "cinvcode", "01-0203-0014"));
    EXPECT_EQ(Cell(1, "cinvstd"), "Φ14");
}

}  // namespace
}  // namespace rulestest
