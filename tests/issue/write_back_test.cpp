#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/document_builder.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

struct WriteBackTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "P12"}, {{121, "0101001", "10"}, {122, "0101002", "8", "bsuscess"}});
    }
    // Quantity and pieces joined as "quantity/pieces", so one comparison covers both. A column
    // that was never written reads as empty text, not as 0.
    std::string Requested(long long line) { return LineValue(line, "fkoutquantity") + "/" + LineValue(line, "fkoutnum"); }
    std::string Issued(long long line) { return LineValue(line, "foutquantity") + "/" + LineValue(line, "foutnum"); }
    void StoreOutbound(long long id, const std::string& date, long long autoid, const std::string& quantity) {
        testsupport::DocumentBuilder(Db(), testsupport::kStockRecord)
            .Id(id)
            .Code("CK" + std::to_string(id))
            .Date(date)
            .Set("cvouchtype", "11")
            .Set("vt_id", 6LL)
            .Set("cwhcode", "01")
            .Set("cdepcode", "0101")
            .Line(testsupport::DocumentLine(autoid).Item("0101001").Quantity(quantity).ForPlanLine("P12", "121"))
            .Insert();
    }
};

TEST_F(WriteBackTest, RequisitionsWriteTheirQuantitiesBackAndTakeThemAtDelete) {
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101001", "4", "P12", "121", "2"}, {"0101001", "6", "P12", "121", "3"},
                     {"0101002", "1.25", "P12", "122"}});
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Requested(121), "10/5");
    EXPECT_EQ(Requested(122), "1.25/0");

    // Saved again, each touched plan line is rebuilt from the stored lines and the document.
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "iquantity", "3");
    ASSERT_TRUE(w->DeleteLine(2));
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Requested(121), "3/2");

    // Another requisition on the same plan line adds to it without touching the first.
    auto other = Window(Kind::MaterialRequisition);
    // 0.1 and 0.2 have no exact binary form, so a plain floating-point sum would show up here as
    // something other than 3.3.
    NewDocument(*other, {{"0101001", "0.1", "P12", "121"}, {"0101001", "0.2", "P12", "121"}});
    ASSERT_TRUE(SaveExpecting(*other));
    EXPECT_EQ(Requested(121), "3.3/2");

    // Deleting takes each line's quantity and pieces back.
    ASSERT_TRUE(DeleteConfirmed(*w));
    EXPECT_EQ(Requested(121), "0.3/0");
    EXPECT_EQ(Requested(122), "0/0");
}

TEST_F(WriteBackTest, ALineAddedAndRemovedBeforeTheFirstSaveTakesNothingBack) {
    SetOption("7248", "1");
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 5 where autoid = 121");
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "5", "P12", "121"}, {"0101001", "9", "P12", "121"}});
    // The line of 9 was never stored. Had it still counted, 5 + 9 would exceed the 5 occupied; had
    // it been given back, iusecurrent would not end at exactly 0.
    ASSERT_TRUE(w->DeleteLine(2));
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Issued(121), "5/0");
    EXPECT_EQ(LineValue(121, "iusecurrent"), "0");
}

TEST_F(WriteBackTest, OutboundDocumentsIssueAndConsumeTheOccupiedQuantity) {
    SetOption("7248", "1");
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 8 where autoid = 121");
    auto a = Window(Kind::MaterialOutbound);
    NewDocument(*a, {{"0101001", "5", "P12", "121", "1"}});
    ASSERT_TRUE(SaveExpecting(*a));
    EXPECT_EQ(Issued(121), "5/1");
    EXPECT_EQ(LineValue(121, "iusecurrent"), "3");

    // Saved again: the issued quantity is rebuilt, the occupied one moves by the change.
    ASSERT_TRUE(a->Modify());
    // Going from 5 to 6 takes only the difference of 1 from the occupied quantity, 3 to 2. Taking
    // the full 6 again would exceed what is left.
    a->ctlVoucher.SetBodyText(1, "iquantity", "6");
    ASSERT_TRUE(SaveExpecting(*a));
    EXPECT_EQ(Issued(121), "6/1");
    EXPECT_EQ(LineValue(121, "iusecurrent"), "2");

    // More than the plan line still occupies is refused, and the refusal leaves everything as it was.
    auto b = Window(Kind::MaterialOutbound);
    // The first document has left 2 occupied, so 3 is too much. The window keeps the document
    // after the refusal, which lets the same one be corrected and saved below.
    NewDocument(*b, {{"0101001", "3", "P12", "121"}});
    SaveExpecting(*b, "存货[]数量大于Tavrel单占用现存量2.000000!");
    EXPECT_EQ(Issued(121), "6/1");
    // Exactly what is occupied passes.
    b->ctlVoucher.SetBodyText(1, "iquantity", "2");
    b->ctlVoucher.SetBodyText(1, "cinvname", "圆钢");
    ASSERT_TRUE(SaveExpecting(*b));
    EXPECT_EQ(LineValue(121, "iusecurrent"), "0");
    // 6 from the first document plus 2 from the second; the single piece belongs to the first.
    EXPECT_EQ(Issued(121), "8/1");
}

