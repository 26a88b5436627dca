/*
 * Resolves typed text to an item: first as a code, then as a name through an ItemIndex, whose
 * matches ListItems sums up as a count, a sole code and a listing.
 */
#include "suite/db/typed_item.h"

namespace suite {
namespace {

constexpr size_t kListed = 5;  // the items a refusal names; the rest are counted

}  // namespace

ItemsFound ListItems(const std::vector<const IndexedItem*>& items) {
    ItemsFound found;
    found.count = static_cast<long long>(items.size());
    if (items.size() == 1) found.code = items.front()->code;
    for (size_t i = 0; i < items.size() && i < kListed; ++i) {
        const IndexedItem& item = *items[i];
        found.listed += (i ? ", " : "") + item.code + (item.model.empty() ? "" : " " + item.model);
        found.modelsDiffer = found.modelsDiffer || item.model != items.front()->model;
    }
    if (items.size() > kListed) found.listed += " 等";
    return found;
}

NamedItem ItemNamedBy(Connection& conn, const std::string& text) {
    if (text.empty()) return {};
    // The code goes first, so text that is one item's code and another's name gives the item with
    // that code.
    if (auto code = conn.Scalar("select cinvcode from inventory where cinvcode = ?", {text})) return {code->Text(), {}};
    ItemIndex named;
    named.ReadNamed(conn, text);
    const ItemsFound found = ListItems(named.Where({{"cinvname", text}}));
    // A count of 0 leaves both members empty: an empty refusal alone does not mean an item was
    // found.
    if (found.count <= 1) return {found.code, {}};
    return {{}, "存货名称[" + text + "]有" + std::to_string(found.count) + "个存货: " + found.listed +
                    "; 请填写存货编码, 或参照选择!"};
}

}  // namespace suite
