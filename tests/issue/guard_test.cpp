#include <gtest/gtest.h>

#include "entry/cls_main.h"
#include "issue/issue_fixture.h"
#include "suite/db/xml_document.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

struct GuardTest : IssueTest {
    void SetUp() override { StorePlan({12, "P12"}, {{121, "0101001", "10"}}); }

    // A host document of the kind as the callbacks receive it.
    void Documents(pugi::xml_document& head, pugi::xml_document& body, const std::string& cvouchtype) {
        // The caller chooses cvouchtype; the tests here pass "11". The rs: and z: prefixes need no
        // declaration because pugixml does not validate namespaces.
        suite::LoadXml(head, "<xml><rs:data><z:row id='7' vt_id='6' cvouchtype='" + cvouchtype +
                                 "' cwhcode='01' ccode='X'/></rs:data></xml>");
        suite::LoadXml(body, "<xml><rs:data><z:row editprop='A' autoid='' cinvcode='0101001' iquantity='99'"
                             " cdefine29='P12' cdefine30='121'/></rs:data></xml>");
    }
    // Every guarded member with these documents; each answer as "member:bSuc:strUserErr".
    std::vector<std::string> CallAll(suite::VoucherWindowCallbacks& cls, const std::string& cvouchtype) {
        pugi::xml_document head, body;
        Documents(head, body, cvouchtype);
        // AfterSave takes recordsets where the other four take the XML, so both forms are made
        // from the same documents, after Documents has filled them.
        suite::Recordset headRows = suite::DocumentRecordset(head), bodyRows = suite::DocumentRecordset(body);
        suite::Connection& c = Db();
        std::vector<std::string> answers;
        auto answer = [&](const char* member, bool suc, const std::string& err) {
            answers.push_back(std::string(member) + ":" + (suc ? "1" : "0") + ":" + err);
        };
        // The text starts as "left" and the flag as false so that an untouched argument can be
        // told from one that was set: "AfterSave:1:left" means success was set and the text not
        // changed, "AfterSave:1:" that the text was emptied too.
        std::string err = "left";
        bool suc = false;
        cls.Save(&head, &body, c, login.get(), err, suc);
        answer("Save", suc, err);
        // Both are reset before the next call, or an earlier answer would pass for that of a
        // callback that sets nothing.
        err = "left", suc = false;
        cls.AfterSave(&headRows, &bodyRows, c, login.get(), err, suc);
        answer("AfterSave", suc, err);
        err = "left", suc = false;
        // Delete follows AfterSave on the same connection, so the plan line read after CallAll
        // shows the net effect of both.
        cls.Delete(&head, &body, c, login.get(), err, suc);
        answer("Delete", suc, err);
        err = "left", suc = false;
        cls.Verify(&head, &body, c, login.get(), err, suc);
        answer("Verify", suc, err);
        err = "left", suc = false;
        cls.UnVerify(&head, &body, c, login.get(), err, suc);
        answer("UnVerify", suc, err);
        return answers;
    }
    // "-/-" means that neither column was ever written; "0/-" means that foutquantity was written
    // and came back to zero.
    std::string PlanLine() { return LineValues(121, "foutquantity, iusecurrent", "/"); }
};

// The order is that of the calls in CallAll, and the empty endings require each callback to clear
// the "left" it was given.
const std::vector<std::string> kAllSucceedQuietly = {"Save:1:", "AfterSave:1:", "Delete:1:", "Verify:1:",
                                                     "UnVerify:1:"};

TEST_F(GuardTest, WithoutTheModuleInTheAccountEveryCallbackSucceedsAndChangesNothing) {
    SetOption("7245", "1");
    SetOption("7235", "1");
    Db().Execute("delete from ky_menu where cmenu_id = 'KY12'");
    entry::ClsMain cls(shared_state());
    EXPECT_EQ(CallAll(cls, "11"), kAllSucceedQuietly);
    EXPECT_EQ(PlanLine(), "-/-");

    // The same document with the module set up (twice over) is held and written back.
    Db().Execute("insert into ky_menu (cmenu_id, cmenu_name, csub_id) values ('KY12', '选项', 'ST'), ('KY12', '选项', 'ST')");
    // The same cls is used again, so this also shows that the first round's finding is not kept:
    // the new ky_menu rows take effect at the next call.
    std::vector<std::string> answers = CallAll(cls, "11");
    // Indexes 1 and 2 are AfterSave and Delete in the order of CallAll. The remaining "left" tells
    // the working path from the quiet one, which empties the text.
    EXPECT_EQ(answers[1], "AfterSave:1:left");
    EXPECT_EQ(answers[2], "Delete:1:left");
    // Option 7248 is off: the save consumed no occupied stock, so the delete gives none back.
    EXPECT_EQ(PlanLine(), "0/-");
}

