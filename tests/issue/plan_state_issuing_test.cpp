// The stock documents' callbacks against every state a plan can be in: a document drawing on the
// plan is saved and written back, or refused naming the plan and its state (or its closed line)
// with no stored row changed. The write-back asks again inside the host's transaction, for a plan whose state
// changed after the save check passed.
#include <gtest/gtest.h>

#include <functional>

#include "entry/cls_main.h"
#include "issue/issue_fixture.h"
#include "support/plan_states.h"
#include "support/table_snapshot.h"
#include "suite/db/xml_document.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

constexpr const char* kOk = "+";
constexpr const char* kUnverified = "Tavrel单[P12]单据未审核,不能领料!";
constexpr const char* kClosed = "Tavrel单[P12]单据已关闭,不能领料!";

const std::vector<const char*> kExpected = {kUnverified, kUnverified, kUnverified, kUnverified, kUnverified, kUnverified,
                                            kOk,         kOk,         kOk,         kOk,         kOk,         kClosed};

struct IssuingPathsTest;

struct IssuingPath {
    const char* name;
    // Saves a document of one line on plan line 121; true when it was written.
    std::function<bool(IssuingPathsTest&, const std::string& refusal)> save;
};

void PrintTo(const IssuingPath& path, std::ostream* os) { *os << path.name; }

struct IssuingPathsTest : IssueTest, ::testing::WithParamInterface<IssuingPath> {
    bool InHostWindow(Kind kind, const std::string& refusal) {
        auto w = Window(kind);
        NewDocument(*w, {{"0101001", "1", "P12", "121"}});
        return SaveExpecting(*w, refusal.empty() ? std::string() : refusal);
    }
    // The write-back as the host calls it after it wrote the document, in its transaction.
    bool WriteBack(const std::string& head, const std::string& refusal) {
        pugi::xml_document headDoc, bodyDoc;
        suite::LoadXml(headDoc, "<xml><rs:data><z:row " + head + "/></rs:data></xml>");
        suite::LoadXml(bodyDoc, "<xml><rs:data><z:row editprop='A' autoid='' cinvcode='0101001' iquantity='1'"
                                " cdefine29='P12' cdefine30='121'/></rs:data></xml>");
        suite::Recordset headRows = suite::DocumentRecordset(headDoc), bodyRows = suite::DocumentRecordset(bodyDoc);
        entry::ClsMain cls(shared_state());
        std::string err;
        bool suc = false;
        Db().BeginTrans();
        cls.AfterSave(&headRows, &bodyRows, Db(), login.get(), err, suc);
        if (suc)
            Db().CommitTrans();
        else
            Db().RollbackTrans();
        EXPECT_EQ(err, refusal);
        return suc;
    }
};

const IssuingPath kIssuingPaths[] = {
    {"RequisitionSave", [](IssuingPathsTest& t, const std::string& r) { return t.InHostWindow(Kind::MaterialRequisition, r); }},
    {"OutboundSave", [](IssuingPathsTest& t, const std::string& r) { return t.InHostWindow(Kind::MaterialOutbound, r); }},
    {"RequisitionWriteBack",
     [](IssuingPathsTest& t, const std::string& r) { return t.WriteBack("id='7' vt_id='5' ccode='X'", r); }},
    {"OutboundWriteBack",
     [](IssuingPathsTest& t, const std::string& r) {
         return t.WriteBack("id='7' vt_id='6' cvouchtype='11' cwhcode='01' ccode='X'", r);
     }},
};

TEST_P(IssuingPathsTest, WritesBackOrRefusesNamingThePlanAndItsState) {
    SetOption("7248", "0");
    StorePlan({12, "P12"}, {{121, "0101001", "10", ""}});
    ASSERT_EQ(kExpected.size(), testsupport::kPlanStateCount);
    for (size_t i = 0; i < testsupport::kPlanStateCount; ++i) {
        SCOPED_TRACE(std::string(GetParam().name) + " on a plan " + testsupport::kPlanStates[i].name);
        testsupport::ArrangePlanState(Db(), 12, 121, testsupport::kPlanStates[i]);
        const std::string expected = kExpected[i];
        const std::string before = testsupport::TableSnapshot(Db());
        const bool written = GetParam().save(*this, expected == kOk ? std::string() : expected);
        EXPECT_EQ(written, expected == kOk);
        if (expected != kOk) {
            EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
        }
        EXPECT_FALSE(Db().InTransaction());
        ui().VerifyDone();
        // The next state starts from the plan line as stored, nothing taken from it.
        Db().ExecuteScript("delete from MaterialAppVouchs; delete from MaterialAppVouch;"
                           " delete from rdrecords; delete from rdrecord;");
        Db().Execute("update qv_MaterialAppVouchs set cpcode = NULL, fkoutquantity = NULL, foutquantity = NULL,"
                     " fkoutnum = NULL, foutnum = NULL, cbcloser = NULL where autoid = 121");
    }
}

// A plan still open with one of its lines closed: a document on that line is refused naming the
// plan and the line as the plan shows it (the second here), nothing stored changed.
TEST_P(IssuingPathsTest, ALineClosedInAnOpenPlanRefusesNamingThePlanAndTheLine) {
    SetOption("7248", "0");
    StorePlan({12, "P12"}, {{119, "0101001", "10", ""}, {121, "0101001", "10", ""}});
    Db().Execute("update qv_MaterialAppVouchs set cbcloser = '关闭人' where autoid = 121");
    const std::string before = testsupport::TableSnapshot(Db());
    EXPECT_FALSE(GetParam().save(*this, "单据[P12]第2行已关闭, 不能领料!"));
    EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
    EXPECT_FALSE(Db().InTransaction());
}

INSTANTIATE_TEST_SUITE_P(EveryState, IssuingPathsTest, ::testing::ValuesIn(kIssuingPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace issuetest
