// The voucher drawn as text for the console.
#include <sstream>

#include "suite/base/display_text.h"
#include "suite/base/text_table.h"
#include "suite/controls/voucher_control.h"
#include "suite/controls/voucher_control_impl.h"

namespace suite {

std::string VoucherControl::Impl::Shown(int section, const std::string& key, const std::string& text) const {
    int digits = self.Decimals(section, key);
    if (digits < 0) return DisplayDateText(text);
    auto number = Decimal::Parse(text);
    return number ? number->Fixed(digits) : text;
}

namespace {

std::string Pad(const std::string& text, size_t width) {
    size_t shown = DisplayWidth(text);
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

}  // namespace

std::string VoucherControl::ShownHeaderText(const std::string& key) const {
    return impl_->Shown(0, key, headerText(key));
}

std::string VoucherControl::ShownBodyText(int line, const std::string& key) const {
    return impl_->Shown(1, key, bodyText(line, key));
}

std::string VoucherControl::Draw() const {
    std::ostringstream out;
    pugi::xml_node head = impl_->HeadRow();
    for (const ShownItem& item : impl_->Items(0)) {
        if (item.item && !item.item->visible) continue;
        std::string value = head ? Impl::Value(head, item.key) : std::string();
        out << item.caption << ": " << impl_->Shown(0, item.key, value) << "\n";
    }

    std::vector<ShownItem> columns;
    for (const ShownItem& item : impl_->Items(1))
        if (!item.item || item.item->visible) columns.push_back(item);
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> captions{"行号"};
    for (const ShownItem& c : columns) captions.push_back(c.caption);
    table.push_back(captions);
    int number = 0;
    for (const pugi::xml_node& row : impl_->Lines()) {
        std::vector<std::string> cells{std::to_string(++number)};
        for (const ShownItem& c : columns) cells.push_back(impl_->Shown(1, c.key, Impl::Value(row, c.key)));
        table.push_back(std::move(cells));
    }
    std::vector<size_t> widths(captions.size(), 0);
    for (const auto& cells : table)
        for (size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
    for (const auto& cells : table) {
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) line += (i ? "  " : "") + Pad(cells[i], widths[i]);
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
    return out.str();
}

}  // namespace suite
