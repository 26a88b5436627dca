// The warehouse of a line, by code or by name in either cell, typed or chosen.
#include "plan_rules/rules_fixture.h"

namespace rulestest {
namespace {

class WarehouseTest : public RulesTest {
protected:
    void SetUp() override { TypeItem(1, "0101001"); }
};

struct Entry {
    const char* cell;
    const char* typed;
    const char* code;
    const char* name;
};

TEST_F(WarehouseTest, AWarehouseIsFoundByCodeOrNameInEitherCell) {
    const Entry cases[] = {
        {"cwhcode", "02", "02", "五金库"},   {"cwhcode", "辅料库", "03", "辅料库"},
        {"cwhname", "04", "04", "废品库"},   {"cwhname", "原材料库", "01", "原材料库"},
        {"cwhcode", "99", "", ""},          {"cwhname", "", "", ""},
        {"cwhcode", "' or ''='", "", ""},
    };
    // cwhname is a display item the template does not let a person type into.
    Ctl().GetItem("cwhname", 1).Editable = true;
    for (const Entry& c : cases) {
        Ctl().UserEditCell(1, c.cell, c.typed);
        EXPECT_EQ(Cell(1, "cwhcode"), c.code) << c.cell << " " << c.typed;
        EXPECT_EQ(Cell(1, "cwhname"), c.name) << c.cell << " " << c.typed;
    }
}

TEST_F(WarehouseTest, TwoWarehousesOfOneNameGiveOne) {
    Db().Execute("insert into warehouse (cwhcode, cwhname, bmrp) values ('05', '五金库', 0)");
    Ctl().UserEditCell(1, "cwhcode", "五金库");
    EXPECT_TRUE(Cell(1, "cwhcode") == "02" || Cell(1, "cwhcode") == "05");
    EXPECT_EQ(Cell(1, "cwhname"), "五金库");
}

TEST_F(WarehouseTest, TheWarehouseReferenceFillsThePair) {
    ui().ExpectChooseRows("仓库档案", std::vector<size_t>{3});
    Ctl().UserReferCell(1, "cwhcode", *offers);
    EXPECT_EQ(Offers().OfferedCodes(), (std::vector<std::string>{"01", "02", "03", "04"}));
    EXPECT_EQ(Cell(1, "cwhcode"), "04");
    EXPECT_EQ(Cell(1, "cwhname"), "废品库");
}

}  // namespace
}  // namespace rulestest
