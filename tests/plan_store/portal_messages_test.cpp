/*
 * Pins down the exact text the plan window sends to the portal, and how it claims and releases
 * function tasks. SetUp stores plan 7 and puts a recorder into the session as its business object.
 * Messages sent through V() end up in the recorder's list, which Sent reads back as one string per
 * message. Texts are compared whole, so even a changed space or attribute order fails a test.
 */
#include "plan_store/plan_store_fixture.h"
#include "plan_store/portal_recorder.h"

namespace plantest {
namespace {

struct PortalMessagesTest : PlanStoreTest {
    void SetUp() override {
        // The code holds an apostrophe, an ampersand and a less-than sign, so a message that
        // carries it unescaped fails the comparison.
        StorePlan(7, "P'7&<", "01", {{1, {"I1", "1"}}});
        state().session.business = portal;
    }
    // Keeps the order of sending and puts the window key before the text, so one comparison covers
    // order, key and content.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& [key, text] : portal->subject.messages) out.push_back(key + " " + text);
        return out;
    }
    std::shared_ptr<PortalRecorder> portal = std::make_shared<PortalRecorder>();
};

TEST_F(PortalMessagesTest, TheViewMessageIsBuiltByteForByte) {
    V().SendShowViewMessage("KELVO.Q9.Audit.AuditHistoryView", "SHOWVIEW");
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "frmvouch_key <Message type='SHOWVIEW'>   <Selection context='ST:7201'>"
                          "      <Element typeName = 'ViewPart' viewID = 'KELVO.Q9.Audit.AuditHistoryView'"
                          "  isFirstElement = 'true'/>    </Selection></Message>"}));
}

TEST_F(PortalMessagesTest, TheVoucherMessageNamesTheCardInUpperCaseAndEscapesValues) {
    V().SendPortalMessage("other_key", "7201ab", "7", "DocRequestAudit", "张三", "15", "a'b<c&d", "R1", "R2");
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "other_key <?xml version='1.0' encoding='UTF-8'?><Message type='DocRequestAudit'>"
                          "<Selection context='ST:7201'><Element typeName='Voucher' cVoucherId='7' cMaker='张三'"
                          " cCardNum='7201AB' cVoucherCode='a&apos;b&lt;c&amp;d' Hxts='15' AuditAuthId='R1'"
                          " AbandonAuthId='R2'/></Selection></Message>"}));
    // The subject is looked up once, under the key passed in.
    EXPECT_EQ(portal->asked, (std::vector<std::string>{"other_key"}));
}

TEST_F(PortalMessagesTest, TheAuditHistoryOfALoadedPlanAndTheAuditRequest) {
    Show(7);
    V().RequestAudit();
    // Read back from the table because the audit request must carry the stored version, while the
    // history message carries 0.
    const std::string hxts = Value("select hxts from qv_MaterialAppVouch where id = 7");
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "frmvouch_key <?xml version='1.0' encoding='UTF-8'?><Message type='DocQueryAuditHistory'>"
                          "<Selection context='ST:7201'><Element typeName='Voucher' cVoucherId='7' cMaker='演示用户'"
                          " cCardNum='7201' cVoucherCode='P&apos;7&amp;&lt;' Hxts='0' AuditAuthId='' AbandonAuthId=''/>"
                          "</Selection></Message>",
                          "frmvouch_key <Message type='SHOWVIEW'>   <Selection context='ST:7201'>"
                          "      <Element typeName = 'ViewPart' viewID = 'KELVO.Q9.Audit.AuditViews.TreatTaskViewPart'"
                          "  isFirstElement = 'true'/>    </Selection></Message>",
                          "frmvouch_key <?xml version='1.0' encoding='UTF-8'?><Message type='DocRequestAudit'>"
                          "<Selection context='ST:7201'><Element typeName='Voucher' cVoucherId='7' cMaker=''"
                          " cCardNum='7201' cVoucherCode='P&apos;7&amp;&lt;' Hxts='" +
                              hxts + "' AuditAuthId='ST093300' AbandonAuthId='ST093300'/></Selection></Message>"}));
}

TEST_F(PortalMessagesTest, WithoutABusinessObjectNothingIsSent) {
    // Drops the session's pointer; the fixture's own pointer keeps the recorder alive, so its list
    // can still be checked.
    state().session.business.reset();
    Show(7);
    V().RequestAudit();
    V().SendShowViewMessage("v", "SHOWVIEW");
    EXPECT_TRUE(portal->subject.messages.empty());
}

TEST_F(PortalMessagesTest, AFunctionTaskIsClaimedAndReleasedForTheLoginsYear) {
    EXPECT_TRUE(V().ApplyTask("ST093300"));
    EXPECT_TRUE(V().FreeTask("ST093300"));
    // Tested while the login is still there, so the false result comes from the empty task id and
    // not from a missing login.
    EXPECT_FALSE(V().ApplyTaskIfAny(""));
    state().session.login.reset();
    ui().ExpectMessage("系统管理或注册服务程序工作异常,不能进行功能申请,请检查网络环境。", suite::MsgAnswer::Ok, "提示");
    EXPECT_FALSE(V().ApplyTask("ST093300"));
}

}  // namespace
}  // namespace plantest
