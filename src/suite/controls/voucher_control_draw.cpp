// The voucher drawn as text for the console.
#include <sstream>

#include "suite/base/display_text.h"
#include "suite/base/text_encoding.h"
#include "suite/base/text_table.h"
#include "suite/controls/voucher_control.h"
#include "suite/controls/voucher_control_impl.h"

namespace suite {

// Turns stored voucher texts into display texts and lays the voucher out for the console. Shown
// picks the form of a value: an answer from the ShownAs event wins, then the item's decimals, then
// date display. The two accessors apply it to single header and body values. Draw applies it to
// the visible header items, one per line, and then to a table of the lines.
std::string VoucherControl::Impl::Shown(int section, const std::string& key, const std::string& text) const {
    if (self.events.ShownAs && !text.empty())
        if (std::string shown = self.events.ShownAs(section, key, text); !shown.empty()) return shown;
    int digits = self.Decimals(section, key);
    // Negative digits mean the item has no decimals to apply, so the text goes to the date display
    // instead.
    if (digits < 0) return DisplayDateText(text);
    auto number = Decimal::Parse(text);
    return number ? number->Fixed(digits) : text;
}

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
        // Without a head row the captions are still drawn, with empty values.
        std::string value = head ? Impl::Value(head, item.key) : std::string();
        // Stored texts are drawn escaped, as the lines are by the table.
        out << item.caption << ": " << EscapedText(impl_->Shown(0, item.key, value)) << "\n";
    }

    std::vector<ShownItem> columns;
    for (const ShownItem& item : impl_->Items(1))
        if (!item.item || item.item->visible) columns.push_back(item);
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> captions{"行号"};
    for (const ShownItem& c : columns) captions.push_back(c.caption);
    table.push_back(captions);
    // Lines() leaves out rows marked "D", so the numbers run from 1 without gaps.
    int number = 0;
    for (const pugi::xml_node& row : impl_->Lines()) {
        std::vector<std::string> cells{std::to_string(++number)};
        for (const ShownItem& c : columns) cells.push_back(impl_->Shown(1, c.key, Impl::Value(row, c.key)));
        table.push_back(std::move(cells));
    }
    out << DrawTextTable(table);
    return out.str();
}

}  // namespace suite
