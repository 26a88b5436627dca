// Stock documents saved while another station writes into the same plan: the save locks the plans
// its lines draw on before it reads them, so what the other station wrote is counted and a plan or
// a plan line it closed is refused; on a server account documents of other plans go on side by side.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

#include "issue/issue_fixture.h"
#include "plan/store/plan_locks.h"
#include "suite/console/interaction.h"
#include "support/held_keys.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;
using testsupport::HeldKeys;

struct WriteBackAtOnceTest : IssueTest {
    void SetUp() override { StorePlan({12, "P12"}, {{121, "0101001", "10"}}); }
    // The document's save in a thread of its own.
    std::future<bool> SaveAside(suite::HostVoucherWindow& w) {
        return std::async(std::launch::async, [&w] { return w.Save(); });
    }
    // Another station's requisition of 5 on plan line 121, written back as a new one is.
    static testsupport::Statements OtherRequisition() {
        return {{"insert into MaterialAppVouch (id, ccode, ddate, vt_id, cdepcode) values (60, 'RQ60', '2026-12-10', 5, '0101')",
                 {}},
                {"insert into MaterialAppVouchs (autoid, id, cinvcode, iquantity, cdefine29, cdefine30)"
                 " values (601, 60, '0101001', 5, 'P12', '121')",
                 {}},
                {"update qv_MaterialAppVouchs set fkoutquantity = round(coalesce(fkoutquantity, 0) + 5, 6) where autoid = 121",
                 {}}};
    }
    // Another station's outbound document issuing `quantity` on plan line 121.
    static testsupport::Statements OtherOutbound(long long quantity = 5) {
        return {{"insert into rdrecord (id, ccode, ddate, cvouchtype, vt_id, cwhcode, cdepcode)"
                 " values (70, 'CK70', '2026-12-10', '11', 6, '01', '0101')",
                 {}},
                {"insert into rdrecords (autoid, id, cinvcode, iquantity, cdefine29, cdefine30)"
                 " values (701, 70, '0101001', ?, 'P12', '121')",
                 {quantity}},
                {"update qv_MaterialAppVouchs set foutquantity = round(coalesce(foutquantity, 0) + ?, 6) where autoid = 121",
                 {quantity}}};
    }
};

TEST_F(WriteBackAtOnceTest, TwoDocumentsWritingBackIntoOnePlanLineAreBothCounted) {
    struct Case {
        const char* what;
        Kind kind;
        std::function<testsupport::Statements()> other;
        std::function<void(suite::HostVoucherWindow&)> prepare;
        const char* column;
    };
    const Case cases[] = {
        {"a new requisition", Kind::MaterialRequisition, OtherRequisition,
         [this](suite::HostVoucherWindow& w) { NewDocument(w, {{"0101001", "3", "P12", "121"}}); },
         "fkoutquantity"},
        // Saved again, the plan line is rebuilt from the stored documents: the other's among them.
        {"a requisition saved again", Kind::MaterialRequisition, OtherRequisition,
         [this](suite::HostVoucherWindow& w) {
             StoreRequisition(50, {{501, {"0101001", "2", "P12", "121"}}});
             Db().Execute("update qv_MaterialAppVouchs set fkoutquantity = 2 where autoid = 121");
             ASSERT_TRUE(w.Open(50));
             ASSERT_TRUE(w.Modify());
             w.ctlVoucher.SetBodyText(1, "iquantity", "3");
         },
         "fkoutquantity"},
        {"a new outbound document", Kind::MaterialOutbound, [] { return OtherOutbound(); },
         [this](suite::HostVoucherWindow& w) { NewDocument(w, {{"0101001", "3", "P12", "121"}}); },
         "foutquantity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().Execute("delete from MaterialAppVouchs");
        Db().Execute("delete from MaterialAppVouch");
        Db().Execute("delete from rdrecords");
        Db().Execute("delete from rdrecord");
        Db().Execute("update qv_MaterialAppVouchs set fkoutquantity = null, foutquantity = null");
        auto w = Window(c.kind);
        c.prepare(*w);
        HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(12)}, c.other());
        auto save = SaveAside(*w);
        EXPECT_TRUE(testsupport::StillWaiting(save, other));
        other.Release();
        EXPECT_TRUE(save.get());
        EXPECT_EQ(LineValue(121, c.column), "8");
    }
}

TEST_F(WriteBackAtOnceTest, ADocumentOnAPlanAnotherStationClosesMeanwhileIsRefusedWithNothingWritten) {
    auto w = Window(Kind::MaterialRequisition);
    NewDocument(*w, {{"0101001", "3", "P12", "121"}});
    HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(12)},
                   {{"update qv_MaterialAppVouch set ccloser = '关闭人' where id = 12", {}}});
    ui().ExpectNotice("Tavrel单[P12]单据已关闭,不能领料!");
    auto save = SaveAside(*w);
    EXPECT_TRUE(testsupport::StillWaiting(save, other));
    other.Release();
    EXPECT_FALSE(save.get());
    EXPECT_EQ(LineValue(121, "fkoutquantity"), "");
    EXPECT_EQ(Value("select count(*) from MaterialAppVouch"), "0");
}

