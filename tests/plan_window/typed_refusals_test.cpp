// What a person types into a plan and the plan refuses: the refusal says why, and the item keeps
// what it held; a number typed as the program prints it is taken.
#include "plan_window/plan_window_fixture.h"

#include "suite/base/decimal.h"

namespace plantest {
namespace {

struct TypedRefusals : PlanWindowTest {
    plan::FrmVouch& Adding() {
        plan::FrmVouch& w = Open();
        w.HXToolbar1_OnCommand(0, "add", "");
        TypePlan(w, "P1", {"0101001"});
        return w;
    }
};

// A department refused keeps the department and person typed before.
TEST_F(TypedRefusals, ARefusedDepartmentKeepsTheOneTypedBefore) {
    plan::FrmVouch& w = Adding();
    suite::VoucherControl& c = w.ctlVoucher1;
    Do(w, "head 业务员编码 002");
    ASSERT_EQ(c.headerText("cdepcode"), "0102");
    const std::pair<const char*, const char*> refused[] = {
        {"99", "部门[99]不存在!"},
        {"01", "部门[01]不是末级部门!"},
    };
    for (const auto& [typed, why] : refused) {
        ui.ExpectNotice(why);
        Do(w, std::string("head 部门编码 ") + typed);
        EXPECT_EQ(c.headerText("cdepcode"), "0102") << typed;
        EXPECT_EQ(c.headerText("cdepname"), "装配车间") << typed;
        EXPECT_EQ(c.headerText("cpersoncode"), "002") << typed;
    }
    // One taken drops the person, as before.
    Do(w, "head 部门编码 0101");
    EXPECT_EQ(c.headerText("cdepname"), "机加车间");
    EXPECT_EQ(c.headerText("cpersoncode"), "");
}

TEST_F(TypedRefusals, NumbersAreTakenWithTheSeparatorsTheProgramPrints) {
    plan::FrmVouch& w = Adding();
    suite::VoucherControl& c = w.ctlVoucher1;
    Do(w, "cell 1 数量 1,250.50");
    EXPECT_EQ(c.bodyText(1, "iquantity"), "1250.50");
    for (const char* typed : {"1,25,0", "1.250,50", "12,50"}) {
        ui.ExpectNotice(std::string("第1行 数量: ") + typed + " 不是数字!");
        EXPECT_FALSE(c.UserEditCell(1, "iquantity", typed)) << typed;
        EXPECT_EQ(c.bodyText(1, "iquantity"), "1250.50") << typed;
    }
    ui.ExpectNotice("单据保存完成!");
    w.HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(suite::Decimal::FromText(Value("select iquantity from qv_MaterialAppVouchs")).ToString(), "1250.5");
}

// The forms a person types a number in, crossed with every figure a plan line derives from it:
// the cell holds the plain value before any rule reads it, so the stored quantity, pieces, rate,
// amounts and reference amounts are those of the plain number whichever form was typed. Items:
// 角钢 0101003 fixed rate 6 (costs 22.5 / 21.8), 电缆线 0201003 floating rate 100 (12 / 11.5).
TEST_F(TypedRefusals, EveryFigureALineDerivesIsTheSameForEachFormOfTheTypedNumber) {
    struct Group {
        const char* item;
        const char* key;  // the cell typed
        std::vector<const char*> forms;  // the first one plain
        const char* amounts;  // iquantity|pprice|tprice as stored
    } groups[] = {
        {"0101003", "iquantity", {"2000", "2,000", " 2,000 ", "+2,000"}, "2000|45000|43600"},
        {"0101003", "iquantity", {"1250.50", "1,250.50", "+1,250.5"}, "1250.5|28136.25|27260.9"},
        {"0101003", "inum", {"1250.5", "1,250.50", "+1,250.5"}, "7503|168817.5|163565.4"},
        {"0201003", "iquantity", {"2000", "2,000", "+2,000.00"}, "2000|24000|23000"},
    };
    int plan = 0;
    // The line's figures as stored: the amounts, and all of quantity, pieces, rate and amounts.
    auto stored = [&](const std::string& code, std::vector<const char*> columns) {
        std::string figures;
        for (const char* column : columns)
            figures += (figures.empty() ? "" : "|") +
                       suite::Decimal::FromText(Value(std::string("select l.") + column +
                                                          " from qv_MaterialAppVouchs l join qv_MaterialAppVouch h"
                                                          " on h.id = l.id where h.ccode = ?",
                                                      {code}))
                           .ToString();
        return figures;
    };
    for (const Group& g : groups) {
        std::string plain;
        for (const char* typed : g.forms) {
            SCOPED_TRACE(std::string(g.key) + " '" + typed + "'");
            const std::string code = "TN" + std::to_string(++plan);
            plan::FrmVouch& w = Open();
            w.HXToolbar1_OnCommand(0, "add", "");
            TypePlan(w, code, {});
            suite::VoucherControl& c = w.ctlVoucher1;
            ASSERT_TRUE(c.UserEditCell(1, "cinvcode", g.item));
            ASSERT_TRUE(c.UserEditCell(1, g.key, typed));
            ui.ExpectNotice("单据保存完成!");
            w.HXToolbar1_OnCommand(0, "save", "");
            EXPECT_EQ(stored(code, {"iquantity", "pprice", "tprice"}), g.amounts);
            const std::string all = stored(code, {"iquantity", "inum", "iinvexchrate", "pprice", "tprice"});
            if (plain.empty()) plain = all;
            EXPECT_EQ(all, plain);
        }
    }
}

// Blanks inside a number are no separator the program prints: " 2 000 " is refused as "1,25,0" is.
TEST_F(TypedRefusals, BlanksInsideANumberAreRefused) {
    plan::FrmVouch& w = Adding();
    suite::VoucherControl& c = w.ctlVoucher1;
    for (const char* typed : {" 2 000 ", "2 000"}) {
        ui.ExpectNotice(std::string("第1行 数量: ") + typed + " 不是数字!");
        EXPECT_FALSE(c.UserEditCell(1, "iquantity", typed)) << typed;
        EXPECT_EQ(c.bodyText(1, "iquantity"), "10") << typed;
    }
}

}  // namespace
}  // namespace plantest
