// A work station on a fresh demo account with the real plan window registered: open it as the
// portal menu does, arrange plans in the database, and read which function rights are held.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "db/workflow_states.h"
#include "plan/window/frm_vouch.h"
#include "support/portal_fixture.h"
#include "support/temp_account.h"
#include "suite/console/interaction.h"

namespace plantest {

namespace flow = db::flow;

struct StoredLine {
    long long autoid;
    std::string inv;
    std::string quantity;
    std::string approved = "";  // pfiquantity
    std::string cpcode = "";
};

struct StoredPlan {
    long long id;
    std::string code;
    std::string dep = "0101";
    bool approved = true;
    bool verified = false;
    bool closed = false;
    std::vector<StoredLine> lines;
    std::optional<int> iverifystate = std::nullopt;  // db::flow's names
    std::optional<int> iswfcontrolled = std::nullopt;
};

class PlanWindowTest : public ::testing::Test {
protected:
    PlanWindowTest();
    // Every expected prompt was asked and nothing unexpected was; windows left editing are
    // dropped quietly so that the station can close them.
    void TearDown() override;

    // The plan window of the menu "KY15", empty, or of a command line with the plan's id.
    plan::FrmVouch& Open();
    plan::FrmVouch& OpenPlan(long long id);
    plan::FrmVouch* Current();

    void Store(const StoredPlan& plan);
    void SetOption(const std::string& sys, const std::string& cid, const std::string& value);
    // Codes numbered by the service (manual false) or typed (manual true).
    void UseNumbering(bool manual, bool retake);
    void ReleaseFlow();
    // The plan rights this station holds ("ST0933…").
    std::set<std::string> HeldRights();
    std::string Value(const std::string& sql, const suite::Params& params = {});
    // The keys of the enabled buttons and items a person can press.
    static std::set<std::string> Pressable(const plan::FrmVouch& w);
    // Types a new plan with these items into a window that is adding.
    void TypePlan(plan::FrmVouch& w, const std::string& code, const std::vector<std::string>& items);
    // A person's action as the console sends it.
    static void Do(plan::FrmVouch& w, const std::string& line) { w.Act(suite::FormAction::Parse(line)); }

    testsupport::TempAccount account{true};
    suite::ScriptedUi ui;
    testsupport::Station station{account, "A", ui};
};

// Button sets of the window's states.
extern const std::set<std::string> kEmptyWindow;
extern const std::set<std::string> kEditing;
extern const std::set<std::string> kUnverifiedPlan;
extern const std::set<std::string> kVerifiedPlan;

}  // namespace plantest