// Plans lead to outbound documents and may not be exceeded: a typed outbound line waits for the
// document another station is issuing on its plan line, and is refused on what that one left.
TEST_F(WriteBackAtOnceTest, AnOutboundLineIsHeldToWhatAnotherStationIssuedMeanwhile) {
    SetOption("7245", "1");
    SetOption("7211", "0");
    SetOption("7246", "0");
    auto w = Window(Kind::MaterialOutbound);
    NewDocument(*w, {{"0101001", "3", "P12", "121"}});
    HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(12)}, OtherOutbound(8));
    ui().ExpectNotice("有超Tavrel出库记录!--存货(0101001)出库量3>2");
    auto save = SaveAside(*w);
    EXPECT_TRUE(testsupport::StillWaiting(save, other));
    other.Release();
    EXPECT_FALSE(save.get());
    EXPECT_EQ(LineValue(121, "foutquantity"), "8");
    EXPECT_EQ(Value("select count(*) from rdrecords"), "1");
}

// Answers every question Ok and keeps what it was told: which of two stations wins a race is not
// known beforehand.
class RecordingUi : public suite::ScriptedUi {
public:
    std::vector<std::string> told;
    suite::MsgAnswer MessageBox(const std::string& text, const std::string&, suite::MsgIcon, suite::MsgButtons) override {
        told.push_back(text);
        return suite::MsgAnswer::Ok;
    }
};

// Station B closes plan line 142 (the plan's second) as the line close does, under the plan's lock
// in a transaction of its own, while station A saves a requisition on it. Either the save came
// first (B found its line on the plan line) or it is refused naming the line with nothing written:
// never a requisition on a line closed before it.
TEST_F(WriteBackAtOnceTest, ARequisitionSavedWhileItsLineIsClosedIsNeverStoredOnTheClosedLine) {
    StorePlan({14, "P14"}, {{141, "0101001", "10"}, {142, "0101001", "10"}});
    int saved = 0, refused = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Db().ExecuteScript("delete from MaterialAppVouchs; delete from MaterialAppVouch;");
        Db().Execute("update qv_MaterialAppVouchs set cbcloser = null, fkoutquantity = null where id = 14");
        RecordingUi asks;
        auto w = Window(Kind::MaterialRequisition, asks);
        NewDocument(*w, {{"0101001", "6", "P14", "142"}});
        std::promise<void> go;
        auto start = go.get_future().share();
        auto close = std::async(std::launch::async, [this, start, round] {
            auto b = suite::OpenConnection(account.ConnectionText());
            start.wait();
            if (round >= 10) std::this_thread::sleep_for(std::chrono::milliseconds(round - 10));
            b->BeginTrans(suite::TransactionLocks::Keys);
            b->LockKeys({plan::PlanLockKey(14)});
            const std::string found =
                b->Scalar("select count(*) from MaterialAppVouchs where cdefine29 = 'P14' and cdefine30 = '142'")->Text();
            b->Execute("update qv_MaterialAppVouchs set cbcloser = ? where autoid = 142"
                       " and length(trim(coalesce(cbcloser, ''))) = 0",
                       {"关闭人" + found});
            b->CommitTrans();
        });
        // Each round one of them starts a moment later than the other, by 0 to 9 ms.
        auto save = std::async(std::launch::async, [&w, start, round] {
            start.wait();
            if (round < 10) std::this_thread::sleep_for(std::chrono::milliseconds(round));
            return w->Save();
        });
        go.set_value();
        close.get();
        if (save.get()) {
            ++saved;
            EXPECT_EQ(LineValue(142, "cbcloser"), "关闭人1");
            EXPECT_EQ(LineValue(142, "fkoutquantity"), "6");
        } else {
            ++refused;
            EXPECT_EQ(asks.told, std::vector<std::string>{"单据[P14]第2行已关闭, 不能领料!"});
            EXPECT_EQ(Value("select count(*) from MaterialAppVouch"), "0");
            EXPECT_EQ(LineValue(142, "fkoutquantity"), "");
        }
    }
    EXPECT_EQ(saved + refused, 20);
    RecordProperty("saved", saved);
    RecordProperty("refused", refused);
}

TEST_F(WriteBackAtOnceTest, DocumentsOfOtherPlansAreSavedWithoutWaiting) {
    if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "a file account has one writer";
    StorePlan({13, "P13"}, {{131, "0101001", "10"}});
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound}) {
        auto w = Window(kind);
        NewDocument(*w, {{"0101001", "3", "P12", "121"}});
        HeldKeys other(account.ConnectionText(), {plan::PlanLockKey(13)},
                       {{"update qv_MaterialAppVouchs set fkoutquantity = 1 where autoid = 131", {}}});
        auto save = SaveAside(*w);
        ASSERT_TRUE(testsupport::EndsSoon(save));
        EXPECT_TRUE(save.get());
    }
    EXPECT_EQ(LineValue(121, "fkoutquantity"), "3");
    EXPECT_EQ(LineValue(121, "foutquantity"), "3");
}

}  // namespace
}  // namespace issuetest
