/*
 * Adds up a balance list, row by row in list order, into one subtotal row for each run of rows
 * whose item codes fold alike. Add opens an item, gathers each column by its role and calls Close
 * when the next item appears; Finish closes the last one. The flag exact_ is shared by all steps:
 * once a value cannot be handled exactly it turns false for good, and Add and Finish then do
 * nothing. FormSubtotals cuts the list at item borders, gives each run its own ItemSubtotals and
 * joins the results in list order.
 */
#include "balance/item_subtotals.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <future>
#include <optional>

#include "balance/balance_support.h"
#include "balance/subtotal_roles.h"
#include "suite/base/decimal.h"
#include "suite/base/text.h"
#include "suite/base/text_encoding.h"

namespace balance {
namespace {

using Role = SubtotalRole;

// A number the sums keep exactly: plain digits with at most Decimal's decimals, small enough that
// the sums of a list cannot overflow.
std::optional<suite::Decimal> ExactNumber(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    // "-12.50" counts 2 whole and 2 fraction digits and passes; "", "-", "+3" and "1e5" do not.
    // Leading zeros count towards the 17 whole digits.
    size_t whole = 0, fraction = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++whole;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++fraction;
    if (at != text.size() || whole + fraction == 0 || whole > 17 || fraction > suite::Decimal::kScale)
        return std::nullopt;
    return suite::Decimal::Parse(text);
}

}  // namespace

// Only the shape is tested, not the calendar: "2024-13-45" passes, while a date followed by a time
// fails on its length.
bool IsIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool FoldAsServer(std::string_view text, std::string& folded) {
    // ASCII text is folded in this one pass. The first byte from 0x80 up ends it, and the whole
    // text is then folded again by code points.
    folded.clear();
    bool ascii = true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (ascii) return true;
    // The server lowers each character by the character table of its text (towlower).
    static const locale_t table = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const std::optional<std::u32string> points = suite::CodePointsOf(text);
    // On failure `folded` may hold just the ASCII start of the text, so a caller must not use it
    // after false.
    if (!table || !points) return false;
    folded.clear();
    for (char32_t cp : *points)
        suite::AppendUtf8(static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), table)), folded);
    return true;
}

// What one list column gathers for the open item. The role is set once by the constructor; the
// other fields belong to the current item and mean something only while `any` is true.
struct ItemSubtotals::Column {
    Role role = Role::None;
    bool any = false;        // a value taken since the item began
    std::string text;        // the value kept
    std::string folded;      // MaxCode: the kept value in lower case
    suite::Decimal number;   // Sum: the sum; MaxNumber: the kept value
};

ItemSubtotals::ItemSubtotals(const std::vector<std::string>& keys) {
    columns_.resize(keys.size());
    for (size_t c = 0; c < keys.size(); ++c) {
        columns_[c].role = SubtotalRoleOf(keys[c]);
        if (columns_[c].role == Role::Code) codeColumn_ = static_cast<int>(c);
    }
    // Without a code column no items can be told apart, so the object is inexact from the start
    // and takes no rows.
    if (codeColumn_ < 0) exact_ = false;
}

ItemSubtotals::~ItemSubtotals() = default;

// Reads nothing but the code column's place, so FormSubtotals can ask an object that has taken no
// rows. An empty code is an item of its own, apart from a missing one.
bool ItemSubtotals::ItemOf(const suite::FlexGrid::Cells& row, std::string& item) const {
    if (codeColumn_ < 0) return false;
    const suite::CellText code = row[static_cast<size_t>(codeColumn_)];
    // A row without a code is kept apart as "\x01", which no folded code is.
    if (code.IsNull()) {
        item = "\x01";
        return true;
    }
    return FoldAsServer(code.View(), item);
}

void ItemSubtotals::Add(const suite::FlexGrid::Cells& row) {
    if (!exact_) return;
    std::string item;
    if (!ItemOf(row, item)) {
        exact_ = false;
        return;
    }
    // Close must run before this row is counted or added, because it places the subtotal by the
    // rows taken so far.
    if (open_ && item != item_) Close();
    if (!open_) {
        open_ = true;
        item_ = item;
        // `text` and `folded` may keep the last item's values: with `any` false the first value of
        // the new item replaces them.
        for (Column& column : columns_) {
            column.any = false;
            column.number = suite::Decimal();
        }
    }
    std::string folded;
    for (size_t c = 0; c < columns_.size() && c < row.size(); ++c) {
        Column& column = columns_[c];
        if (column.role == Role::None || column.role == Role::Zero) continue;
        // Nulls take no part in sums or maxima, and a column with nothing but nulls in an item
        // leaves `any` false.
        if (row[c].IsNull()) continue;
        const std::string_view value = row[c].View();
        // Each keeps the later of two values that compare equal, as the server's maxima do.
        switch (column.role) {
            // The first row's spelling stands for the item: "Ab1" followed by "AB1" gives a
            // subtotal under "Ab1".
            case Role::Code:
                if (!column.any) column.text = value;
                break;
            case Role::Earliest:
                // Comparing dates as text is right only in this form. The rest of the row is still
                // worked through, but later rows are refused.
                if (!IsIsoDate(value)) exact_ = false;
                if (!column.any || value <= std::string_view(column.text)) column.text = value;
                break;
            case Role::Sum: {
                const auto number = ExactNumber(value);
                if (!number) exact_ = false;
                else column.number += *number;
                break;
            }
            // Compared as numbers but kept as written: after "9", "10" wins, though as text it
            // would sort lower.
            case Role::MaxNumber: {
                const auto number = ExactNumber(value);
                if (!number) exact_ = false;
                else if (!column.any || *number >= column.number) column.number = *number, column.text = value;
                break;
            }
            case Role::MaxText:
                // This compares bytes, which for UTF-8 gives the same order as comparing code
                // points.
                if (!column.any || value >= std::string_view(column.text)) column.text = value;
                break;
            case Role::MaxCode:
                if (!FoldAsServer(value, folded)) exact_ = false;
                else if (!column.any || folded >= column.folded) column.text = value, column.folded = folded;
                break;
            default:
                break;
        }
        column.any = true;
    }
    ++taken_;
}

