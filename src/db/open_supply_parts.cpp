#include "db/open_supply_parts.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/item_sums.h"
#include "db/key_ranges.h"
#include "db/procedures_balance.h"

namespace db {
namespace {

using Kind = suite::FieldValue::Kind;

// One range's sums, with what adding them to the sums of the ranges before needs, kept together
// by place: a line reads and writes one piece of memory.
struct Part {
    struct Item {
        OpenSupply::Sum sum;
        // The least and the greatest requisition ID of its lines, and the farthest from 0 its sum
        // went, so that the same lines added to an earlier range's sum are known to stay in range.
        long long least = 0, most = 0;
        std::uint64_t reach = 0;
        bool disordered = false;  // a line came after one of a later requisition
    };
    FoldedCodes codes;
    std::vector<Item> items;  // by place
};

// Tells every range to give up: one of them met what only one pass sums right.
using Stop = std::shared_ptr<std::atomic<bool>>;
struct Stopped {};

std::uint64_t Magnitude(long long value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// With `first`, the range whose sums the others are added to: its lines are added as one pass adds
// them, fractions too. A later range gives none at a value that is not whole, and stops the others.
std::optional<Part> ReadPart(suite::Connection& conn, const std::string& range, const std::vector<long long>& open,
                             long long from, long long to,
                             std::size_t items, bool first, const Stop& stop) {
    Part part;
    part.codes.Reserve(items);
    part.items.reserve(items);
    std::size_t at = 0;  // the place of the last line's requisition among the open ones
    try {
        conn.ReadRowsInEngine(range, {from, to}, [&](const suite::SqlRow& row) {
            if (stop->load(std::memory_order_relaxed)) throw Stopped();
            if (row.Kind(0) != Kind::Integer || row.Kind(1) == Kind::Null) return;
            const long long id = row.Int(0);
            if (at >= open.size() || open[at] != id) {
                at = static_cast<std::size_t>(std::lower_bound(open.begin(), open.end(), id) - open.begin());
                if (at == open.size() || open[at] != id) return;
            }
            // The engine subtracts the quantity received: read as it gives it, the difference
            // costs less than its two values would through the row.
            const Kind kind = row.Kind(2);
            const bool isWhole = kind == Kind::Integer;
            if (!isWhole && (!first || (kind != Kind::Real && kind != Kind::Null))) throw Stopped();
            const std::uint32_t place = part.codes.Place(row.Text(1));
            if (place == part.items.size()) {
                part.items.push_back({{}, id, id, 0, false});
            } else if (Part::Item& item = part.items[place]; id < item.most) {
                item.disordered = true;
                item.least = std::min(item.least, id);
            } else {
                item.most = id;
            }
            Part::Item& item = part.items[place];
            if (isWhole) {
                // Past the 64-bit range, one pass tells whether the engine's order fails.
                if (!item.sum.Add(row.Int(2))) throw Stopped();
                if (!first) item.reach = std::max(item.reach, Magnitude(item.sum.whole));
            } else if (kind == Kind::Real) {
                item.sum.Add(row.Real(2));
            }
        });
    } catch (const Stopped&) {
        stop->store(true);
        return std::nullopt;
    }
    return part;
}

// Adds `later`'s sums to `into`'s, as one pass goes on from the one range into the next: the items
// first met there take their places after the others, spelled as met there.
bool Append(Part& into, const Part& later) {
    for (std::uint32_t at = 0; at < later.codes.Size(); ++at) {
        const Part::Item& add = later.items[at];
        const std::uint32_t place = into.codes.Place(later.codes.Spelled(at));
        if (place == into.items.size()) {
            into.items.push_back(add);
            continue;
        }
        Part::Item& item = into.items[place];
        if (item.sum.inexact) return false;  // its fractions added in another grouping than one pass's
        // Every running sum of one pass over both stays within |sum| + the later range's reach.
        std::uint64_t bound = 0;
        if (__builtin_add_overflow(Magnitude(item.sum.whole), add.reach, &bound) ||
            bound > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        item.sum.whole += add.sum.whole;
        item.sum.approximate += add.sum.approximate;
        item.disordered = item.disordered || add.disordered || add.least < item.most;
        item.least = std::min(item.least, add.least);
        item.most = std::max(item.most, add.most);
    }
    return true;
}

}  // namespace

std::optional<OpenSupply::Sums> SumsInParts(suite::Connection& conn, const OpenLineReads& reads,
                                             const std::string& connectionText, int parts) {
    long long low = 0, high = -1, lines = 0;
    conn.ReadRows(reads.bounds, {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == Kind::Integer && row.Kind(1) == Kind::Integer) {
            low = row.Int(0);
            high = row.Int(1);
        }
        if (row.Kind(2) == Kind::Integer && row.Kind(3) == Kind::Integer && row.Int(3) >= row.Int(2))
            lines = static_cast<long long>(std::min<unsigned long long>(
                static_cast<unsigned long long>(row.Int(3)) - static_cast<unsigned long long>(row.Int(2)), INT64_MAX));
    });
    if (high < low || high == INT64_MAX) return std::nullopt;
    const long long span = high - low + 1;
    if (parts == 0) parts = RangesFor(lines);
    if (connectionText.empty() || parts < 2 || span < parts) return std::nullopt;
    const std::vector<long long> bounds = RangeBounds(low, high, parts);

    const std::size_t items = ItemCount(conn);
    auto open = std::make_shared<std::vector<long long>>();
    conn.ReadRows(OpenRequisitionIds(), {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) == Kind::Integer) open->push_back(row.Int(0));
    });
    const Stop stop = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::unique_ptr<suite::AsideRead<std::optional<Part>>>> others;
    for (int i = 1; i < parts; ++i) {
        const long long from = bounds[i], to = bounds[i + 1];
        others.push_back(std::make_unique<suite::AsideRead<std::optional<Part>>>(
            connectionText, [range = reads.range, open, stop, items, from, to](suite::Connection& reader) {
                return ReadPart(reader, range, *open, from, to, items, false, stop);
            }));
    }
    std::optional<Part> whole;
    try {
        whole = ReadPart(conn, reads.range, *open, bounds[0], bounds[1], items, true, stop);
    } catch (...) {
        stop->store(true);  // the others need not read on
        throw;
    }
    std::vector<std::optional<Part>> read;
    for (auto& other : others) read.push_back(other->Take(conn));
    if (!whole) return std::nullopt;
    for (const std::optional<Part>& part : read)
        if (!part || !Append(*whole, *part)) return std::nullopt;
    // The join adds an item's lines by requisition: fractions stored in another order would be
    // added in another.
    OpenSupply::Sums sums;
    sums.byPlace.reserve(whole->items.size());
    for (const Part::Item& item : whole->items) {
        if (item.disordered && item.sum.inexact) return std::nullopt;
        sums.byPlace.push_back(item.sum);
    }
    sums.codes = std::move(whole->codes);
    return sums;
}

}  // namespace db
