// Every window of the module and the issuing paths, × the demo company's four users, × each
// action that has a function right: driven through the console as a person drives them. A user
// without the right is told "操作员无此功能权限!" and every stored row stays as it was; a user with
// it is not refused for want of a right.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>

#include "app/console.h"
#include "app/demo_documents.h"
#include "suite/services/clock.h"
#include "suite/services/function_rights.h"
#include "support/table_snapshot.h"
#include "support/temp_account.h"

namespace rightstest {
namespace {

const char* const kUsers[] = {"demo", "clerk", "wang", "zhao"};
const char* const kRefused = "操作员无此功能权限!";

struct Door {
    const char* name;
    const char* windowRight;  // the right that opens the window the action is in; nullptr: none
    const char* actionRight;  // the right the action asks; nullptr: none
    std::vector<std::string> reach;  // the lines that bring the window to the action
    std::vector<std::string> act;    // the action and the answers it asks for
    std::vector<std::string> setup = {};  // lines the administrator runs first
};
void PrintTo(const Door& d, std::ostream* os) { *os << d.name; }

// The demo plans of 装配车间 (0102), which the clerk may write: 1 saved, 4 verified and balanced, 5
// closed; quota 1 verified.
const Door kDoors[] = {
    // The plan voucher.
    {"PlanOpen", nullptr, "ST093300", {}, {"menu KY15"}},
    {"PlanAdd", "ST093300", "ST093301", {"menu KY15"}, {"press add", "press back", "answer yes"}},
    {"PlanCopy", "ST093300", "ST093301", {"menu KY15 1"}, {"press add Copyvouch", "press back", "answer yes"}},
    {"PlanEdit", "ST093300", "ST093302", {"menu KY15 1"}, {"press edit", "press back", "answer yes"}},
    {"PlanDelete", "ST093300", "ST093303", {"menu KY15 1"}, {"press del", "answer yes"}},
    {"PlanApproveQuantities", "ST093300", "ST093304", {"menu KY15 1"}, {"press august", "press save"}},
    {"PlanVerify", "ST093300", "ST093305", {"menu KY15 1"}, {"press check"}},
    {"PlanUnverify", "ST093300", "ST093306", {"menu KY15 4"}, {"press uncheck"}},
    {"PlanClose", "ST093300", "ST093307", {"menu KY15 4"}, {"press close"}},
    {"PlanReopen", "ST093300", "ST093307", {"menu KY15 5"}, {"press open"}},
    {"PlanCloseLine", "ST093300", "ST093307", {"menu KY15 4", "line 2"}, {"click lines right", "menu rowclose"}},
    {"PlanLocate", "ST093300", "ST093308", {"menu KY15"}, {"press locate", "filter cancel"}},
    {"PlanSubmit", "ST093300", "ST093309", {"menu KY15 1"}, {"press submit"}, {"flow release 7201"}},
    {"PlanWithdraw", "ST093300", "ST093310", {"menu KY15 1"}, {"press cancel"},
     {"flow release 7201", "menu KY15 1", "press august", "press save", "press submit"}},
    // The plan list.
    {"PlanListOpen", nullptr, "ST093400", {}, {"menu KY16", "filter ok"}},
    {"PlanListVerify", "ST093400", "ST093401", {"menu KY16", "filter ok", "mark 1"}, {"press pcheck", "close"}},
    {"PlanListUnverify", "ST093400", "ST093402", {"menu KY16", "filter ok", "mark 1"}, {"press puncheck", "answer yes", "close"}},
    {"PlanListRestore", "ST093400", "ST093403", {"menu KY16", "filter ok", "mark 1"}, {"press return", "close"}},
    {"PlanListOccupiedStock", "ST093400", "ST093404", {"menu KY16", "filter ok"}, {"press editcur", "close"},
     {"menu KY12", "head chkWH 1", "press ok"}},
    {"PlanListOpensAPlan", "ST093400", "ST093300", {"menu KY16", "filter ok"}, {"open 1"}},
    // The balance.
    {"BalanceOpen", nullptr, "ST093500", {}, {"menu KY17", "filter ok"}},
    {"BalanceAdjustQuantities", "ST093500", "ST093503", {"menu KY17", "filter ok"}, {"press edit"}},
    {"BalanceMakeRequisitions", "ST093500", "ST093502", {"menu KY17", "filter ok", "mark 1"},
     {"press makevouch"}},
    // Tracking.
    {"TrackingOpen", nullptr, "ST093601", {}, {"menu KY18", "filter ok"}},
    // The quota voucher and list.
    {"QuotaOpen", nullptr, "ST090900", {}, {"menu KY33"}},
    {"QuotaAdd", "ST090900", "ST090901", {"menu KY33"}, {"press add", "press back", "answer yes"}},
    {"QuotaEdit", "ST090900", "ST090902", {"menu KY33 1"}, {"press edit", "press back", "answer yes"},
     {"menu KY33 1", "press uncheck"}},
    {"QuotaDelete", "ST090900", "ST090903", {"menu KY33 1"}, {"press del"}},
    {"QuotaVerify", "ST090900", "ST090904", {"menu KY33 1"}, {"press check"}, {"menu KY33 1", "press uncheck"}},
    {"QuotaUnverify", "ST090900", "ST090905", {"menu KY33 1"}, {"press uncheck"}},
    {"QuotaListOpen", nullptr, "ST0910", {}, {"menu KY34", "filter ok"}},
    {"QuotaListVerify", "ST0910", "ST090904", {"menu KY34", "filter ok", "mark 1"}, {"press pcheck"}},
    {"QuotaListUnverify", "ST0910", "ST090905", {"menu KY34", "filter ok", "mark 1"}, {"press puncheck", "answer yes"}},
    // Options and base data.
    {"OptionsOpen", nullptr, "ST0901", {}, {"menu KY12", "press ok"}},
    {"RequirementTypesOpen", nullptr, "ST0902", {}, {"menu KY13"}},
    {"ExpenseDepartmentsOpen", nullptr, "ST0906", {}, {"menu KY30"}},
    {"IndicatorsOpen", nullptr, "ST090700", {}, {"menu KY31"}},
    {"IndicatorsDelete", "ST090700", "ST090703", {"menu KY31", "mark 1"}, {"press delete", "answer yes"}},
    {"IndicatorMappingOpen", nullptr, "ST090800", {}, {"menu KY32"}},
    {"WarehouseMappingOpen", nullptr, "ST091900", {}, {"menu KY19"}},
    // Issuing: the reference window of the menu chooses plans and writes nothing; a material
    // requisition made from plans is written under the requisition's own right.
    {"IssuingReference", nullptr, nullptr, {}, {"menu KY99", "filter ok", "mark 1", "press tlbmakevouch"}},
    {"RequisitionFromPlans", "ST041300", "ST041301", {"doc requisition"},
     {"press tlbMakeVouch", "filter ok", "mark 1", "press tlbmakevouch", "press tlbSave"}},
};

// Lines of a script; `atAction` runs before the first line of the action is read.
class StagedLines : public suite::LineSource {
public:
    StagedLines(const Door& door, std::function<void()> atAction) : atAction_(std::move(atAction)) {
        lines_ = door.reach;
        actionAt_ = lines_.size();
        lines_.insert(lines_.end(), door.act.begin(), door.act.end());
    }
    std::optional<std::string> NextLine() override {
        if (next_ == actionAt_ && atAction_) std::exchange(atAction_, nullptr)();
        if (next_ >= lines_.size()) return std::nullopt;
        return lines_[next_++];
    }
    bool Interactive() const override { return false; }

private:
    std::vector<std::string> lines_;
    size_t actionAt_ = 0, next_ = 0;
    std::function<void()> atAction_;
};

class WindowRights : public ::testing::TestWithParam<std::tuple<Door, const char*>> {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), date, err)) << err;
        if (door().setup.empty()) return;
        suite::ScriptLineSource lines(door().setup);
        std::ostringstream out;
        app::Console console(Options("demo"), lines, out);
        ASSERT_EQ(console.Run(), 0) << out.str();
    }
    app::StationOptions Options(const std::string& userId) const {
        app::StationOptions options;
        options.folder = account.Folder().string();
        options.userId = userId;
        options.date = date;
        return options;
    }
    bool May(const char* right) { return !right || suite::MayRunFunction(account.Db(), user(), right); }
    const Door& door() const { return std::get<0>(GetParam()); }
    const char* user() const { return std::get<1>(GetParam()); }

    testsupport::TempAccount account{true};
    const std::string date = suite::SystemClock().Today();
};

