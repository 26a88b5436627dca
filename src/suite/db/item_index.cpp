/*
 * Reads items from the inventory table into memory and answers look-ups by field text or by code
 * without further statements. Load fills the items in code order and empties the look-up tables;
 * LookupOf and ByCode build theirs on first use. Those tables key on views of the strings inside
 * items_, so items_ must stay unchanged once one is built. Where and Holds compare through the
 * same TextEqual rule, which folds case for the name alone.
 */
#include "suite/db/item_index.h"

#include <algorithm>
#include <stdexcept>

#include "suite/base/text.h"

namespace suite {
namespace {

// Positions in fields_. Further fields start at position 2, which is why Value subtracts 2 to
// index an item's values.
constexpr int kName = 0, kModel = 1;

// A field reaches the statement as a name of our own settings: letters, digits and "_" only.
const std::string& ColumnName(const std::string& field) {
    const bool plain = !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    // The name is joined into the SELECT's text and cannot be bound as a parameter, so anything
    // else is refused before the statement is built.
    if (!plain) throw std::invalid_argument("not a column of the item table: " + field);
    return field;
}

char FoldedByte(char c, bool fold) { return fold && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Folds before mixing, so that texts TextEqual holds equal hash alike: with fold set, "AB1" and
// "ab1" give one hash. A change to the folding on one side needs the same change on the other.
size_t TextHash::operator()(std::string_view text) const {
    size_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(FoldedByte(c, fold))) * 1099511628211ull;
    return hash;
}

bool TextEqual::operator()(std::string_view a, std::string_view b) const {
    return fold ? SameText(a, b) : a == b;
}

void ItemIndex::Read(Connection& conn, const std::vector<std::string>& fields) { Load(conn, "", {}, fields); }

void ItemIndex::ReadNamed(Connection& conn, const std::string& name) {
    // The engine's equality of the name column is at least as wide as ours (a server's also folds
    // letters beyond A-Z): its rows are narrowed to ours.
    Load(conn, " where cinvname = ?", {name}, {});
    // Erasing shifts the items, which is harmless at this point because Load has just emptied the
    // look-ups and none is built yet.
    std::erase_if(items_, [&](const IndexedItem& item) { return !SameText(item.name, name); });
}

void ItemIndex::Load(Connection& conn, const std::string& where, const Params& params,
                     const std::vector<std::string>& fields) {
    fields_ = {"cinvname", "cinvstd"};
    std::string columns;
    for (const std::string& field : fields) {
        // Skips name, model and repeated fields, so that fields_ and the selected columns stay in
        // step: the first further field is position 2, result column 3 and values[0].
        if (FieldAt(field) >= 0) continue;
        fields_.push_back(field);
        columns += ", " + ColumnName(field);
    }
    items_.clear();
    lookups_.assign(fields_.size(), {});
    byCode_ = decltype(byCode_)(0, TextHash{true}, TextEqual{true});
    conn.ReadRowsInEngine("select cinvcode, coalesce(cinvname,''), coalesce(cinvstd,'')" + columns + " from inventory" +
                              where + " order by cinvcode",
                          params, [&](const SqlRow& row) {
                              IndexedItem& item = items_.emplace_back(IndexedItem{
                                  std::string(row.Text(0)), std::string(row.Text(1)), std::string(row.Text(2)), {}});
                              for (int c = 3; c < row.Size(); ++c) item.values.emplace_back(row.Text(c));
                          });
}

// Builds the field's table on the first call and changes mutable state in a const method, so
// threads sharing an index must not make that call at once.
const ItemIndex::FieldLookup& ItemIndex::LookupOf(int field) const {
    FieldLookup& lookup = lookups_[static_cast<size_t>(field)];
    if (lookup.made) return lookup;
    lookup.runs = Lookup(items_.size(), TextHash{Folded(field)}, TextEqual{Folded(field)});
    lookup.next.assign(items_.size(), 0);
    // From the last item to the first, so that each run starts at its first item in code order.
    for (size_t i = items_.size(); i-- > 0;) {
        // With items 0, 2 and 5 holding one text, 5 opens the run, 2 links to 5 and becomes first,
        // then 0 links to 2. The run ends as first 0, count 3.
        auto [run, added] = lookup.runs.try_emplace(Value(items_[i], field), Run{static_cast<uint32_t>(i), 0});
        if (!added) lookup.next[i] = run->second.first, run->second.first = static_cast<uint32_t>(i);
        ++run->second.count;
    }
    lookup.made = true;
    return lookup;
}

// Without conditions no run is chosen and the result is empty, not every item.
std::vector<const IndexedItem*> ItemIndex::Where(const std::vector<ItemCondition>& conditions) const {
    // The shortest run one condition gives, then the others checked on its items.
    std::vector<int> fields;
    const FieldLookup* shortest = nullptr;
    Run run;
    for (const auto& [field, text] : conditions) {
        const int f = FieldAt(field);
        if (f < 0) throw std::logic_error("the item index holds no field " + field);
        fields.push_back(f);
        const FieldLookup& lookup = LookupOf(f);
        auto found = lookup.runs.find(text);
        const Run here = found == lookup.runs.end() ? Run{} : found->second;
        // A text no item holds gives a count of 0, which becomes the shortest run and makes the
        // result empty. Later conditions are still checked for unknown fields.
        if (!shortest || here.count < run.count) shortest = &lookup, run = here;
    }
    std::vector<const IndexedItem*> out;
    uint32_t i = run.first;
    // The count ends the walk, not the link: the last item's next is 0, which is also a valid item
    // index.
    for (uint32_t n = 0; n < run.count; ++n, i = shortest->next[i]) {
        const IndexedItem& item = items_[i];
        bool holds = true;
        for (size_t c = 0; c < conditions.size() && holds; ++c)
            holds = TextEqual{Folded(fields[c])}(Value(item, fields[c]), conditions[c].second);
        if (holds) out.push_back(&item);
    }
    return out;
}

bool ItemIndex::Holds(const IndexedItem& item, const std::string& field, const std::string& text) const {
    const int f = FieldAt(field);
    if (f < 0) throw std::logic_error("the item index holds no field " + field);
    return TextEqual{Folded(f)}(Value(item, f), text);
}

// Fills the code table on first use. Where codes differ only in letter case, emplace keeps the
// first in the order read.
const IndexedItem* ItemIndex::ByCode(const std::string& code) const {
    if (byCode_.empty())
        for (size_t i = 0; i < items_.size(); ++i) byCode_.emplace(items_[i].code, static_cast<uint32_t>(i));
    auto found = byCode_.find(code);
    return found == byCode_.end() ? nullptr : &items_[found->second];
}

// Field names match with letter case aside; -1 means the index did not load the field, which Where
// and Holds turn into a logic_error.
int ItemIndex::FieldAt(const std::string& field) const {
    for (size_t f = 0; f < fields_.size(); ++f)
        if (SameText(fields_[f], field)) return static_cast<int>(f);
    return -1;
}

const std::string& ItemIndex::Value(const IndexedItem& item, int field) {
    return field == kName ? item.name : field == kModel ? item.model : item.values[static_cast<size_t>(field - 2)];
}

bool ItemIndex::Folded(int field) { return field == kName; }

}  // namespace suite
