// A plan voucher on a fresh account: the session's services with a fixed clock, a window that
// records what the storage asks of it, and helpers that arrange and read plan rows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plan/store/plan_voucher.h"
#include "support/scripted_state.h"
#include "suite/services/numbering.h"
#include "suite/services/services.h"

namespace plantest {

// The window's side: its commands "lastpage" and "refresh" do what the window does with them.
class RecordingWindow : public plan::PlanWindowHooks {
public:
    explicit RecordingWindow(suite::Connection& db) : db_(db) {}
    plan::PlanVoucher* voucher = nullptr;
    std::vector<std::string> calls;
    // The process's server round trips when the last command came (a save's end, before the
    // window shows the plan again).
    long long roundTripsAtCommand = 0;

    void RunCommand(const std::string& key) override;
    void SetTB(const std::string& mode) override { calls.push_back("SetTB " + mode); }
    void CheckSC() override { calls.push_back("CheckSC"); }

private:
    suite::Connection& db_;
};

// The session's services; a test may replace the data-rights service.
class TestServices : public suite::LocalServices {
public:
    using suite::LocalServices::LocalServices;
    std::function<std::unique_ptr<suite::DataRights>()> rights;
    std::unique_ptr<suite::DataRights> NewDataRights() override {
        return rights ? rights() : suite::LocalServices::NewDataRights();
    }
};

struct Line {
    std::string inv;
    std::string quantity;
    std::string cost = "";   // pcost
    std::string amount = ""; // pprice
    std::string due = "2026-12-20";
};

// A new plan in the voucher as "add" leaves it, with these lines.
void StartNewPlanIn(plan::PlanVoucher& voucher, const std::string& maker, const std::vector<Line>& lines,
                    const std::string& dep = "01");

// Another station on the same account: a session of its own (state, connection, services,
// interaction) with its plan voucher, codes numbered by the service.
struct OtherStation {
    explicit OtherStation(const std::string& connectionText);
    suite::CallLog log;
    std::shared_ptr<testsupport::FakeLogin> login = std::make_shared<testsupport::FakeLogin>();
    std::shared_ptr<suite::ScriptedUi> ui = std::make_shared<suite::ScriptedUi>();
    std::shared_ptr<entry::ModuleState> state = std::make_shared<entry::ModuleState>();
    std::shared_ptr<TestServices> services;
    std::unique_ptr<RecordingWindow> window;
    std::unique_ptr<plan::PlanVoucher> voucher;
};

class PlanStoreTest : public testsupport::ScriptedModuleTest {
protected:
    PlanStoreTest();

    plan::PlanVoucher& V() { return *voucher; }
    suite::VoucherControl& Ctl() { return voucher->ctlVoucher1; }
    suite::Connection& Db() { return account.Db(); }

    void SetOption(const std::string& cid, const std::string& value);
    // Codes numbered by the service (manual false) or typed by the user (manual true), four digits.
    void UseNumbering(bool manual);

    // A new plan in the control as "add" leaves it, with these lines.
    void StartNewPlan(const std::vector<Line>& lines, const std::string& dep = "01");
    // A stored plan, written directly; its lines get the given keys.
    void StorePlan(long long id, const std::string& code, const std::string& dep,
                   const std::vector<std::pair<long long, Line>>& lines, bool verified = false);
    // The stored plan shown in the control, as the window shows it after a load.
    void Show(long long id);
    // The shown plan opened for editing.
    void Edit(long long id);

    std::string Value(const std::string& sql, const suite::Params& params = {});
    // Every stored header and line with its version: a snapshot to compare.
    std::string Snapshot();
    // A trigger that fails the statements of `event` on `table` meeting `when`.
    void FailOn(const std::string& event, const std::string& table, const std::string& when);
    // The failure a station reports for such a statement.
    std::string Boom();

    suite::CallLog log;
    std::shared_ptr<TestServices> services;
    RecordingWindow window{account.Db()};
    std::unique_ptr<plan::PlanVoucher> voucher;
};

}  // namespace plantest
