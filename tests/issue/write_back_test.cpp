#include <gtest/gtest.h>

#include "issue/issue_fixture.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

struct WriteBackTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "P12"}, {{121, "0101001", "10"}, {122, "0101002", "8", "bsuscess"}});
    }
    std::string Requested(long long line) { return LineValue(line, "fkoutquantity") + "/" + LineValue(line, "fkoutnum"); }
    std::string Issued(long long line) { return LineValue(line, "foutquantity") + "/" + LineValue(line, "foutnum"); }
    void StoreOutbound(long long id, const std::string& date, long long autoid, const std::string& quantity) {
        Db().Execute("insert into rdrecord (id, ccode, ddate, cvouchtype, vt_id, cwhcode, cdepcode) "
                     "values (?, ?, ?, '11', 6, '01', '0101')",
                     {id, "CK" + std::to_string(id), date});
        Db().Execute("insert into rdrecords (autoid, id, cinvcode, iquantity, cdefine29, cdefine30) "
                     "values (?, ?, '0101001', ?, 'P12', '121')",
                     {autoid, id, quantity});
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
    NewDocument(*other, {{"0101001", "0.1", "P12", "121"}, {"0101001", "0.2", "P12", "121"}});
    ASSERT_TRUE(SaveExpecting(*other));
    EXPECT_EQ(Requested(121), "3.3/2");

    // Deleting takes each line's quantity and pieces back.
    ASSERT_TRUE(w->Delete());
    EXPECT_EQ(Requested(121), "0.3/0");
    EXPECT_EQ(Requested(122), "0/0");
}

TEST_F(WriteBackTest, ALineAddedAndRemovedBeforeTheFirstSaveTakesNothingBack) {
    SetOption("7248", "1");
    Db().Execute("update qv_MaterialAppVouchs set iusecurrent = 5 where autoid = 121");
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "5", "P12", "121"}, {"0101001", "9", "P12", "121"}});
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
    a->ctlVoucher.SetBodyText(1, "iquantity", "6");
    ASSERT_TRUE(SaveExpecting(*a));
    EXPECT_EQ(Issued(121), "6/1");
    EXPECT_EQ(LineValue(121, "iusecurrent"), "2");

    // More than the plan line still occupies is refused, and the refusal leaves everything as it was.
    auto b = Window(Kind::MaterialOutbound);
    NewDocument(*b, {{"0101001", "3", "P12", "121"}});
    SaveExpecting(*b, "存货[]数量大于Tavrel单占用现存量2.000000!");
    EXPECT_EQ(Issued(121), "6/1");
    // Exactly what is occupied passes.
    b->ctlVoucher.SetBodyText(1, "iquantity", "2");
    b->ctlVoucher.SetBodyText(1, "cinvname", "圆钢");
    ASSERT_TRUE(SaveExpecting(*b));
    EXPECT_EQ(LineValue(121, "iusecurrent"), "0");
    EXPECT_EQ(Issued(121), "8/1");
}

TEST_F(WriteBackTest, DeletingAnOutboundDocumentGivesBackAndDatesFromTheLatestOther) {
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "5", "P12", "121", "1"}});
    ASSERT_TRUE(SaveExpecting(*w));
    Db().Execute("update qv_MaterialAppVouchs set doutdate = '2026-12-14' where autoid = 121");
    ASSERT_TRUE(w->Delete());
    EXPECT_EQ(Issued(121), "0/0");
    EXPECT_EQ(LineValue(121, "iusecurrent"), "5");
    EXPECT_EQ(LineValue(121, "doutdate"), "");

    StoreOutbound(90, "2026-05-12", 901, "1");
    NewDocument(*w, {{"0101001", "2", "P12", "121"}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Delete());
    EXPECT_EQ(LineValue(121, "doutdate"), "2026-05-12");
}

TEST_F(WriteBackTest, LinesWithoutAPlanLinkChangeNoPlanLine) {
    std::string before = Value("select group_concat(coalesce(foutquantity,'-') || coalesce(fkoutquantity,'-')) "
                               "from qv_MaterialAppVouchs");
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "5", "", ""}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Delete());
    auto r = Window(Kind::MaterialRequisition);
    NewDocument(*r, {{"0101001", "5", "", ""}});
    ASSERT_TRUE(SaveExpecting(*r));
    ASSERT_TRUE(r->Delete());
    EXPECT_EQ(Value("select group_concat(coalesce(foutquantity,'-') || coalesce(fkoutquantity,'-')) "
                    "from qv_MaterialAppVouchs"),
              before);
}

}  // namespace
}  // namespace issuetest