// Turns the gathered columns into a row. A sum without any value becomes null, not 0, while a Zero
// column gets "0" whatever the rows held.
void ItemSubtotals::Close() {
    const suite::RowsFromBlocks made;  // a list's rows, made and freed with it
    std::vector<suite::CompactText> cells(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_[c];
        suite::CompactText& cell = cells[c];
        if (column.role == Role::Zero) cell.Assign("0");
        else if (column.role == Role::None || !column.any) cell.SetNull();
        else if (column.role == Role::Code) cell.Assign(column.text + kSubtotalSuffix);
        else if (column.role == Role::Sum) cell.Assign(column.number.ToString());
        else cell.Assign(column.text);
    }
    // The place is the number of the row after the item: when the first item has 3 rows, its
    // subtotal goes before row 4. Subtotal rows themselves are not counted.
    before.push_back(taken_ + 1);
    rows.push_back(suite::PackedRow::OfCells(cells));
    open_ = false;
}

// When inexact, the open item stays unclosed and `rows` may hold earlier items only, so the caller
// must look at Exact() first.
void ItemSubtotals::Finish() {
    if (open_ && exact_) Close();
}

FormedSubtotals FormSubtotals(const std::vector<std::string>& keys, const std::vector<suite::FlexGrid::Cells>& rows,
                              int parts) {
    // Each run starts at an item's first row: from an even share on, past the rows of the item
    // before it.
    std::vector<size_t> starts{0};
    const ItemSubtotals probe(keys);
    std::string before, at;
    for (int k = 1; k < parts; ++k) {
        // With 10 rows and 3 parts the even shares begin at 3 and 6. If one item fills rows 2 to
        // 7, the first cut moves on to 8, and the next is tried from 9, so that no run is empty.
        size_t start = std::max(starts.back() + 1, rows.size() * static_cast<size_t>(k) / static_cast<size_t>(parts));
        // A code that cannot be folded ends the cutting. Its row still falls into a run, which
        // then reports itself inexact.
        if (start >= rows.size() || !probe.ItemOf(rows[start - 1], before)) break;
        while (start < rows.size() && probe.ItemOf(rows[start], at) && at == before) ++start;
        if (start >= rows.size()) break;
        starts.push_back(start);
    }
    // The end of the list closes the last run. An empty list gives the single run 0 to 0, which
    // forms nothing.
    starts.push_back(rows.size());
    // The lambda holds `keys` and `rows` by reference, which works because every run is finished
    // before this function returns.
    auto form = [&](size_t from, size_t to) {
        ItemSubtotals subtotals(keys);
        for (size_t i = from; i < to; ++i) subtotals.Add(rows[i]);
        subtotals.Finish();
        FormedSubtotals formed{subtotals.Exact(), std::move(subtotals.before), std::move(subtotals.rows)};
        // Each run counts from its own first row. In a run from index 8, a subtotal before its row
        // 3 belongs before list row 11.
        for (int& place : formed.before) place += static_cast<int>(from);
        return formed;
    };
    std::vector<std::future<FormedSubtotals>> later;
    for (size_t run = 1; run + 1 < starts.size(); ++run)
        later.push_back(std::async(std::launch::async, form, starts[run], starts[run + 1]));
    // The first run is formed on the calling thread, so one part starts no thread at all.
    FormedSubtotals all = form(starts[0], starts[1]);
    // Collected in run order, not in order of completion, which keeps `before` ascending.
    for (auto& run : later) {
        FormedSubtotals part = run.get();
        all.exact = all.exact && part.exact;
        all.before.insert(all.before.end(), part.before.begin(), part.before.end());
        all.rows.insert(all.rows.end(), std::make_move_iterator(part.rows.begin()),
                        std::make_move_iterator(part.rows.end()));
    }
    return all;
}

}  // namespace balance
