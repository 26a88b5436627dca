// Items as a person names them (item_names.h), and why an item cannot be typed into now.
#include <string>

#include "suite/base/text.h"
#include "suite/controls/voucher_control_impl.h"

namespace suite {

// Resolves the names a person uses for items and explains why an item cannot be typed into.
// ItemNames supplies the key, caption and visibility that NamedKey and CaptionOf work from. The
// refusal methods return an empty text when nothing forbids typing, and otherwise a reason, which
// TypingRefused wraps in a full message with the item's caption.
std::vector<VoucherControl::ItemName> VoucherControl::ItemNames(int section) const {
    std::vector<ItemName> names;
    for (const ShownItem& s : impl_->Items(section)) names.push_back({s.key, s.caption, !s.item || s.item->visible});
    return names;
}

std::string VoucherControl::NamedKey(int section, const std::string& name) const {
    // A known key is taken first, so it wins over another item whose caption reads the same.
    if (impl_->IsKnown(section, name)) return impl_->KnownKey(section, name);
    return NamedItemKey(ItemNames(section), name, section == 0 ? "表头" : "表体");
}

std::string VoucherControl::HeaderRefusal(const std::string& key) const {
    // Tested before KnownKey, so in state 0 even an unknown key gets this answer instead of an
    // error.
    if (state_ == 0) return "单据处于浏览状态, 先增加或修改";
    const std::string spelled = impl_->KnownKey(0, key);
    if (HeaderItemEnabled(spelled)) return {};
    auto found = impl_->descriptors.find({0, Lower(spelled)});
    const bool told = found != impl_->descriptors.end() && !found->second.Why.empty();
    return told ? found->second.Why : "该项目不可输入";
}

std::string VoucherControl::CellRefusal(int line, const std::string& key) const {
    if (state_ == 0) return "单据处于浏览状态, 先增加或修改";
    const std::string spelled = impl_->KnownKey(1, key);
    auto found = impl_->descriptors.find({1, Lower(spelled)});
    const TemplateItem* item = impl_->FindTemplateItem(1, spelled);
    // A descriptor overrides the template; with neither, as for a column outside the template, the
    // cell counts as editable.
    const bool editable = found != impl_->descriptors.end() ? found->second.Editable : !item || item->editable;
    if (!editable)
        return found != impl_->descriptors.end() && !found->second.Why.empty() ? found->second.Why : "该栏目不可输入";
    // Locks belong to existing rows, and Line() throws outside 1..count, so a line not there yet
    // is not refused.
    if (line < 1 || line > BodyRowCount()) return {};
    auto lock = impl_->locks.find({impl_->Line(line).internal_object(), Lower(spelled)});
    if (lock == impl_->locks.end()) return {};
    // An entry in the map locks the cell even when its reason is empty, hence the general text.
    return lock->second.empty() ? "本行的该单元已锁定" : lock->second;
}

std::string VoucherControl::CaptionOf(int section, const std::string& key) const {
    for (const ItemName& item : ItemNames(section))
        if (Lower(item.key) == Lower(key) && !item.caption.empty()) return item.caption;
    // Falls back to the key as given when no item matches or its caption is empty.
    return key;
}

std::string VoucherControl::TypingRefused(int section, int line, const std::string& key, const std::string& why) const {
    if (section == 0) return "表头项目不可编辑: " + CaptionOf(0, key) + " (" + why + ")";
    return "表体单元不可编辑: " + std::to_string(line) + " " + CaptionOf(1, key) + " (" + why + ")";
}

}  // namespace suite
