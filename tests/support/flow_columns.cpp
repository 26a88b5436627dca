/*
 * Reads and writes the workflow columns of a plan and turns their values into names for failure
 * messages. NULL stays distinct from zero on the whole way: it is an empty optional in memory, a
 * null parameter in an update and the word NULL in statement text.
 */
#include "support/flow_columns.h"

#include <stdexcept>

namespace testsupport {
namespace {

std::optional<int> OptionalInt(const suite::FieldValue& f) {
    // The check comes first so that a NULL is not mistaken for a stored 0.
    if (f.IsNull()) return std::nullopt;
    return static_cast<int>(f.Int());
}

std::string StateName(std::optional<int> state) {
    if (!state) return "no state";
    switch (*state) {
        case flow::kNotSubmitted: return "not submitted";
        case flow::kSubmitted: return "submitted";
        case flow::kApproved: return "approved";
        case flow::kDisapproved: return "disapproved";
    }
    // A number without a name is still shown, so an unexpected state can be read from the failure
    // message.
    return "state " + std::to_string(*state);
}

std::string ControlName(std::optional<int> controlled) {
    if (!controlled) return "no flow mark";
    switch (*controlled) {
        case flow::kFree: return "free";
        case flow::kControlled: return "controlled";
    }
    return "flow mark " + std::to_string(*controlled);
}

}  // namespace

FlowColumns ReadFlowColumns(suite::Connection& db, long long id) {
    // The date is cast to text in the query, so it is compared and printed as a string.
    suite::Recordset rs = db.Query(
        "select iverifystate, iswfcontrolled, ireturncount, chandler, CAST(dveridate AS VARCHAR(30)) as dveridate"
        " from qv_MaterialAppVouch where id = ?",
        {id});
    // A missing row throws, which keeps it apart from a row whose columns are all NULL.
    if (rs.Eof()) throw std::runtime_error("no plan " + std::to_string(id));
    return {OptionalInt(rs.Field("iverifystate")), OptionalInt(rs.Field("iswfcontrolled")),
            OptionalInt(rs.Field("ireturncount")), rs.Text("chandler"), rs.Text("dveridate")};
}

namespace {

std::string Assignment(const char* column, std::optional<int> value) {
    return std::string(column) + " = " + (value ? flow::Text(*value) : std::string("NULL"));
}

}  // namespace

std::string FlowStateIs(std::optional<int> state) { return Assignment("iverifystate", state); }
std::string FlowControlIs(std::optional<int> controlled) { return Assignment("iswfcontrolled", controlled); }

void WriteFlowColumns(suite::Connection& db, long long id, std::optional<int> state, std::optional<int> controlled) {
    // The return type is spelled out because the two branches return different types, which a
    // lambda cannot deduce.
    auto value = [](std::optional<int> v) -> suite::Param {
        if (v) return static_cast<long long>(*v);
        return suite::Null{};
    };
    db.Execute("update qv_MaterialAppVouch set iverifystate = ?, iswfcontrolled = ? where id = ?",
               {value(state), value(controlled), id});
}

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as FlowColumns.
void PrintTo(const FlowColumns& c, std::ostream* os) {
    *os << StateName(c.state) << ", " << ControlName(c.controlled) << ", "
        << (c.returns ? std::to_string(*c.returns) : std::string("no")) << " returns";
    if (!c.verifier.empty() || !c.verifyDate.empty()) *os << ", " << c.verifier << " " << c.verifyDate;
}

}  // namespace testsupport
