// The occupied on-hand quantity card: saving under the line's row version, the checks of the
// quantity, the question on closing, stepping through the list's lines, and its right.
#include "planlist/planlist_fixture.h"

#include "planlist/frm_current.h"
#include "suite/base/decimal.h"

namespace planlisttest {
namespace {

class CardTest : public PlanListTest {
protected:
    CardTest() {
        Store({1, "P001", "0101", true, false,
               {{11, "0101001", "10", "10", "", "", "4"}, {12, "0101002", "10", "8"}, {13, "0201001", "5", "5"}}});
        Store({2, "P002", "0102", true, false, {{21, "0201004", "3", "3"}}});
    }
    // Opens the card on the list's current row and works it with `drive`.
    void OnCard(planlist::FrmVouchList& w, std::function<void(planlist::FrmCurrent&)> drive) {
        ui.ExpectModal("维护占用现存量", [drive](suite::ModalWindow& m) {
            auto& card = dynamic_cast<planlist::FrmCurrent&>(m);
            drive(card);
            if (card.ModalVisible()) m.ModalAction("close");
        });
        Do(w, "key F10");
    }
    std::string Occupied(long long autoid) {
        return Value("select iusecurrent from qv_MaterialAppVouchs where autoid=?", {autoid});
    }
};

TEST_F(CardTest, SavingWritesTheQuantityClosesTheCardAndRebuildsTheList) {
    auto& w = OpenList();
    OnCard(w, [&](planlist::FrmCurrent& card) {
        EXPECT_EQ(card.billid, 11);
        EXPECT_EQ(card.Refedit[0].Text(), "P001");
        EXPECT_EQ(card.Refedit[3].Text(), "圆钢");
        EXPECT_EQ(card.Refedit[4].Text(), "10");
        EXPECT_EQ(card.Refedit[5].Text(), "4");
        Do(card, "box 2 5");
        ui.ExpectNotice("占用现存量维护完成!", "提示");
        Do(card, "press save");
        EXPECT_FALSE(card.ModalVisible());
    });
    EXPECT_EQ(Occupied(11), "5");
    EXPECT_EQ(w.VL1.CellText(1, w.VL1.ColIndex("iusecurrent")), "5");
    // The card's right went with the card.
    EXPECT_EQ(HeldRights("ST0934"), std::set<std::string>{"ST093400"});
}

// The box reads a number by the one rule for typed numbers: 0 or nothing stores no quantity,
// separators in groups of three are taken, and any other text is refused whole (no character of it
// is dropped): the box keeps what it held.
TEST_F(CardTest, ATypedQuantityIsReadWholeOrRefused) {
    struct Case {
        const char* typed;
        bool refused;
        const char* stored;
    } cases[] = {{"0", false, "<null>"},      {"", false, "<null>"},         {"2,000", false, "2000"},
                 {"1,250.50", false, "1250.5"}, {"+1,250.5", false, "1250.5"}, {"abc", true, "3"},
                 {"1,25,0", true, "3"},        {"2 000", true, "3"},          {"12kg", true, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        account.Db().Execute("update qv_MaterialAppVouchs set iusecurrent=3 where autoid=11");
        auto& w = OpenList();
        OnCard(w, [&](planlist::FrmCurrent& card) {
            if (c.refused) ui.ExpectNotice(std::string("输入的内容[") + c.typed + "]不是数字!", "提示");
            // Above the approved 10 less the issued 4: only warned, as ever.
            if (!c.refused && std::string(c.stored) != "<null>")
                ui.ExpectNotice("占用现存量不能大于批复数量减出库数量！", "提示");
            Do(card, std::string("box 2 ") + c.typed);
            if (c.refused) {
                EXPECT_EQ(card.Refedit[2].Text(), "3");
            }
            ui.ExpectNotice("占用现存量维护完成!", "提示");
            Do(card, "key F6");
        });
        const std::string stored = Occupied(11);
        EXPECT_EQ(stored == "<null>" ? stored : suite::Decimal::FromText(stored).ToString(), c.stored);
    }
}

TEST_F(CardTest, ANegativeQuantityIsWarnedOnLeavingAndRefusedOnSaving) {
    auto& w = OpenList();
    OnCard(w, [&](planlist::FrmCurrent& card) {
        ui.ExpectNotice("占用现存量不能小于0！", "提示");
        Do(card, "box 2 -1");
        ui.ExpectNotice("占用现存量不能小于0!", "提示");
        Do(card, "press save");
        EXPECT_TRUE(card.ModalVisible());
        // Closing with the unsaved change asks; a Yes that cannot save keeps the card open.
        ui.ExpectMessage("是否保存对当前记录的修改?", suite::MsgAnswer::Yes, "提示");
        ui.ExpectNotice("占用现存量不能小于0!", "提示");
        Do(card, "press exit");
        EXPECT_TRUE(card.ModalVisible());
        EXPECT_EQ(card.billstate, 1);
        ui.ExpectMessage("是否保存对当前记录的修改?", suite::MsgAnswer::No, "提示");
        Do(card, "press exit");
    });
    EXPECT_EQ(Occupied(11), "<null>");
}

TEST_F(CardTest, MoreThanApprovedLessIssuedIsOnlyWarned) {
    auto& w = OpenList();
    OnCard(w, [&](planlist::FrmCurrent& card) {
        Do(card, "box 2 6");  // 10 - 4: no warning
        ui.ExpectNotice("占用现存量不能大于批复数量减出库数量！", "提示");
        Do(card, "box 2 7");
        ui.ExpectNotice("占用现存量维护完成!", "提示");
        Do(card, "press save");
    });
    EXPECT_EQ(Occupied(11), "7");
}

TEST_F(CardTest, ALineChangedSinceTheListReadItIsNotWritten) {
    auto& w = OpenList();
    account.Db().Execute("update qv_MaterialAppVouchs set cbatch='B1' where autoid=11");  // a new row version
    OnCard(w, [&](planlist::FrmCurrent& card) {
        Do(card, "box 2 2");
        ui.ExpectNotice("此记录不存在或被他人修改过!", "提示");
        Do(card, "press save");
        EXPECT_FALSE(card.ModalVisible());
    });
    EXPECT_EQ(Occupied(11), "<null>");
}

TEST_F(CardTest, ClosingAsksOnlyAfterAChangeAndANoWritesNothing) {
    auto& w = OpenList();
    OnCard(w, [&](planlist::FrmCurrent& card) { Do(card, "press exit"); });
    OnCard(w, [&](planlist::FrmCurrent& card) {
        Do(card, "box 2 3");
        ui.ExpectMessage("是否保存对当前记录的修改?", suite::MsgAnswer::No, "提示");
        Do(card, "close");
    });
    EXPECT_EQ(Occupied(11), "<null>");
    OnCard(w, [&](planlist::FrmCurrent& card) {
        Do(card, "box 2 3");
        ui.ExpectMessage("是否保存对当前记录的修改?", suite::MsgAnswer::Yes, "提示");
        ui.ExpectNotice("占用现存量维护完成!", "提示");
        Do(card, "close");
    });
    EXPECT_EQ(Occupied(11), "3");
}

TEST_F(CardTest, SteppingKeepsToTheLinesOfTheListsCondition) {
    auto& w = OpenList({{"部门编码", {"0101"}}});
    OnCard(w, [&](planlist::FrmCurrent& card) {
        struct Step {
            const char* action;
            long long line;
        };
        const Step steps[] = {{"key PgUp", 11},       {"key PgDn", 12},      {"press nextpage", 13},
                              {"key PgDn", 13},       {"key Ctrl+PgUp", 11}, {"press lastpage", 13},
                              {"key Ctrl+Shift+PgUp", 13}};
        for (const Step& s : steps) {
            Do(card, s.action);
            EXPECT_EQ(card.billid, s.line) << s.action;
        }
        EXPECT_EQ(card.Refedit[1].Text(), "0201001");
        // A quantity saved after stepping goes to the line shown, under its own row version.
        Do(card, "box 2 2");
        ui.ExpectNotice("占用现存量维护完成!", "提示");
        Do(card, "press save");
    });
    EXPECT_EQ(Occupied(13), "2");
}

TEST_F(CardTest, WithoutItsRightTheCardDoesNotOpen) {
    suite::ScriptedUi otherUi;
    Station other(account, "B", otherUi);
    ASSERT_TRUE(other.login->TaskExec("ST093404", -1));
    auto& w = OpenList();
    ui.ExpectNotice("[Tavrel单列表]正由站点 B 的用户 demo (演示用户) 使用, 请待其关闭后再试", "提示");
    Do(w, "key F10");
}

}  // namespace
}  // namespace planlisttest