TEST_P(WindowRights, AnActionWithoutItsRightIsRefusedAndWritesNothing) {
    const bool allowed = May(door().windowRight) && May(door().actionRight);
    std::string before = testsupport::TableSnapshot(account.Db());
    StagedLines lines(door(), [&] { before = testsupport::TableSnapshot(account.Db()); });
    std::ostringstream out;
    int rc = -1;
    {
        app::Console console(Options(user()), lines, out);
        rc = console.Run();
    }
    const bool refused = out.str().find(kRefused) != std::string::npos;
    if (!allowed) {
        EXPECT_TRUE(refused) << out.str();
        EXPECT_EQ(testsupport::TableSnapshot(account.Db()), before) << out.str();
    } else {
        EXPECT_FALSE(refused) << out.str();
        // The administrator walks each action to its end: the case's lines are the right ones.
        if (suite::IsAdministrator(account.Db(), user())) {
            EXPECT_EQ(rc, 0) << out.str();
        }
    }
    if (!door().actionRight) {
        EXPECT_EQ(testsupport::TableSnapshot(account.Db()), before) << out.str();
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Door, const char*>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(WindowsAndUsers, WindowRights,
                         ::testing::Combine(::testing::ValuesIn(kDoors), ::testing::ValuesIn(kUsers)), CaseName);

}  // namespace
}  // namespace rightstest
