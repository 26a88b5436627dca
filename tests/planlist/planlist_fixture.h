// A work station on a fresh demo account with the plan window and the plan list windows
// registered, a component folder for work files and a page size the test chooses; plans and
// the documents made from them are written directly into the database.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "db/workflow_states.h"
#include "planlist/windows.h"
#include "support/portal_fixture.h"
#include "support/temp_account.h"
#include "suite/console/interaction.h"

namespace planlisttest {

namespace flow = db::flow;

struct Line {
    long long autoid;
    std::string inv;
    std::string quantity = "10";
    std::string approved = "10";    // pfiquantity; empty: NULL
    std::string cpcode = "";        // raw: a requisition code or 'bsuscess'
    std::string fkout = "";         // fkoutquantity
    std::string fout = "";          // foutquantity
    std::string closer = "";        // cbcloser
    std::string usecurrent = "";    // iusecurrent
    std::string cpautoid = "";
};

struct Plan {
    long long id;
    std::string code;
    std::string dep = "0101";
    bool verified = false;
    bool closed = false;
    std::vector<Line> lines;
    std::optional<int> iverifystate = std::nullopt;  // db::flow's names
    std::optional<int> iswfcontrolled = std::nullopt;
};

// A station of the demo account with the plan window and the plan lists, output and work folders
// of its own and the page size the test chooses.
class Station : public testsupport::Station {
public:
    Station(testsupport::TempAccount& account, const std::string& name, suite::Ui& ui, int pageSize = 50);
};

class PlanListTest : public ::testing::Test {
protected:
    explicit PlanListTest(int pageSize = 50);
    void TearDown() override;

    entry::ModuleState& state() { return *station->state; }
    // The plan list of the menu "KY16" after its filter confirmed with these values.
    planlist::FrmVouchList& OpenList(std::vector<suite::FilterValueChange> values = {});
    // Plan tracking of the menu "KY18" after its filter confirmed with these values.
    planlist::FrmTrack& OpenTrack(std::vector<suite::FilterValueChange> values = {});
    suite::Form* Current() { return station->portal->CurrentForm(); }

    void Store(const Plan& plan);
    // Marks the list rows of these line ids.
    static void MarkLines(planlist::FrmVouchList& w, const std::set<std::string>& autoids);
    void SetOption(const std::string& sys, const std::string& cid, const std::string& value);
    void ReleaseFlow();
    // Rights of this station whose ids begin with the prefix.
    std::set<std::string> HeldRights(const std::string& prefix);
    std::string Value(const std::string& sql, const suite::Params& params = {});
    // Command lines the portal was asked to run, in order.
    std::vector<std::string> CommandLines();
    // A person's action as the console sends it.
    static void Do(suite::Form& w, const std::string& line) { w.Act(suite::FormAction::Parse(line)); }

    testsupport::TempAccount account{true};
    suite::ScriptedUi ui;
    std::unique_ptr<Station> station;
};

}  // namespace planlisttest
