// The stock and purchasing documents ask the login for the function right of each action: every
// kind × the demo company's four users × each action. A refused action is told and writes no row.
// What is typed into a document is text.
#include <gtest/gtest.h>

#include <ostream>

#include "issue/issue_fixture.h"
#include "suite/services/login_local.h"
#include "support/bad_texts.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// A demo user and the answer expected for them; the flag picks which half of the rights test runs.
struct User {
    const char* id;
    const char* name;
    bool keepsStock;  // may run every action on the stock and purchasing documents
};

// Lets the test framework print the user's id in messages instead of the raw bytes of the struct.
void PrintTo(const User& u, std::ostream* os) { *os << u.id; }

const User kUsers[] = {{"demo", "演示用户", true}, {"zhao", "赵敏", true}, {"wang", "王强", false}, {"clerk", "李娜", false}};
const Kind kKinds[] = {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseReceipt,
                       Kind::PurchaseRequisition};

class DocumentRights : public IssueTest, public ::testing::WithParamInterface<std::tuple<Kind, User>> {
protected:
    // Prepares two documents through the default login: one saved and left unverified, one saved
    // and verified. The user under test then gets a login and window of their own on the same
    // database. A failed assertion leaves early, before that login exists.
    void SetUp() override {
        auto admin = Window(kind());
        NewDocument(*admin, {{"0101001", "1", "", ""}});
        ASSERT_TRUE(SaveExpecting(*admin));
        stored = std::stoll(admin->DocumentId());
        NewDocument(*admin, {{"0101002", "2", "", ""}});
        ASSERT_TRUE(SaveExpecting(*admin));
        verified = std::stoll(admin->DocumentId());
        ASSERT_TRUE(admin->Verify());

        config.connectionText = account.ConnectionText();
        config.businessDate = "2026-12-15";
        config.year = "2026";
        config.userId = user().id;
        config.userName = user().name;
        userLogin = std::make_shared<suite::LocalLogin>(config, log);
        window = Window(kind(), userLogin);
    }
    void TearDown() override {
        // The window is let go before its login ends, and both before the base fixture cleans up.
        // The login can be null here, because this also runs after a preparation that stopped
        // halfway.
        window.reset();
        if (userLogin) userLogin->End();
        IssueTest::TearDown();
    }
    Kind kind() const { return std::get<0>(GetParam()); }
    const User& user() const { return std::get<1>(GetParam()); }

    // Ids of the two prepared documents, used by the actions that need an existing one.
    long long stored = 0, verified = 0;
    suite::SessionConfig config;
    std::shared_ptr<suite::LocalLogin> userLogin;
    std::shared_ptr<suite::HostVoucherWindow> window;
};

struct Action {
    const char* name;
    // Gets both ids, and each action picks the one whose state suits it.
    bool (*run)(suite::HostVoucherWindow& w, long long stored, long long verified);
};

// Unverify needs the verified document; the other actions on an existing document take the
// unverified one. Opening is joined with && so that a refusal there ends the action and gives a
// single notice.
const Action kActions[] = {
    {"open", [](suite::HostVoucherWindow& w, long long, long long) { return w.MayOpen(); }},
    {"add", [](suite::HostVoucherWindow& w, long long, long long) { return w.AddNew(); }},
    {"change", [](suite::HostVoucherWindow& w, long long s, long long) { return w.Open(s) && w.Modify(); }},
    {"delete", [](suite::HostVoucherWindow& w, long long s, long long) { return w.Open(s) && w.Delete(); }},
    {"verify", [](suite::HostVoucherWindow& w, long long s, long long) { return w.Open(s) && w.Verify(); }},
    {"unverify", [](suite::HostVoucherWindow& w, long long, long long v) { return w.Open(v) && w.UnVerify(); }},
    {"order", [](suite::HostVoucherWindow& w, long long s, long long) { return w.Open(s) && w.MakeOrder(); }},
};

