// Typing into a stock document that is saved or verified is refused naming the item, why and the
// way out the user has, as the plan window refuses typing into a plan it shows: nothing is typed,
// the document stays as stored, and no line is added to a document already verified.
#include <gtest/gtest.h>

#include <functional>

#include "issue/issue_fixture.h"
#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/services/function_rights.h"
#include "suite/services/login_local.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

// What a refused action says; empty when it went through.
std::string Refusal(suite::HostVoucherWindow& w, const std::string& command) {
    try {
        w.Act(suite::FormAction::Parse(command));
    } catch (const suite::Error& e) {
        return e.what();
    }
    return {};
}

struct Typed {
    const char* command;
    const char* refusal;  // before the reason
};
const Typed kTyped[] = {
    {"cell 3 存货编码 0202001", "表体单元不可编辑: 3 存货编码 ("},
    {"cell 1 数量 1,250.50", "表体单元不可编辑: 1 数量 ("},
    {"head 部门编码 0102", "表头项目不可编辑: 部门编码 ("},
};

class BrowsedDocumentTyping : public IssueTest, public ::testing::WithParamInterface<Kind> {
protected:
    // A document of two lines typed as a person types it and saved.
    std::shared_ptr<suite::HostVoucherWindow> TypeAndSave(std::shared_ptr<suite::Login> on = nullptr) {
        auto w = on ? Window(GetParam(), on) : Window(GetParam());
        for (const std::string command :
             {"press tlbAdd", "head 部门编码 0101", "cell 1 存货编码 0201004", "cell 1 数量 40", "cell 2 存货编码 0202001",
              "cell 2 数量 12"})
            EXPECT_EQ(Refusal(*w, command), "") << command;
        const std::string warehouse = GetParam() == Kind::MaterialOutbound
                                          ? Refusal(*w, "head 仓库编码 01")
                                          : Refusal(*w, "cell 1 仓库编码 01") + Refusal(*w, "cell 2 仓库编码 01");
        EXPECT_EQ(warehouse, "");
        EXPECT_TRUE(SaveExpecting(*w));
        return w;
    }
    // Every typing is refused with `why`; the window and the stored rows stay as they were.
    void ExpectAllRefused(suite::HostVoucherWindow& w, const std::string& why) {
        const std::string before = testsupport::TableSnapshot(Db());
        for (const Typed& t : kTyped)
            EXPECT_EQ(Refusal(w, t.command), t.refusal + why + ")") << t.command;
        EXPECT_EQ(w.ctlVoucher.BodyRowCount(), 2);
        EXPECT_EQ(w.ctlVoucher.bodyText(1, "iquantity"), "40");
        EXPECT_EQ(w.ctlVoucher.headerText("cdepcode"), "0101");
        EXPECT_EQ(w.ctlVoucher.VoucherState(), suite::kVoucherBrowsing);
        EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    }
};

TEST_P(BrowsedDocumentTyping, IsRefusedWithTheReasonAndChangesNothing) {
    auto w = TypeAndSave();
    ExpectAllRefused(*w, "单据已保存, 处于浏览状态, 先修改 (tlbModify)");
    ASSERT_TRUE(w->Verify());
    ExpectAllRefused(*w, "单据已审核, 先弃审 (tlbUnVerify), 再修改 (tlbModify)");
    // The way out named is the way out: once unverified and opened for change, typing goes in.
    ASSERT_TRUE(w->UnVerify());
    ASSERT_TRUE(w->Modify());
    EXPECT_EQ(Refusal(*w, "cell 1 数量 1,250.50"), "");
    EXPECT_EQ(suite::Decimal::FromText(w->ctlVoucher.bodyText(1, "iquantity")), suite::Decimal::FromText("1250.5"));
}

// A keeper who may write the documents but not verify them is told who can unverify one.
TEST_P(BrowsedDocumentTyping, NamesWhoCanUnverifyToAUserWhoMayNot) {
    const suite::HostVoucherRights& rights = suite::InfoOf(GetParam()).rights;
    suite::RegisterUser(Db(), "keeper", "孙磊", false);
    for (const char* right : {rights.open, rights.edit}) suite::GrantFunction(Db(), "keeper", right);
    suite::SessionConfig config;
    config.connectionText = account.ConnectionText();
    config.businessDate = "2026-12-15";
    config.year = "2026";
    config.userId = "keeper";
    config.userName = "孙磊";
    auto keeper = std::make_shared<suite::LocalLogin>(config, log);
    auto w = TypeAndSave(keeper);
    auto admin = Window(GetParam());
    ASSERT_TRUE(admin->Open(std::stoll(w->DocumentId())));
    ASSERT_TRUE(admin->Verify());
    ASSERT_TRUE(w->Open(std::stoll(w->DocumentId())));
    ExpectAllRefused(*w, "单据已审核, 先由有弃审权限的用户弃审, 再修改 (tlbModify)");
    w.reset();
    admin.reset();
    keeper->End();
}

INSTANTIATE_TEST_SUITE_P(StockDocuments, BrowsedDocumentTyping,
                         ::testing::Values(Kind::MaterialOutbound, Kind::MaterialRequisition),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::MaterialOutbound ? "Outbound" : "Requisition";
                         });

// A line number typed with more than its digits names no line: it is refused, not read as 1.
TEST_F(IssueTest, AStockLineNumberThatIsNoWholeNumberIsRefused) {
    auto w = Window(Kind::MaterialOutbound);
    ASSERT_EQ(Refusal(*w, "press tlbAdd"), "");
    EXPECT_EQ(Refusal(*w, "cell 1x 数量 5"), "行号[1x]不是数字");
    EXPECT_EQ(w->ctlVoucher.BodyRowCount(), 0);
}

}  // namespace
}  // namespace issuetest
