#include "db/item_sums.h"

#include <algorithm>
#include <numeric>

#include "db/balance_read_indexes.h"

namespace db {
namespace {

using Kind = suite::FieldValue::Kind;

// The places of `codes` in the order of their folded bytes, as the engine orders a case-folding
// code. Codes read through an index of them were placed in that order already.
std::vector<std::uint32_t> FoldedOrder(const FoldedCodes& codes) {
    std::vector<std::string> folded(codes.Size());
    for (std::uint32_t place = 0; place < codes.Size(); ++place) FoldedCode(codes.Spelled(place), folded[place]);
    std::vector<std::uint32_t> order(codes.Size());
    std::iota(order.begin(), order.end(), 0u);
    const auto before = [&](std::uint32_t a, std::uint32_t b) { return folded[a] < folded[b]; };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    return order;
}

// A code of up to seven bytes as spelled, and its length, in one word; 0 for a longer one.
std::uint64_t SpelledWord(std::string_view code) {
    if (code.size() > 7) return 0;
    std::uint64_t word = code.size() + 1;
    for (char c : code) word = (word << 8) | static_cast<unsigned char>(c);
    return word;
}

}  // namespace

std::size_t ItemCount(suite::Connection& conn) {
    return static_cast<std::size_t>(conn.Scalar("select count(*) from inventory")->Int());
}

bool EngineSum::Add(const suite::SqlRow& row, int column) {
    switch (row.Kind(column)) {
        case Kind::Null: return true;
        case Kind::Integer: {
            const long long value = row.Int(column);
            ++count;
            approximate += static_cast<double>(value);
            if (!inexact && !overflow && __builtin_add_overflow(whole, value, &whole)) overflow = true;
            return true;
        }
        case Kind::Real:
            ++count;
            approximate += row.Real(column);
            inexact = true;
            return true;
        default: return false;
    }
}

ItemRowsAside::Value EngineSum::Result() const {
    if (count == 0) return std::monostate{};
    if (inexact || overflow) return approximate;
    return whole;
}

void ItemSums::Reserve(std::size_t items) {
    codes_.Reserve(items);
    sums_.reserve(items * columns_);
    rows_.reserve(items);
    respelled_.reserve(items);
    disordered_.reserve(items);
}

std::uint32_t ItemSums::Place(std::string_view code) {
    const std::uint32_t place = codes_.Place(code);
    if (place == rows_.size()) {
        sums_.resize(sums_.size() + columns_);
        rows_.push_back(0);
        respelled_.push_back(false);
        disordered_.push_back(false);
    } else if (!respelled_[place] && codes_.Spelled(place) != code) {
        respelled_[place] = true;
    }
    return place;
}

bool ItemSums::Add(std::uint32_t place, const suite::SqlRow& row, int first) {
    ++rows_[place];
    for (int i = 0; i < columns_; ++i)
        if (!sums_[place * columns_ + i].Add(row, first + i)) return false;
    return true;
}

std::optional<std::vector<ItemRowsAside::Row>> ItemSums::Rows(bool inOrder, bool oneSpelling) const {
    std::vector<ItemRowsAside::Row> out;
    out.reserve(codes_.Size());
    for (std::uint32_t place : FoldedOrder(codes_)) {
        if (rows_[place] == 0) continue;
        if (oneSpelling && respelled_[place]) return std::nullopt;
        auto& row = out.emplace_back();
        row.reserve(columns_ + 1);
        row.emplace_back(codes_.Spelled(place));
        for (int i = 0; i < columns_; ++i) {
            const EngineSum& sum = sums_[place * columns_ + i];
            if (sum.overflow) return std::nullopt;
            if (sum.inexact && sum.count >= 3 && (!inOrder || disordered_[place])) return std::nullopt;
            row.push_back(sum.Result());
        }
    }
    return out;
}

std::optional<std::vector<ItemRowsAside::Row>> StockAsStored(suite::Connection& conn, const std::string& items,
                                                             const std::string& rows, const std::string& warehouses,
                                                             std::vector<ItemRowsAside::Row>* itemRows) {
    FoldedCodes counted;
    conn.ReadRows(warehouses, {}, nullptr, [&](const suite::SqlRow& row) {
        if (row.Kind(0) != Kind::Null) counted.Place(row.Text(0));
    });
    // The items, read in any order; a row of no item is no one's.
    ItemSums sums(2);
    // Made at about their size at once (the items counted): the reader's heap keeps what it grew
    // through.
    const std::size_t count = ItemCount(conn);
    sums.Reserve(count);
    if (itemRows) itemRows->reserve(count);
    conn.ReadRows(items, {}, nullptr, [&](const suite::SqlRow& row) {
        sums.Place(row.Text(0));
        if (itemRows) itemRows->push_back(ItemRowsAside::RowOf(row));
    });
    std::vector<std::uint32_t> lastWarehouse(sums.Size(), 0);  // by place: its last row's warehouse rank
    // The warehouses' ranks in the order of their folded codes, as the join takes them.
    std::vector<std::uint32_t> rank(counted.Size());
    {
        const std::vector<std::uint32_t> order = FoldedOrder(counted);
        for (std::uint32_t at = 0; at < order.size(); ++at) rank[order[at]] = at + 1;
    }
    // A few warehouses hold every row: their short codes as spelled are found among the first few
    // seen, each compared as one word.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> seen;
    const auto warehouseOf = [&](std::string_view code) {
        const std::uint64_t word = SpelledWord(code);
        if (word == 0) return counted.Find(code);
        for (const auto& [spelled, place] : seen)
            if (spelled == word) return place;
        const std::uint32_t place = counted.Find(code);
        if (seen.size() < 32) seen.emplace_back(word, place);
        return place;
    };
    bool sure = true, looked = false;
    std::string lastCodeText;
    std::uint32_t lastPlace = sums.Size();
    conn.ReadRowsInEngine(rows, {}, [&](const suite::SqlRow& row) {
        if (!sure || row.Kind(0) == Kind::Null || row.Kind(1) == Kind::Null) return;
        const std::uint32_t warehouse = warehouseOf(row.Text(1));
        if (warehouse == counted.Size()) return;
        // An item's rows mostly come one after another: its code is looked up once for them.
        const std::string_view code = row.Text(0);
        if (!looked || code != lastCodeText) {
            lastCodeText.assign(code);
            lastPlace = sums.Find(code);
            looked = true;
        }
        if (lastPlace == sums.Size()) return;
        if (rank[warehouse] < lastWarehouse[lastPlace]) sums.Disordered(lastPlace);
        lastWarehouse[lastPlace] = rank[warehouse];
        sure = sums.Add(lastPlace, row, 2);
    });
    if (!sure) return std::nullopt;
    return sums.Rows(true, false);
}

BalancedLineSums BalancedLinesAsStored(suite::Connection& conn) {
    std::vector<long long> open;
    conn.ReadRows("select id from qv_MaterialAppVouch where coalesce(ccloser, '') = '' order by id", {}, nullptr,
                  [&](const suite::SqlRow& row) { open.push_back(row.Int(0)); });
    ItemSums demand(2), occupied(1);
    // Made at the items' count at once: grown step by step, the reader's heap keeps every size it
    // grew through.
    const std::size_t count = ItemCount(conn);
    demand.Reserve(count);
    occupied.Reserve(count);
    bool demandSure = true, occupiedSure = true;
    conn.ReadRowsInEngine(BalancedLinesRead(conn), {}, [&](const suite::SqlRow& row) {
        if (row.Kind(1) == Kind::Null) return;
        if (occupiedSure) occupiedSure = occupied.Add(occupied.Place(row.Text(1)), row, 4);
        if (demandSure && std::binary_search(open.begin(), open.end(), row.Int(0)))
            demandSure = demand.Add(demand.Place(row.Text(1)), row, 2);
    });
    // The grouping sorts the lines: which come first within an item is the engine's choice, and
    // which of its spellings it gives.
    BalancedLineSums sums;
    if (demandSure) sums.demand = demand.Rows(false, true);
    if (occupiedSure) sums.occupied = occupied.Rows(false, true);
    if (sums.occupied)
        for (ItemRowsAside::Row& row : *sums.occupied)
            if (std::holds_alternative<std::monostate>(row[1])) row[1] = 0LL;
    return sums;
}

}  // namespace db