TEST_F(WriteBackTest, DeletingAnOutboundDocumentGivesBackOnlyWhatItsSaveConsumed) {
    struct Case {
        const char* option7248;
        const char* occupiedAfterSave;
        const char* occupiedAfterDelete;
    };
    // Option 7248 off: the save consumed nothing, so the delete gives nothing back.
    const Case cases[] = {{"1", "3", "8"}, {"0", "8", "8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option7248);
        SetOption("7248", c.option7248);
        // Set afresh for each case, so that both start from 8 whatever the case before left. With
        // the option on it goes 8, 3, 8; with it off it stays at 8 throughout.
        Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 8 where autoid = 121");
        auto w = Window(Kind::MaterialOutbound);
        NewDocument(*w, {{"0101001", "5", "P12", "121", "1"}});
        ASSERT_TRUE(SaveExpecting(*w));
        EXPECT_EQ(LineValue(121, "iusecurrent"), c.occupiedAfterSave);
        ASSERT_TRUE(DeleteConfirmed(*w));
        EXPECT_EQ(Issued(121), "0/0");
        EXPECT_EQ(LineValue(121, "iusecurrent"), c.occupiedAfterDelete);
    }
}

TEST_F(WriteBackTest, DeletingAnOutboundDocumentDatesFromTheLatestOther) {
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "5", "P12", "121", "1"}});
    ASSERT_TRUE(SaveExpecting(*w));
    // A date no stored document has. With no other outbound document on the plan line, the delete
    // must clear it rather than leave it standing.
    Db().Execute("update qv_MaterialAppVouchs set doutdate = '2026-12-14' where autoid = 121");
    ASSERT_TRUE(DeleteConfirmed(*w));
    EXPECT_EQ(Issued(121), "0/0");
    EXPECT_EQ(LineValue(121, "doutdate"), "");

    StoreOutbound(90, "2026-05-12", 901, "1");
    NewDocument(*w, {{"0101001", "2", "P12", "121"}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(DeleteConfirmed(*w));
    EXPECT_EQ(LineValue(121, "doutdate"), "2026-05-12");
}

TEST_F(WriteBackTest, EachLineIsHeldAgainstTheOccupiedQuantityOfItsOwnPlanLine) {
    SetOption("7248", "1");
    // Plan line 123 is a second line of the same item; 121 occupies 3, 123 occupies 4.
    StorePlan({14, "P14"}, {{123, "0101001", "10"}});
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 3 where autoid = 121");
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 4 where autoid = 123");
    struct Case {
        const char* name;
        std::vector<HostLine> lines;
        std::string refusal;
        const char* occupied;  // 121/123 afterwards
    };
    // In the first case 3 and 4 each use up their own plan line exactly, although both are the
    // same item. In the second, 2 and 2.5 would each fit within 4 alone, but together they make
    // 4.5 and the whole document is refused.
    const Case cases[] = {
        {"one item on two plan lines, each within its own", {{"0101001", "3", "P12", "121"}, {"0101001", "4", "P14", "123"}},
         "", "0/0"},
        {"two lines of one plan line beyond it", {{"0101001", "2", "P14", "123"}, {"0101001", "2.5", "P14", "123"}},
         "存货[]数量大于Tavrel单占用现存量4.000000!", "3/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Window(Kind::MaterialOutbound);
        NewDocument(*w, c.lines);
        SaveExpecting(*w, c.refusal);
        EXPECT_EQ(LineValue(121, "iusecurrent") + "/" + LineValue(123, "iusecurrent"), c.occupied);
        // Deleting the saved document gives back 3 and 4, which the next case needs as its
        // starting point. A refused document was never stored, so there is nothing to delete.
        if (c.refusal.empty()) {
            ASSERT_TRUE(DeleteConfirmed(*w));
        }
    }
}

TEST_F(WriteBackTest, SavedAgainOnlyWhatChangedMovesTheOccupiedQuantity) {
    SetOption("7248", "1");
    StorePlan({14, "P14"}, {{123, "0101001", "10"}});
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 5 where autoid in (121, 123)");
    auto w = Window(Kind::MaterialOutbound);
    // Both plan lines start at 5, so the save leaves 5 - 2 = 3 and 5 - 3 = 2.
    NewDocument(*w, {{"0101001", "2", "P12", "121"}, {"0101001", "3", "P14", "123"}});
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(LineValue(121, "iusecurrent") + "/" + LineValue(123, "iusecurrent"), "3/2");

    // Only the second line changes: the first line's plan line keeps what it occupies.
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(2, "iquantity", "4");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(LineValue(121, "iusecurrent") + "/" + LineValue(123, "iusecurrent"), "3/1");
    EXPECT_EQ(Issued(121), "2/0");

    // A deleted line gives its quantity back, an added one takes, a line may grow by what its
    // plan line still occupies and no more.
    ASSERT_TRUE(w->Modify());
    ASSERT_TRUE(w->DeleteLine(1));
    w->ctlVoucher.AddLine();
    w->ctlVoucher.SetBodyText(2, "cinvcode", "0101001");
    w->ctlVoucher.SetBodyText(2, "iquantity", "1");
    w->ctlVoucher.SetBodyText(2, "cdefine29", "P12");
    w->ctlVoucher.SetBodyText(2, "cdefine30", "121");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(LineValue(121, "iusecurrent") + "/" + LineValue(123, "iusecurrent"), "4/1");
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "iquantity", "5.5");
    SaveExpecting(*w, "存货[]数量大于Tavrel单占用现存量5.000000!");
    EXPECT_EQ(LineValue(121, "iusecurrent") + "/" + LineValue(123, "iusecurrent"), "4/1");
}

TEST_F(WriteBackTest, OnlyMaterialOutboundDocumentsCountWhenAnIssuedQuantityIsRebuilt) {
    // A purchase receipt line that carries the link is no issue.
    testsupport::DocumentBuilder(Db(), testsupport::kStockRecord)
        .Id(52)
        .Code("RK52")
        .Date("2026-12-10")
        .Set("cvouchtype", "01")
        .Set("vt_id", 8LL)
        .Line(testsupport::DocumentLine(521).Item("0101001").Quantity("3").Pieces("1").ForPlanLine("P12", "121"))
        .Insert();
    // Together with the document saved below at 2, this 4 makes the expected 6. Counting the
    // receipt as well would give 9/1.
    StoreOutbound(51, "2026-12-09", 511, "4");
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "1", "P12", "121"}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Modify());
    w->ctlVoucher.SetBodyText(1, "iquantity", "2");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Issued(121), "6/0");
}

TEST_F(WriteBackTest, LinesWithoutAPlanLinkChangeNoPlanLine) {
    // Every plan line's issued and requested quantity in one text, ordered by autoid so that two
    // readings compare. An empty column shows as '-', so even a change from empty to 0 would be
    // noticed.
    const char* issued =
        "select group_concat(coalesce(CAST(foutquantity AS VARCHAR(40)), '-') || "
        "coalesce(CAST(fkoutquantity AS VARCHAR(40)), '-')) from (select * from qv_MaterialAppVouchs order by autoid)";
    const std::string before = Value(issued);
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "5", "", ""}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(DeleteConfirmed(*w));
    auto r = Window(Kind::MaterialRequisition);
    NewDocument(*r, {{"0101001", "5", "", ""}});
    ASSERT_TRUE(SaveExpecting(*r));
    ASSERT_TRUE(DeleteConfirmed(*r));
    EXPECT_EQ(Value(issued), before);
}

}  // namespace
}  // namespace issuetest
