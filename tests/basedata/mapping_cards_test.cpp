/*
 * Exercises the two mapping cards, indicator to inventory class and warehouse to department,
 * without the lists that normally open them. Each test opens a card for adding or on a stored row,
 * fills its two Refedit boxes and saves through the toolbar, with the expected notice queued
 * beforehand. The class card guards whole branches of the class tree, while the warehouse card
 * compares exact pairs. Both refuse to save over a row that was written after they loaded it.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "basedata/mapping_card.h"
#include "basedata_fixture.h"
#include "entry/record_checks.h"
#include "support/quota_builder.h"

namespace {

using basedata::Frminventory;
using basedata::FrmWhDep;

struct MappingCardTest : basedata_test::BaseDataTest {
    void SetUp() override {
        // The codes are chosen for the edge cases: 0101 and 0102 lie below class 01, warehouse 12
        // with department 3 joins to the same text as warehouse 1 with department 23, and
        // warehouse 9 is no MRP warehouse.
        db().ExecuteScript(R"sql(
            insert into InventoryClass (cinvccode, cinvcname) values
                ('01','原材料'),('0101','钢材'),('0102','油品'),('02','辅助材料'),('03','办公用品');
            insert into qv_invfx (cfxcode, cfxname) values ('A','原材料费'),('B','辅料费'),('C','办公费');
            insert into warehouse (cwhcode, cwhname, bmrp) values ('1','一库',1),('12','十二库',1),('9','废品库',0);
            insert into department (cdepcode, cdepname) values ('3','三部'),('23','二十三部');
        )sql");
    }
    void Map(const char* indicator, const char* cls) {
        db().Execute("insert into qv_invdz (cfxcode,cinvccode) values (?,?)",
                     {std::string(indicator), std::string(cls)});
    }
    std::vector<std::string> Mappings() {
        std::vector<std::string> out;
        auto rs = db().Query("select cfxcode||':'||cinvccode from qv_invdz order by cinvccode");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Field(0).Text());
        return out;
    }
    // The card as its list opens it: for an edit, on the view's row of that id.
    template <class Card>
    std::shared_ptr<Card> Open(int16_t billstate, const char* view = nullptr, long long id = 0) {
        auto card = std::make_shared<Card>(state());
        // 0 adds and 1 edits. The mode is set before the load, as the caption and the locked first
        // box of an edit are checked right after opening.
        card->billstate = billstate;
        card->EnsureLoaded();
        if (view) {
            pugi::xml_document row;
            // The row is read once, here. Whatever a test writes to it afterwards makes the card
            // stale, which is how the tests play a second station.
            entry::BrowseRecord(state().session, std::to_string(id), view, "id", row, entry::BrowseExact);
            card->LoadData(row);
        }
        return card;
    }
    void Type(basedata::MappingCard& card, const char* first, const char* second) {
        // Null leaves the first box as it stands; an empty string clears it.
        if (first) card.Refedit[0].SetText(first);
        card.Refedit[1].SetText(second);
    }
    // Count returns the number in the first column, so it serves to read an id as well.
    long long IdOf(const char* cls) { return Count("select id from qv_invdz where cinvccode=?", {std::string(cls)}); }
};

using Lines = std::vector<std::string>;

TEST_F(MappingCardTest, AddingRefusesAClassOnTheBranchOfAMappedOne) {
    Map("A", "0101");
    // 01 lies above the mapped 0101, and 0101 is the mapped class itself. The indicator makes no
    // difference: a class already mapped to A is refused to B too.
    const std::tuple<const char*, const char*> refused[] = {{"C", "01"}, {"B", "0101"}};
    for (const auto& [indicator, cls] : refused) {
        auto card = Open<Frminventory>(0);
        Type(*card, indicator, cls);
        ui.ExpectNotice(std::string("已存在存货分类【") + cls + "】或其上、下级分类的对照设置!");
        card->HXToolbar1_OnCommand(0, "save", "");
        EXPECT_EQ(Mappings(), (Lines{"A:0101"}));
    }
    auto card = Open<Frminventory>(0);
    // 0102 shares only its parent with 0101, so neither lies above the other and the save goes
    // through.
    Type(*card, "B", "0102");
    ui.ExpectNotice("保存成功!");
    card->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(Mappings(), (Lines{"A:0101", "B:0102"}));
    // After an add the card stays open with empty boxes, ready for the next mapping.
    EXPECT_TRUE(card->Loaded());
    EXPECT_EQ(card->Refedit[0].Text() + card->Refedit[1].Text(), "");

    ui.ExpectNotice("已存在存货分类【01】或其上、下级分类的对照设置!");  // now above two mappings
    Type(*card, "C", "01");
    card->HXToolbar1_OnCommand(0, "save", "");
}

TEST_F(MappingCardTest, AValueNotInItsReferenceOrAnEmptyBoxIsRefused) {
    auto card = Open<Frminventory>(0);
    // Text set directly into a box is not checked until the save, which looks it up in the
    // reference.
    Type(*card, "Z", "01");
    ui.ExpectNotice("输入的内容在参照中不存在!");
    card->HXToolbar1_OnCommand(0, "save", "");
    Type(*card, "A", "");
    ui.ExpectNotice("存货分类不能为空!");
    card->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_TRUE(Mappings().empty());
}

TEST_F(MappingCardTest, AnEditReplacesTheEditedRowAndEveryMappingOnTheNewBranch) {
    Map("A", "0101");
    Map("B", "0102");
    Map("C", "03");
    auto card = Open<Frminventory>(1, "V_QV_InvDz", IdOf("0101"));
    EXPECT_FALSE(card->Refedit[0].Enabled);
    EXPECT_EQ(card->Caption(), "材料分项指标存货对照修改");
    // Class 01 lies above both 0101 and 0102, so A's old row and B's mapping give way to A:01,
    // while C:03 on another branch stays. The same overlap would refuse an add.
    card->Refedit[1].SetText("01");
    ui.ExpectNotice("修改完成!");
    card->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_FALSE(card->Loaded());
    EXPECT_EQ(Mappings(), (Lines{"A:01", "C:03"}));

    // Off its old branch: the edited row goes all the same.
    auto moved = Open<Frminventory>(1, "V_QV_InvDz", IdOf("01"));
    // 02 is not on the branch of 01, so clearing the new branch alone would leave A:01 behind.
    moved->Refedit[1].SetText("02");
    ui.ExpectNotice("修改完成!");
    moved->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(Mappings(), (Lines{"A:02", "C:03"}));
}

TEST_F(MappingCardTest, AnEditRefusesAnIndicatorThatQuotasUseAndARowChangedMeanwhile) {
    Map("A", "01");
    Map("C", "03");
    // The quota line uses indicator A, which is enough to refuse the edit below although nothing
    // in the card was changed.
    testsupport::QuotaBuilder(db()).Id(1).Line(1, "3", "A", "100").InsertLines();
    auto card = Open<Frminventory>(1, "V_QV_InvDz", IdOf("01"));
    ui.ExpectNotice("材料分项指标已使用,不能修改!");
    card->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_TRUE(card->Loaded());

    // The update that follows writes back the same code, so comparing values would find no
    // difference. The save must notice that the row was written at all.
    auto stale = Open<Frminventory>(1, "V_QV_InvDz", IdOf("03"));
    db().Execute("update qv_invdz set cinvccode='03' where cinvccode='03'");  // another station's save
    stale->Refedit[1].SetText("02");
    ui.ExpectNotice("此记录不存在或被他人修改过!");
    stale->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(Mappings(), (Lines{"A:01", "C:03"}));
}

TEST_F(MappingCardTest, WarehousePairsAreUniqueColumnByColumn) {
    db().Execute("insert into qv_whdep (cwhcode,cdepcode) values ('12','3')");
    auto card = Open<FrmWhDep>(0);
    // Joined without a separator, 12 with 3 and 1 with 23 both read 123, so a check on the joined
    // text would wrongly refuse the second pair.
    Type(*card, "12", "3");
    ui.ExpectNotice("已存在仓库【12】和部门【3】的对照设置!");
    card->HXToolbar1_OnCommand(0, "save", "");
    Type(*card, "1", "23");  // the same text when joined, another pair
    ui.ExpectNotice("保存成功!");
    card->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_EQ(Count("select count(*) from qv_whdep"), 2);
    Type(*card, "9", "3");
    ui.ExpectNotice("输入的内容在参照中不存在!");  // not an MRP warehouse
    card->HXToolbar1_OnCommand(0, "save", "");
}

TEST_F(MappingCardTest, AWarehouseEditIsGuardedByTheRowsVersion) {
    db().Execute("insert into qv_whdep (cwhcode,cdepcode) values ('1','3'),('12','3')");
    const long long id = Count("select id from qv_whdep where cwhcode='1'");
    auto card = Open<FrmWhDep>(1, "V_QV_WhDep", id);
    ui.ExpectNotice("修改完成!");  // unchanged: the row itself does not count as a duplicate
    card->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_FALSE(card->Loaded());

    // The first save kept the row's id, so the card can be opened on it again and picks up the
    // row's present version.
    auto clash = Open<FrmWhDep>(1, "V_QV_WhDep", id);
    clash->Refedit[0].SetText("12");
    ui.ExpectNotice("已存在仓库【12】和部门【3】的对照设置!");
    clash->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_TRUE(clash->Loaded());

    db().Execute("update qv_whdep set cdepcode='23' where id=?", {id});
    // Back to warehouse 1 the pair no longer clashes with 12 and 3, which leaves only the changed
    // row as a reason to refuse. Unlike a duplicate, which the user can correct, this refusal
    // closes the card.
    clash->Refedit[0].SetText("1");
    ui.ExpectNotice("此记录不存在或被他人修改过!");
    clash->HXToolbar1_OnCommand(0, "save", "");
    EXPECT_FALSE(clash->Loaded());
    EXPECT_EQ(Text("select cdepcode from qv_whdep where id=?", {id}), "23");
}

TEST_F(MappingCardTest, ClosingAfterAChangeAsksToSave) {
    auto card = Open<Frminventory>(0);
    int reloads = 0;
    card->OwnerRefresh = [&] { ++reloads; };
    // The key press marks the card as changed but leaves the box empty, so answering Yes leads to
    // the notice about the missing indicator.
    card->Refedit[0].UserKey('A');
    ui.ExpectMessage("是否保存对当前记录的修改?", suite::MsgAnswer::Yes).ExpectNotice("材料分项指标不能为空!");
    // The close is handled, yet the failed save keeps the card open, so nothing typed is lost.
    EXPECT_TRUE(card->ModalAction("close"));
    EXPECT_TRUE(card->Loaded());
    ui.ExpectMessage("是否保存对当前记录的修改?", suite::MsgAnswer::No);
    card->HXToolbar1_OnCommand(0, "exit", "");
    EXPECT_FALSE(card->Loaded());
    // The owner is refreshed once, when the card really closes, and not for the close that was
    // held back.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(card->billstate, 0);
}

TEST_F(MappingCardTest, BrowsingLoadsNeighboursByIdAndKeepsTheMode) {
    Map("A", "01");
    Map("C", "03");
    auto card = Open<Frminventory>(0);
    card->HXToolbar1_OnCommand(0, "prepage", "");  // no id yet: nothing
    EXPECT_EQ(card->Refedit[1].Text(), "");
    card->Form_KeyDown(suite::kKeyPageDown, suite::kCtrlMask);  // last
    EXPECT_EQ(card->Refedit[1].Text(), "03");
    card->Form_KeyDown(suite::kKeyPageUp, 0);
    EXPECT_EQ(card->Refedit[1].Text(), "01");
    card->Form_KeyDown(suite::kKeyPageUp, 0);  // the first stays
    EXPECT_EQ(card->Refedit[1].Text(), "01");
    // Browsing shows stored rows but leaves the card in adding mode, unlike the indicator card,
    // which switches to editing.
    EXPECT_EQ(card->billstate, 0);
}

}  // namespace
