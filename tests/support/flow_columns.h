// A voucher's workflow columns as stored, compared by the names of their values
// (db/workflow_states.h) rather than by digits, and shown in those names when a test fails.
//
//   EXPECT_EQ(ReadFlowColumns(db, 1), (FlowColumns{flow::kSubmitted, flow::kControlled, 0}));
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "db/workflow_states.h"
#include "suite/db/database.h"

namespace testsupport {

namespace flow = db::flow;

struct FlowColumns {
    std::optional<int> state;       // iverifystate; nullopt: NULL
    std::optional<int> controlled;  // iswfcontrolled
    std::optional<int> returns;     // ireturncount
    std::string verifier = {};      // chandler; empty: NULL
    std::string verifyDate = {};    // dveridate

    bool operator==(const FlowColumns&) const = default;
};

// The columns of the plan `id`.
FlowColumns ReadFlowColumns(suite::Connection& db, long long id);

// The assignment of iverifystate or iswfcontrolled by name ("iverifystate = 1"; NULL for nullopt),
// for statements that arrange a plan's columns.
std::string FlowStateIs(std::optional<int> state);
std::string FlowControlIs(std::optional<int> controlled);

// Sets the plan's iverifystate and iswfcontrolled (nullopt: NULL), as a step of the workflow would.
void WriteFlowColumns(suite::Connection& db, long long id, std::optional<int> state, std::optional<int> controlled);

// "submitted, controlled, 0 returns, 审批人 2026-12-16".
void PrintTo(const FlowColumns& columns, std::ostream* os);

}  // namespace testsupport
