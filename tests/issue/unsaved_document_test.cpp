// A stock or purchasing document being added or changed is not thrown away without a word: closing
// its window, opening another document in it or starting a new one asks "是否保存对当前单据的编辑？" as the plan
// window does. Yes saves first (a refused save keeps the window and what was typed), No gives the
// edit up, Cancel stays.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;
constexpr const char* kQuestion = "是否保存对当前单据的编辑？";

struct UnsavedDocumentTest : IssueTest {
    // A window showing a new document of the kind with one typed line.
    std::shared_ptr<suite::HostVoucherWindow> Typed(Kind kind) {
        auto w = Window(kind);
        w->EnsureLoaded();
        NewDocument(*w, {{"0101002", "130", "", ""}});
        return w;
    }
    // Closes as the portal does; true when the window went.
    bool Close(suite::HostVoucherWindow& w) {
        int16_t cancel = 0, mode = 0;
        w.ExitForm(cancel, mode);
        return cancel == 0 && !w.Loaded();
    }
    std::string Documents(Kind kind) {
        return Value(std::string("select count(*) from ") + suite::InfoOf(kind).headTable);
    }
};

TEST_F(UnsavedDocumentTest, ClosingATypedDocumentAsksAndDoesWhatTheAnswerSays) {
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseReceipt,
                      Kind::PurchaseRequisition}) {
        SCOPED_TRACE(suite::InfoOf(kind).caption);
        const std::string stored = Documents(kind);
        auto w = Typed(kind);

        ui().ExpectMessage(kQuestion, suite::MsgAnswer::Cancel, "提示");
        EXPECT_FALSE(Close(*w));
        EXPECT_NE(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0101002");

        ui().ExpectMessage(kQuestion, suite::MsgAnswer::No, "提示");
        EXPECT_TRUE(Close(*w));
        EXPECT_EQ(Documents(kind), stored);

        auto saved = Typed(kind);
        ui().ExpectMessage(kQuestion, suite::MsgAnswer::Yes, "提示");
        EXPECT_TRUE(Close(*saved));
        EXPECT_EQ(Documents(kind), std::to_string(std::stoll(stored) + 1));
    }
}

// The save the answer asks for is refused (a receipt without its warehouse): the window stays
// with what was typed, and nothing is written.
TEST_F(UnsavedDocumentTest, ARefusedSaveOnClosingKeepsTheWindowAndWhatWasTyped) {
    auto w = Typed(Kind::PurchaseReceipt);
    w->ctlVoucher.SetHeaderText("cwhcode", "");
    const std::string before = testsupport::TableSnapshot(Db());
    ui().ExpectMessage(kQuestion, suite::MsgAnswer::Yes, "提示");
    ui().ExpectNotice("表头 仓库编码为空, 不能保存: 请填写仓库编码!");
    EXPECT_FALSE(Close(*w));
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "130");
}

// Browsing, or after a save or a cancel, there is nothing to lose and no question.
TEST_F(UnsavedDocumentTest, ABrowsedDocumentClosesWithoutAQuestion) {
    auto w = Typed(Kind::MaterialOutbound);
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_TRUE(Close(*w));

    auto other = Typed(Kind::MaterialOutbound);
    ASSERT_TRUE(other->Cancel());
    EXPECT_TRUE(Close(*other));
}

// Opening another stored document in the window asks the same; Cancel keeps the edit shown.
TEST_F(UnsavedDocumentTest, OpeningAnotherDocumentOverATypedOneAsks) {
    auto first = Typed(Kind::MaterialOutbound);
    ASSERT_TRUE(SaveExpecting(*first));
    const std::string storedId = first->DocumentId();

    auto w = Typed(Kind::MaterialOutbound);
    ui().ExpectMessage(kQuestion, suite::MsgAnswer::Cancel, "提示");
    w->Act(suite::FormAction::Parse("open " + storedId));
    EXPECT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherAdding);
    EXPECT_EQ(w->DocumentId(), "");

    ui().ExpectMessage(kQuestion, suite::MsgAnswer::No, "提示");
    w->Act(suite::FormAction::Parse("open " + storedId));
    EXPECT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(w->DocumentId(), storedId);
}

// A new document over a typed one (as the plug-in's fill starts one) asks the same.
TEST_F(UnsavedDocumentTest, ANewDocumentOverATypedOneAsks) {
    auto w = Typed(Kind::MaterialRequisition);
    ui().ExpectMessage(kQuestion, suite::MsgAnswer::Cancel, "提示");
    EXPECT_FALSE(w->AddNew());
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cinvcode"), "0101002");

    ui().ExpectMessage(kQuestion, suite::MsgAnswer::No, "提示");
    EXPECT_TRUE(w->AddNew());
    EXPECT_EQ(w->ctlVoucher.BodyRowCount(), 0);
    EXPECT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherAdding);
}

}  // namespace
}  // namespace issuetest