TEST_P(DocumentRights, EachActionAsksItsRight) {
    const bool ordered = kind() == Kind::PurchaseRequisition;
    // Users without the rights go through every action and must be refused each time; the others
    // walk one document through its whole life below.
    if (!user().keepsStock) {
        const std::string before = testsupport::TableSnapshot(Db());
        for (const Action& a : kActions) {
            // Orders are made from purchase requisitions, so for the other kinds this action is
            // passed over.
            if (std::string(a.name) == "order" && !ordered) continue;
            ui().ExpectNotice("操作员无此功能权限!", "提示");
            EXPECT_FALSE(a.run(*window, stored, verified)) << a.name;
        }
        // One comparison after the loop covers all the refused actions together.
        EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
        return;
    }
    EXPECT_TRUE(window->MayOpen());
    NewDocument(*window, {{"0101003", "3", "", ""}});
    ASSERT_TRUE(SaveExpecting(*window));
    // The id is kept now because it is needed for the count after the document is deleted.
    const long long added = std::stoll(window->DocumentId());
    ASSERT_TRUE(window->Modify());
    window->ctlVoucher.SetBodyText(1, "iquantity", "4");
    ASSERT_TRUE(SaveExpecting(*window));
    // Verifying is undone straight away, since a verified document could not be deleted at the
    // end.
    EXPECT_TRUE(window->Verify());
    EXPECT_TRUE(window->UnVerify());
    if (ordered) {
        ui().ExpectNotice("采购订单已生成: PO00000001", "提示");
        EXPECT_TRUE(window->MakeOrder());
    }
    EXPECT_TRUE(DeleteConfirmed(*window));
    // The header table and key come from the kind's description, so one query serves all four
    // kinds. A count of 0 shows that the row is gone.
    EXPECT_EQ(Value(std::string("select count(*) from ") + suite::InfoOf(kind()).headTable + " where " +
                        suite::InfoOf(kind()).headKey + " = ?",
                    {added}),
              "0");
}

TEST_F(IssueTest, AVerifiedDocumentSaysWhyItIsNeitherChangedNorDeleted) {
    auto w = Window(Kind::PurchaseRequisition);
    NewDocument(*w, {{"0101001", "1", "", ""}});
    ASSERT_TRUE(SaveExpecting(*w));
    ASSERT_TRUE(w->Verify());
    // Taken after verifying, so the comparison sees only what the two refused buttons might have
    // written.
    const std::string before = testsupport::TableSnapshot(Db());
    ui().ExpectNotice("单据已审核,弃审后才能修改!", "提示");
    w->Press("tlbModify");
    ui().ExpectNotice("单据已审核,不能删除!", "提示");
    w->Press("tlbDelete");
    EXPECT_EQ(w->ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
}

// Bytes that are no text typed into a document are refused by the item, which keeps what it had,
// and never reach the stored document.
TEST_F(IssueTest, TypedBytesThatAreNoTextNeverReachADocument) {
    auto w = Window(Kind::PurchaseReceipt);
    NewDocument(*w, {{"0101001", "1", "", ""}});
    // A good memo goes in first, so there is a value that the refused edits must leave alone.
    ASSERT_TRUE(w->ctlVoucher.UserEditHeader("cmemo", "备用"));
    for (const testsupport::BadText& bad : testsupport::BadTexts()) {
        SCOPED_TRACE(bad.name);
        ui().ExpectNotice("备注: 不是有效的文字", "提示");  // named by the layout's caption
        EXPECT_FALSE(w->ctlVoucher.UserEditHeader("cmemo", bad.bytes));
        ui().ExpectNotice("第1行 存货编码: 不是有效的文字", "提示");
        EXPECT_FALSE(w->ctlVoucher.UserEditCell(1, "cinvcode", bad.bytes));
    }
    // Saving after the refusals and reading the tables shows that the old values, not the bad
    // bytes, were stored.
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(Value("select cmemo from rdrecord where id = ?", {std::stoll(w->DocumentId())}), "备用");
    EXPECT_EQ(Value("select cinvcode from rdrecords where id = ?", {std::stoll(w->DocumentId())}), "0101001");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kind, User>>& info) {
    // Indexed by the numeric value of the kind, so this order must match the enum, and a new kind
    // needs its name here. The user's id is used because test names may hold only plain letters,
    // digits and underscores.
    const char* kinds[] = {"Requisition", "Outbound", "Receipt", "Purchase"};
    return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).id;
}

// Four kinds times four users give sixteen runs, named for example Requisition_demo.
INSTANTIATE_TEST_SUITE_P(KindsAndUsers, DocumentRights,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kUsers)), CaseName);

}  // namespace
}  // namespace issuetest
