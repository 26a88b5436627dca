/*
 * Checks which class mappings overlap a given inventory class, how they are deleted, and when a
 * class counts as used. FindInvClassOverlap splits the class code into its level prefixes and
 * fills an overlap, which DeleteInvClassOverlap then uses to remove the mappings on those prefixes
 * and below the class. The fixture seeds six mappings, and Mapped reads back what is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "entry/inv_class_mapping.h"
#include "support/plan_builder.h"
#include "support/scripted_state.h"

namespace {

// Coding rule 2,2,2,3 and mappings on several branches of the class tree.
struct InvClassMappingTest : testsupport::ScriptedModuleTest {
    void SetUp() override {
        auto& db = account.Db();
        // Removes the rule row first, so that the account ends up with the one inserted below.
        db.Execute("delete from accinformation where csysid='AA' and cid='01'");
        db.Execute("insert into accinformation(csysid,cid,cvalue) values('AA','01','2223')");
        // "0_" stands beside "01" and "02", which an unescaped LIKE pattern made from it would
        // match too.
        for (const char* cls : {"01", "0102", "010203", "0103", "02", "0_"})
            db.Execute("insert into qv_invdz(cfxcode,cinvccode) values('F',?)", {cls});
    }

    std::vector<std::string> Mapped() {
        std::vector<std::string> out;
        auto rs = account.Db().Query("select cinvccode from qv_invdz order by cinvccode");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Text("cinvccode"));
        return out;
    }
    using Codes = std::vector<std::string>;
};

TEST_F(InvClassMappingTest, OverlapCoversTheClassTheClassesBelowAndAboveIt) {
    // For "0102" the mappings "01", "0102" and "010203" go, while the sibling "0103" stays. The
    // class needs no mapping of its own: "010203999" is not in the table and still overlaps
    // through its three upper levels.
    const std::tuple<std::string, Codes, Codes> cases[] = {
        // class, level prefixes, mappings left after deleting the branch
        {"0102", {"01", "0102"}, {"0103", "02", "0_"}},
        {"01", {"01"}, {"02", "0_"}},
        {"010203999", {"01", "0102", "010203", "010203999"}, {"0103", "02", "0_"}},
        {"0_", {"0_"}, {"01", "0102", "010203", "0103", "02"}},  // "_" is no wildcard
    };
    for (const auto& [cls, prefixes, left] : cases) {
        entry::InvClassOverlap overlap;
        ASSERT_TRUE(entry::FindInvClassOverlap(state().session, cls, overlap)) << cls;
        EXPECT_EQ(overlap.classCode, cls);
        EXPECT_EQ(overlap.ancestors, prefixes) << cls;

        auto& db = account.Db();
        // The deletion is rolled back after the check, so the next case starts with all six
        // mappings again.
        db.BeginTrans();
        entry::DeleteInvClassOverlap(db, overlap);
        EXPECT_EQ(Mapped(), left) << cls;
        db.RollbackTrans();
    }
}

TEST_F(InvClassMappingTest, NoOverlapLeavesTheBranchAlone) {
    // Filled beforehand to show that a negative answer leaves the caller's overlap untouched.
    entry::InvClassOverlap overlap{"keep", {"k"}};
    EXPECT_FALSE(entry::FindInvClassOverlap(state().session, "03", overlap));
    EXPECT_FALSE(entry::FindInvClassOverlap(state().session, "", overlap));   // never every mapping
    EXPECT_FALSE(entry::FindInvClassOverlap(state().session, "  ", overlap));
    EXPECT_EQ(overlap.classCode, "keep");

    // An overlap that was never filled deletes nothing and reports 0 rows.
    EXPECT_EQ(entry::DeleteInvClassOverlap(account.Db(), entry::InvClassOverlap{}), 0);
    EXPECT_EQ(Mapped().size(), 6u);

    EXPECT_EQ(overlap.classCode, "keep");
}

// An account without the coding rule's row reads the rule a new account has (222).
TEST_F(InvClassMappingTest, AMissingCodingRuleReadsAsANewAccountsRule) {
    account.Db().Execute("delete from accinformation where csysid='AA' and cid='01'");
    entry::InvClassOverlap overlap;
    EXPECT_TRUE(entry::FindInvClassOverlap(state().session, "0102", overlap));
    EXPECT_EQ(overlap.classCode, "0102");
}

TEST_F(InvClassMappingTest, ClassIsUsedOnlyWhenMappedItselfAndPlannedBelow) {
    auto& db = account.Db();
    // Item A lies below the mapped classes "01", "0102" and "010203"; item B lies in "03", which
    // has no mapping.
    db.Execute("insert into inventory(cinvcode,cinvccode) values('A','01020304'),('B','03')");
    using testsupport::PlanLineBuilder;
    testsupport::PlanBuilder(db).Id(1).Code("P1").Closed("admin").Line(PlanLineBuilder(1, "A")).Line(PlanLineBuilder(2, "B")).Insert();
    const std::pair<std::string, bool> cases[] = {
        {"01", true}, {"0102", true}, {"010203", true}, {"0103", false},
        {"0102030", false},  // no mapping of its own
        {"03", false},       // planned, but not mapped
        {"02", false},
    };
    for (const auto& [cls, used] : cases) EXPECT_EQ(entry::IsInvClassUsed(state().session, cls), used) << cls;
}

}  // namespace
