// The stored items held for many look-ups: an import asks for every row of its sheet, and a name or
// an expression over the item table has no index to answer by, so the items are read in one pass
// and found here. Typing a name finds its items by the same rule: a name compares with the letter
// case of A-Z aside, as the name column does; every other column compares exactly; an empty text
// matches an empty or missing value.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "suite/db/database.h"

namespace suite {

struct IndexedItem {
    std::string code, name, model;
    std::vector<std::string> values;  // the index's fields, in its order (name and model first)
};

// A field of the item table and the text it must hold.
using ItemCondition = std::pair<std::string, std::string>;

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
    void Load(Connection& conn, const std::string& where, const Params& params, const std::vector<std::string>& fields);
    void Build();
    int FieldAt(const std::string& field) const;
    // The text a field's value is compared by.
    std::string Key(int field, const std::string& text) const;

    std::vector<std::string> fields_;
    std::vector<IndexedItem> items_;
    // Per field: the compared text -> the items holding it, in code order.
    std::vector<std::unordered_map<std::string, std::vector<size_t>>> byValue_;
    std::unordered_map<std::string, size_t> byCode_;
};

}  // namespace suite
