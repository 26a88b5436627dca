// Tracking's figures and its place rule, declared once: the file account's statement
// (track_view.cpp) and the server's (track_view_server.cpp) are both built from them, each in the
// shape its engine runs fast. A figure added or changed is a row of TrackFigures().
#pragma once

#include <string>
#include <vector>

namespace db::track_detail {

// How a figure's document lines are found from a plan line.
enum class Reach {
    // The requisition line itself by its key; a line without the key (balanced before keys were
    // kept) reads its requisition by code and item.
    RequisitionLine,
    // The order lines made from the requisition line (kOrderLines).
    OrderLines,
    // Lines naming one of those order lines (`match` names the order line).
    ThroughOrders,
    // Lines naming the plan line's requisition line by `match`, summed for each plan line.
    RequisitionOfLine,
    // Lines naming the plan line itself by `match`: counted whole, never shared.
    PlanLine,
};

// What a document line's column is compared with.
enum class LineValue {
    PlanCode,         // the plan's code
    LineKeyText,      // the plan line's key as text (20 characters)
    Item,             // the plan line's item
    RequisitionCode,  // the requisition's code the plan line was balanced into
    RequisitionKey,   // the requisition line's key
    OrderLine,        // an order line's key (ThroughOrders)
};

struct Match {
    const char* column;  // of the document line
    LineValue value;
};

struct TrackFigure {
    const char* column;  // the tracking column
    // The whole figure before it is shared out among a requisition line's plan lines: the line's
    // figure (…line). A PlanLine figure is its column.
    const char* whole;
    Reach reach;
    const char* table;     // the document lines
    const char* quantity;  // summed over them
    std::vector<Match> match;
    // Nothing found reads 0 on a line with a requisition, not NULL.
    bool zeroOnRequisition = false;

    bool Shared() const { return reach != Reach::PlanLine; }
    // Read once for a requisition line and given to each of its plan lines.
    bool OfRequisitionLine() const { return reach != Reach::PlanLine && reach != Reach::RequisitionOfLine; }
};

// The order lines made from requisition lines: their table, key and the column naming the
// requisition line.
struct OrderLineTable {
    const char* table;
    const char* key;
    const char* requisitionKey;
};
extern const OrderLineTable kOrderLines;

// Every figure, in the order of tracking's columns.
const std::vector<TrackFigure>& TrackFigures();

// The text of `value` for a plan line `x` of the plan `plan`; `orderLine` is an order line's key,
// or the set of the requisition line's order lines.
std::string ValueText(LineValue value, const std::string& x, const std::string& plan, const std::string& orderLine);
// `f`'s match of document lines `d` with a plan line (ValueText's `x`, `plan`, `orderLine`): each
// column equal to its value, or in it where the value is a set.
std::string MatchText(const TrackFigure& f, const std::string& d, const std::string& x, const std::string& plan,
                      const std::string& orderLine);

// A plan line's (alias `x`: cpautoid, cpucode, cinvcode) requisition line's figure `f`: `byKey`
// read by the requisition line's key, else by the requisition's code and the item (a line balanced
// before keys were kept); NULL for a line without a requisition.
std::string ByKeyOrCode(const TrackFigure& f, const std::string& x, const std::string& byKey);

// The place rule. A requisition line's plan lines are taken in plan-line order within it (the
// window partition RequisitionLine, ordered by LinesBefore): each takes what is left after the
// shares of the lines before it, up to its own share (ShareOf); the last line with a share
// (without any, the last line) takes all that is left. A line alone on its requisition line has
// no shares before it and is its own last.

// The window partition of a requisition line's plan lines (alias x): by its key, or, older lines
// without the key, by the requisition's code and the item.
std::string RequisitionLine(const std::string& x);
// The frame of the lines before a line (alias x) within its requisition line.
std::string LinesBefore(const std::string& x);
// The shares (x.ishare) of the lines before a line over the window `over` (LinesBefore's frame).
std::string SharesBefore(const std::string& x, const std::string& over);
// The last line with a share of the requisition line over the window `g` (its partition).
std::string LastWithShare(const std::string& x, const std::string& g);
// A plan line's (alias p, its kept share joined as sh) share: what the balance gave it, else its
// approved quantity.
std::string ShareOfP();
// A line's (alias u: ishare, ibefore, ilast) part of its requisition line's figure `whole`.
std::string ShareOf(const std::string& whole);

}  // namespace db::track_detail
