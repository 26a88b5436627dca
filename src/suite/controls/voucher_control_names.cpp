// Items as a person names them: by key or by caption, the nearest names when neither fits, and
// why an item cannot be typed into now.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "suite/base/error.h"
#include "suite/base/text_encoding.h"
#include "suite/controls/voucher_control_impl.h"

namespace suite {
namespace {

// A text that is no UTF-8 counts byte by byte.
std::u32string CodePoints(const std::string& text) {
    if (std::optional<std::u32string> points = CodePointsOf(text)) return *points;
    return std::u32string(text.begin(), text.end());
}

size_t EditDistance(const std::u32string& a, const std::u32string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// How far a typed name is from an item: a caption or key that holds it is nearest, then the fewest
// characters to change.
size_t Distance(const std::string& typed, const VoucherControl::ItemName& item) {
    const std::string lower = Lower(typed), key = Lower(item.key);
    if (item.caption.find(typed) != std::string::npos || key.find(lower) != std::string::npos) return 0;
    const std::u32string name = CodePoints(lower);
    return std::min(EditDistance(name, CodePoints(key)), EditDistance(name, CodePoints(item.caption)));
}

}  // namespace

std::vector<VoucherControl::ItemName> VoucherControl::ItemNames(int section) const {
    std::vector<ItemName> names;
    for (const ShownItem& s : impl_->Items(section)) names.push_back({s.key, s.caption, !s.item || s.item->visible});
    return names;
}

std::string VoucherControl::NamedKey(int section, const std::string& name) const {
    if (impl_->IsKnown(section, name)) return impl_->KnownKey(section, name);
    std::vector<ItemName> items = ItemNames(section);
    for (const ItemName& item : items)
        if (item.caption == name) return item.key;
    std::stable_sort(items.begin(), items.end(), [&](const ItemName& a, const ItemName& b) {
        return Distance(name, a) < Distance(name, b);
    });
    std::string nearest;
    for (size_t i = 0; i < items.size() && i < 4; ++i)
        nearest += (i ? ", " : "") + items[i].caption + " " + items[i].key;
    throw Error(3265, std::string(section == 0 ? "表头" : "表体") + "没有项目“" + name + "”" +
                          (nearest.empty() ? std::string() : "; 相近的项目: " + nearest) +
                          "。项目写键或标题, keys 列出全部");
}

std::string VoucherControl::HeaderRefusal(const std::string& key) const {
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
    const bool editable = found != impl_->descriptors.end() ? found->second.Editable : !item || item->editable;
    if (!editable)
        return found != impl_->descriptors.end() && !found->second.Why.empty() ? found->second.Why : "该栏目不可输入";
    if (line < 1 || line > BodyRowCount()) return {};
    auto lock = impl_->locks.find({impl_->Line(line).internal_object(), Lower(spelled)});
    if (lock == impl_->locks.end()) return {};
    return lock->second.empty() ? "本行的该单元已锁定" : lock->second;
}

}  // namespace suite
