/*
 * Turns chained setter calls into column values for a plan's header and its lines. Apart from Id
 * and Line, the setters end in the Set method of their builder, which passes the column on to the
 * document object and returns the builder for the next call. Texts go through SetText and
 * TextOrNull first, and optional numbers through OptionalNumber. PlanBuilder::Line moves a
 * finished line into the header's document.
 */
#include "support/plan_builder.h"

namespace testsupport {
namespace {

// Keeps a missing number apart from 0, which is passed on as a real value.
suite::Param OptionalNumber(std::optional<long long> n) {
    if (n) return *n;
    return suite::Null{};
}

}  // namespace

// Without an item the column is not named at all; Item can still be called later.
PlanLineBuilder::PlanLineBuilder(long long autoid, const std::string& inv) : line_(autoid) {
    if (!inv.empty()) Item(inv);
}

PlanLineBuilder& PlanLineBuilder::Item(const std::string& inv) { return SetText("cinvcode", inv); }
PlanLineBuilder& PlanLineBuilder::Warehouse(const std::string& wh) { return SetText("cwhcode", wh); }
PlanLineBuilder& PlanLineBuilder::Quantity(const std::string& q) { return SetText("iquantity", q); }
PlanLineBuilder& PlanLineBuilder::Approved(const std::string& q) { return SetText("pfiquantity", q); }
PlanLineBuilder& PlanLineBuilder::Pieces(const std::string& n) { return SetText("inum", n); }
PlanLineBuilder& PlanLineBuilder::Cost(const std::string& c) { return SetText("pcost", c); }
PlanLineBuilder& PlanLineBuilder::Amount(const std::string& a) { return SetText("pprice", a); }
PlanLineBuilder& PlanLineBuilder::Due(const std::string& d) { return SetText("dduedate", d); }
PlanLineBuilder& PlanLineBuilder::Balanced(const std::string& code) { return SetText("cpcode", code); }
PlanLineBuilder& PlanLineBuilder::RequisitionLine(std::optional<long long> autoid) {
    return Set("cpautoid", OptionalNumber(autoid));
}
PlanLineBuilder& PlanLineBuilder::Requested(const std::string& q) { return SetText("fkoutquantity", q); }
PlanLineBuilder& PlanLineBuilder::Issued(const std::string& q) { return SetText("foutquantity", q); }
PlanLineBuilder& PlanLineBuilder::UsedFromStock(const std::string& q) { return SetText("iusecurrent", q); }
PlanLineBuilder& PlanLineBuilder::ClosedBy(const std::string& closer) { return SetText("cbcloser", closer); }

// Public, so that a test can also write a column that has no setter of its own.
PlanLineBuilder& PlanLineBuilder::Set(const std::string& column, suite::Param value) {
    line_.Set(column, std::move(value));
    return *this;
}

PlanLineBuilder& PlanLineBuilder::SetText(const std::string& column, const std::string& text) {
    return Set(column, TextOrNull(text));
}

PlanBuilder::PlanBuilder(suite::Connection& db) : doc_(db, kPlan) {}

PlanBuilder& PlanBuilder::Id(long long id) {
    doc_.Id(id);
    return *this;
}
// Goes to Set and not to SetText, so an empty code is passed on as an empty text and not turned
// into NULL.
PlanBuilder& PlanBuilder::Code(const std::string& code) { return Set("ccode", code); }
PlanBuilder& PlanBuilder::Date(const std::string& date) { return SetText("ddate", date); }
PlanBuilder& PlanBuilder::VoucherType(long long vtId) { return Set("vt_id", vtId); }
PlanBuilder& PlanBuilder::Department(const std::string& dep) { return SetText("cdepcode", dep); }
PlanBuilder& PlanBuilder::Person(const std::string& person) { return SetText("cpersoncode", person); }
PlanBuilder& PlanBuilder::Type(const std::string& type) { return SetText("crdcode", type); }
PlanBuilder& PlanBuilder::MadeBy(const std::string& maker) { return SetText("cmaker", maker).Set("bappend", 0LL); }

// The name is set on each call, the date only when given: an empty date does not clear a cperfdate
// set earlier in the chain.
PlanBuilder& PlanBuilder::QuantitiesApproved(const std::string& by, const std::string& date) {
    SetText("cperf", by);
    return date.empty() ? *this : Set("cperfdate", date);
}

// Follows the same rule as QuantitiesApproved: Verified() with its defaults names chandler and
// leaves dveridate alone.
PlanBuilder& PlanBuilder::Verified(const std::string& by, const std::string& date) {
    SetText("chandler", by);
    return date.empty() ? *this : Set("dveridate", date);
}

PlanBuilder& PlanBuilder::Closed(const std::string& by) { return SetText("ccloser", by); }

// Names both columns on each call, so a nullopt here replaces a value set earlier with NULL.
PlanBuilder& PlanBuilder::Flow(std::optional<int> state, std::optional<int> controlled) {
    Set("iverifystate", OptionalNumber(state));
    return Set("iswfcontrolled", OptionalNumber(controlled));
}

PlanBuilder& PlanBuilder::Returns(int returns) { return Set("ireturncount", static_cast<long long>(returns)); }

PlanBuilder& PlanBuilder::Set(const std::string& column, suite::Param value) {
    doc_.Set(column, std::move(value));
    return *this;
}

PlanBuilder& PlanBuilder::SetText(const std::string& column, const std::string& text) {
    return Set(column, TextOrNull(text));
}

// Takes the builder by value: a named one is copied and can serve again for another line. Reaching
// into line_ needs the friend declaration in PlanLineBuilder.
PlanBuilder& PlanBuilder::Line(PlanLineBuilder line) {
    doc_.Line(std::move(line.line_));
    return *this;
}

}  // namespace testsupport
