/*
 * Checks two helpers used around a document's workflow. The first group fills the table of
 * released flows step by step and asks after each step whether the plan or the purchase flow
 * counts as on. The second runs blank line removal against a fake voucher that records the calls,
 * refuses a line or raises an error on demand.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "entry/workflow_checks.h"
#include "support/scripted_state.h"

namespace {

struct WorkflowChecksTest : testsupport::ScriptedModuleTest {};

TEST_F(WorkflowChecksTest, ReleasedFlowsCountForTheLoginsAccountAndYearOnly) {
    auto& db = account.Db();
    EXPECT_FALSE(entry::IsPlanWorkflowOn(state().session));
    // business object, account, year, status
    for (auto [obj, acc, year, status] : {std::tuple{"7201", "002", "2026", 0}, {"7201", "001", "2025", 0},
                                          {"7201", "001", "2026", 1}, {"27", "001", "2026", 1}})
        db.Execute("insert into q9workflow.Table_WorkFlowRelease(cbizobjectid,cacc_id,cyear,status) values(?,?,?,?)",
                   {obj, acc, year, status});
    EXPECT_FALSE(entry::IsPlanWorkflowOn(state().session));
    EXPECT_FALSE(entry::IsPurAppWorkflowOn(state().session));

    // Two equal rows still mean on, and they switch on the plan flow alone.
    db.Execute("insert into q9workflow.Table_WorkFlowRelease(cbizobjectid,cacc_id,cyear,status)"
               " values('7201','001','2026',0),('7201','001','2026',0)");
    EXPECT_TRUE(entry::IsPlanWorkflowOn(state().session));
    EXPECT_FALSE(entry::IsPurAppWorkflowOn(state().session));

    db.Execute("insert into q9workflow.Table_WorkFlowRelease(cbizobjectid,cacc_id,cyear,status)"
               " values('27','001','2026',0)");
    EXPECT_TRUE(entry::IsPurAppWorkflowOn(state().session));

    // A missing table raises an error and is not read as a flow that is off.
    db.Execute("drop table q9workflow.Table_WorkFlowRelease");
    EXPECT_THROW(entry::IsPlanWorkflowOn(state().session), suite::Error);
}

// Lines 1..n, the blank ones given; records what it was asked.
struct FakeVoucher {
    FakeVoucher(std::vector<int> lines = {}, std::set<int> blank = {}, int refuse = 0, bool fail = false)
        : lines(std::move(lines)), blank(std::move(blank)), refuse(refuse), fail(fail) {}
    std::vector<int> lines;
    std::set<int> blank;
    int refuse = 0;      // line whose removal is refused
    bool fail = false;   // the line test raises
    std::vector<int> removed;

    int BodyRowCount() const { return static_cast<int>(lines.size()); }
    bool IsBlankLine(int& line) {
        if (fail) throw suite::Error(5, "无效的过程调用或参数");
        // Lines are numbered from 1. The blank set holds original numbers, found through the
        // line's content, so it stays right after removals shift positions.
        return blank.count(lines[static_cast<size_t>(line - 1)]) > 0;
    }
    bool RemoveLine(int line) {
        if (line == refuse) return false;
        removed.push_back(line);
        lines.erase(lines.begin() + (line - 1));
        return true;
    }
};

TEST_F(WorkflowChecksTest, BlankLinesAreRemovedFromTheLastUp) {
    FakeVoucher empty;
    EXPECT_TRUE(entry::RemoveBlankRows(state().session, empty));

    FakeVoucher five({1, 2, 3, 4, 5}, {2, 4});
    EXPECT_TRUE(entry::RemoveBlankRows(state().session, five));
    EXPECT_EQ(five.removed, (std::vector<int>{4, 2}));
    EXPECT_EQ(five.lines, (std::vector<int>{1, 3, 5}));

    FakeVoucher refused({1, 2, 3, 4, 5}, {2, 4}, 2);
    EXPECT_FALSE(entry::RemoveBlankRows(state().session, refused));
    EXPECT_EQ(refused.lines, (std::vector<int>{1, 2, 3, 5}));  // what went before stays removed

    FakeVoucher failing({1}, {}, 0, true);
    // The error is shown as a notice and turned into false; it does not reach the caller.
    ui().ExpectNotice("无效的过程调用或参数", "系统提示");
    EXPECT_FALSE(entry::RemoveBlankRows(state().session, failing));
}

}  // namespace