TEST_F(GuardTest, AnUnreadableMenuTableFailsTheCallInsteadOfLettingItThroughUnchecked) {
    Db().Execute("drop table ky_menu");
    std::string reason;
    // The expected text is taken from the database by running a count on the dropped table, so the
    // test does not depend on the wording of the message.
    try {
        Db().Query("select count(*) from ky_menu");
    } catch (const suite::Error& e) {
        reason = e.Description();
    }
    // Without a reason the expected strings would end in nothing, and a failure that explains
    // nothing would match.
    ASSERT_FALSE(reason.empty());
    entry::ClsMain cls(shared_state());
    std::vector<std::string> expected;
    for (const char* member : {"Save", "AfterSave", "Delete", "Verify", "UnVerify"})
        expected.push_back(std::string(member) + ":0:" + reason);
    EXPECT_EQ(CallAll(cls, "11"), expected);
    EXPECT_EQ(PlanLine(), "-/-");
}

TEST_F(GuardTest, AHostWindowSavesUncheckedOutsideTheModulesAccounts) {
    SetOption("7235", "1");
    Db().Execute("delete from ky_menu");
    auto w = Window(Kind::MaterialRequisition);
    // The first line asks for 99 where 10 are approved, and the second has no plan link at all;
    // neither may stop the save.
    NewDocument(*w, {{"0101001", "99", "P12", "121"}, {"0101002", "1", "", ""}});
    ASSERT_TRUE(SaveExpecting(*w));
    // The empty text shows that the save also wrote no requested quantity back to the plan line.
    EXPECT_EQ(LineValue(121, "fkoutquantity"), "");
}

TEST_F(GuardTest, TheOtherMembersOnlyAnswerSuccess) {
    Db().Execute("delete from ky_menu");
    entry::ClsMain cls(shared_state());
    pugi::xml_document head, body;
    int row = 1;
    suite::Connection& c = Db();
    std::string err = "left";
    bool suc = false;
    suite::Login* other = nullptr;
    cls.PrintBill(&head, &body, row, c, login.get(), err, suc, other);
    EXPECT_TRUE(suc && err.empty());
    using Member = void (entry::ClsMain::*)(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                                             suite::Login*, std::string&, bool&);
    // These members get null documents and a null login, so they have to answer without reading
    // them.
    for (Member m : {&entry::ClsMain::VerifyRollBack, &entry::ClsMain::AfterVerify, &entry::ClsMain::UnVerifyRollBack,
                     &entry::ClsMain::AfterUnVerify, &entry::ClsMain::DeleteRollBack}) {
        err = "left", suc = false;
        (cls.*m)(nullptr, nullptr, c, nullptr, err, suc);
        EXPECT_TRUE(suc && err.empty());
    }
    using LineMember = void (entry::ClsMain::*)(const pugi::xml_document*, const pugi::xml_document*, int&,
                                                 suite::Connection&, suite::Login*, std::string&, bool&);
    for (LineMember m : {&entry::ClsMain::DeleteLine, &entry::ClsMain::ctlVoucher1_DblClick,
                         &entry::ClsMain::CanModifyBody, &entry::ClsMain::CanModifyPosition}) {
        err = "left", suc = false;
        (cls.*m)(nullptr, nullptr, row, c, nullptr, err, suc);
        EXPECT_TRUE(suc && err.empty());
    }
    std::string a, b, d, e;
    std::shared_ptr<void> ctx;
    EXPECT_FALSE(cls.DoAudition(a, b, d, e, ctx));
    EXPECT_FALSE(cls.UndoAudition(a, b, d, e, ctx));
}

TEST_F(GuardTest, AnEntryClassWithoutTheIssuingSubsystemBehavesAsNotSetUp) {
    // Only the state's pointer changes, to a registry with no windows in it. It is replaced before
    // the entry class is made, and the fixture's own registry stays as it was.
    state().session.windows = std::make_shared<entry::WindowRegistry>();
    entry::ClsMain cls(shared_state());
    EXPECT_EQ(CallAll(cls, "11"), kAllSucceedQuietly);
    auto w = Window(Kind::MaterialRequisition);
    std::string button = "tlbMakeVouch", menu = "tlbmenuplugin1";
    // The callbacks pass quietly in this state, but a button press must raise an error, since it
    // cannot do what the person asked.
    EXPECT_THROW(cls.ButtonClick(button, menu, *w, w->ctlVoucher), suite::Error);
}

}  // namespace
}  // namespace issuetest
