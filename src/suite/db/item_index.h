// The stored items held for many look-ups: an import asks for every row of its sheet, and a name or
// an expression over the item table has no index to answer by, so the items are read in one pass
// and found here. Typing a name finds its items by the same rule: a name compares with the letter
// case of A-Z aside, as the name column does; every other column compares exactly; an empty text
// matches an empty or missing value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "suite/db/database.h"

namespace suite {

struct IndexedItem {
    std::string code, name, model;
    std::vector<std::string> values;  // the index's further fields, in its order
};

// A field of the item table and the text it must hold.
using ItemCondition = std::pair<std::string, std::string>;

// Texts compared with or without the letter case of A-Z, hashed alike.
struct TextHash {
    bool fold = false;
    size_t operator()(std::string_view text) const;
};
struct TextEqual {
    bool fold = false;
    bool operator()(std::string_view a, std::string_view b) const;
};

class ItemIndex {
public:
    // Every stored item with its code, name, model and `fields` (inventory columns, our own names),
    // in code order.
    void Read(Connection& conn, const std::vector<std::string>& fields = {});
    // Only the items the name names (a typed name).
    void ReadNamed(Connection& conn, const std::string& name);

    // The items whose fields hold these texts, in code order; every field must be one the index
    // read (name and model always are).
    std::vector<const IndexedItem*> Where(const std::vector<ItemCondition>& conditions) const;
    // Whether the item's field holds the text, as Where compares it.
    bool Holds(const IndexedItem& item, const std::string& field, const std::string& text) const;
    // The item of this code (letter case aside), or null.
    const IndexedItem* ByCode(const std::string& code) const;
    const std::vector<IndexedItem>& Items() const { return items_; }

private:
    // The items holding one text of a field: the first in code order, and how many.
    struct Run {
        uint32_t first = 0, count = 0;
    };
    using Lookup = std::unordered_map<std::string_view, Run, TextHash, TextEqual>;
    // A field's look-up, made when first asked for (a sheet keyed by name never needs the models'):
    // its runs, and for every item the next one holding the same text.
    struct FieldLookup {
        bool made = false;
        Lookup runs;
        std::vector<uint32_t> next;
    };

    void Load(Connection& conn, const std::string& where, const Params& params, const std::vector<std::string>& fields);
    int FieldAt(const std::string& field) const;
    static const std::string& Value(const IndexedItem& item, int field);
    static bool Folded(int field);
    const FieldLookup& LookupOf(int field) const;

    std::vector<std::string> fields_;  // name, model, then the further fields
    std::vector<IndexedItem> items_;
    mutable std::vector<FieldLookup> lookups_;
    mutable std::unordered_map<std::string_view, uint32_t, TextHash, TextEqual> byCode_;
};

}  // namespace suite
