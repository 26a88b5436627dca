#include "suite/db/item_index.h"

#include <algorithm>
#include <stdexcept>

#include "suite/base/text.h"

namespace suite {
namespace {

constexpr int kName = 0, kModel = 1;

// A field reaches the statement as a name of our own settings: letters, digits and "_" only.
const std::string& ColumnName(const std::string& field) {
    const bool plain = !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) throw std::invalid_argument("not a column of the item table: " + field);
    return field;
}

}  // namespace

void ItemIndex::Read(Connection& conn, const std::vector<std::string>& fields) {
    Load(conn, "", {}, fields);
    Build();
}

void ItemIndex::ReadNamed(Connection& conn, const std::string& name) {
    // The engine's equality of the name column is at least as wide as ours (a server's also folds
    // letters beyond A-Z): its rows are narrowed to ours.
    Load(conn, " where cinvname = ?", {name}, {});
    std::erase_if(items_, [&](const IndexedItem& item) { return !SameText(item.name, name); });
    Build();
}

void ItemIndex::Load(Connection& conn, const std::string& where, const Params& params,
                     const std::vector<std::string>& fields) {
    fields_ = {"cinvname", "cinvstd"};
    std::string columns;
    for (const std::string& field : fields) {
        if (FieldAt(field) >= 0) continue;
        fields_.push_back(field);
        columns += ", " + ColumnName(field);
    }
    items_.clear();
    conn.ReadRows("select cinvcode, coalesce(cinvname,''), coalesce(cinvstd,'')" + columns + " from inventory" + where +
                      " order by cinvcode",
                  params, {}, [&](const SqlRow& row) {
                      IndexedItem item{std::string(row.Text(0)), std::string(row.Text(1)), std::string(row.Text(2)), {}};
                      item.values = {item.name, item.model};
                      for (int c = 3; c < row.Size(); ++c) item.values.emplace_back(row.Text(c));
                      items_.push_back(std::move(item));
                  });
}

void ItemIndex::Build() {
    byValue_.assign(fields_.size(), {});
    byCode_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        byCode_.emplace(Lower(items_[i].code), i);
        for (size_t f = 0; f < fields_.size(); ++f)
            byValue_[f][Key(static_cast<int>(f), items_[i].values[f])].push_back(i);
    }
}

std::vector<const IndexedItem*> ItemIndex::Where(const std::vector<ItemCondition>& conditions) const {
    // The fewest items one condition leaves, then the others checked on them.
    std::vector<std::pair<int, std::string>> keys;
    const std::vector<size_t>* fewest = nullptr;
    static const std::vector<size_t> kNone;
    for (const auto& [field, text] : conditions) {
        const int f = FieldAt(field);
        if (f < 0) throw std::logic_error("the item index holds no field " + field);
        keys.emplace_back(f, Key(f, text));
        auto found = byValue_[static_cast<size_t>(f)].find(keys.back().second);
        const std::vector<size_t>& items = found == byValue_[static_cast<size_t>(f)].end() ? kNone : found->second;
        if (!fewest || items.size() < fewest->size()) fewest = &items;
    }
    std::vector<const IndexedItem*> out;
    if (!fewest) return out;
    for (size_t i : *fewest) {
        const IndexedItem& item = items_[i];
        if (std::all_of(keys.begin(), keys.end(), [&](const auto& k) { return Key(k.first, item.values[static_cast<size_t>(k.first)]) == k.second; }))
            out.push_back(&item);
    }
    return out;
}

bool ItemIndex::Holds(const IndexedItem& item, const std::string& field, const std::string& text) const {
    const int f = FieldAt(field);
    if (f < 0) throw std::logic_error("the item index holds no field " + field);
    return Key(f, item.values[static_cast<size_t>(f)]) == Key(f, text);
}

const IndexedItem* ItemIndex::ByCode(const std::string& code) const {
    auto found = byCode_.find(Lower(code));
    return found == byCode_.end() ? nullptr : &items_[found->second];
}

int ItemIndex::FieldAt(const std::string& field) const {
    for (size_t f = 0; f < fields_.size(); ++f)
        if (SameText(fields_[f], field)) return static_cast<int>(f);
    return -1;
}

std::string ItemIndex::Key(int field, const std::string& text) const { return field == kName ? Lower(text) : text; }

}  // namespace suite
