/*
 * Finds the list order of the balance rows while they are read, keeping places instead of moving
 * rows. Add takes a row's sort keys and the kinds of its untyped columns; when a greater item code
 * arrives, CloseItem sorts the finished item, appends its places to order_ and types what columns
 * it can. Once ordered_ turns false later rows are ignored, so Ordered must be asked before the
 * places are used. Order closes the last item.
 */
#include "balance/engine_row_order.h"

#include <algorithm>

namespace balance {
namespace {

using Kind = suite::FieldValue::Kind;

// The engine's classes of values in ascending order: NULL, numbers, texts.
int ClassOf(Kind kind) {
    // Take lets no other kinds through than these and Text, so in a comparison the default stands
    // for texts.
    switch (kind) {
        case Kind::Null: return 0;
        case Kind::Integer:
        case Kind::Real: return 1;
        default: return 2;
    }
}

template <class T>
int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A whole number against a fraction, exactly.
int CompareWholeReal(long long whole, double real) {
    // The bounds are -2^63 and 2^63; beyond them the cast below would be undefined. Comparing as
    // whole numbers also avoids rounding a large one to a double. 3 against 3.5 ties at 3, and the
    // rest of 0.5 gives -1; -3 against -3.5 gives 1.
    if (real < -9223372036854775808.0) return 1;
    if (real >= 9223372036854775808.0) return -1;
    const auto truncated = static_cast<long long>(real);
    if (int c = Sign(whole, truncated)) return c;
    const double rest = real - static_cast<double>(truncated);
    return rest > 0 ? -1 : (rest < 0 ? 1 : 0);
}

}  // namespace

EngineRowOrder::EngineRowOrder(const std::vector<suite::FieldInfo>& fields) : columns_(fields), fields_(fields) {
    ordered_ = columns_.Found();
    for (size_t c = 0; c < fields.size(); ++c)
        if (fields[c].type == suite::adEmpty) untyped_.push_back(static_cast<int>(c));
}

bool EngineRowOrder::Take(const suite::SqlRow& row, int column, bool folded, Value& value) {
    value.kind = row.Kind(column);
    switch (value.kind) {
        case Kind::Null: return true;
        case Kind::Integer: value.whole = row.Int(column); return true;
        case Kind::Real: value.real = row.Real(column); return true;
        case Kind::Text: break;
        default: return false;
    }
    const std::string_view text = row.Text(column);
    if (text.find('\0') != std::string_view::npos) return false;
    value.text.assign(text);
    if (folded)
        for (char& c : value.text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return true;
}

void EngineRowOrder::Add(const suite::SqlRow& row) {
    if (!ordered_) return;
    // The item's code is compared in lower case; a code of another kind than text is left out.
    Value item;
    Key key;
    // The chain stops at the first value refused, and the half-filled key is then dropped.
    ordered_ = Take(row, columns_.code, true, item) && (item.kind == Kind::Null || item.kind == Kind::Text) &&
               Take(row, columns_.date, false, key.date) && Take(row, columns_.plan, true, key.plan) &&
               Take(row, columns_.line, false, key.line);
    if (!ordered_) return;
    if (open_) {
        const int c = Compare(item, item_);
        if (c < 0) {
            ordered_ = false;
            return;
        }
        // Codes differing only in ASCII case fold alike, so their rows stay in one item.
        if (c > 0) CloseItem();
    }
    if (!open_) {
        open_ = true;
        item_ = std::move(item);
    }
    key.place = rows_++;
    // Only a column no earlier item typed can take its type from this row.
    key.kinds = kinds_.size();
    // With two untyped columns the item's third row starts at 4, which CloseItem reads back as
    // key.kinds + u.
    for (int c : untyped_) kinds_.push_back(static_cast<std::uint8_t>(row.Kind(c)));
    keys_.push_back(std::move(key));
}

void EngineRowOrder::CloseItem() {
    for (size_t at : PlacesInOrder(keys_, Before)) {
        const Key& key = keys_[at];
        order_.push_back(key.place);
        for (size_t u = 0; u < untyped_.size(); ++u) {
            suite::FieldInfo& field = fields_[static_cast<size_t>(untyped_[u])];
            // While the type stays adEmpty, the next row in list order is tried.
            if (field.type == suite::adEmpty)
                field.type = suite::TypeOfFirstValue(static_cast<Kind>(kinds_[key.kinds + u]));
        }
    }
    // Emptied before untyped_ shrinks, since the offsets into kinds_ count on its length.
    keys_.clear();
    kinds_.clear();
    // The columns typed now are left out of the next items' rows.
    untyped_.erase(std::remove_if(untyped_.begin(), untyped_.end(),
                                  [&](int c) { return fields_[static_cast<size_t>(c)].type != suite::adEmpty; }),
                   untyped_.end());
    open_ = false;
}

int EngineRowOrder::Compare(const Value& a, const Value& b) {
    if (int c = Sign(ClassOf(a.kind), ClassOf(b.kind))) return c;
    switch (ClassOf(a.kind)) {
        case 0: return 0;
        case 1:
            if (a.kind == Kind::Integer && b.kind == Kind::Integer) return Sign(a.whole, b.whole);
            if (a.kind == Kind::Real && b.kind == Kind::Real) return Sign(a.real, b.real);
            // The helper takes the whole number first, so swapped arguments need the sign turned.
            return a.kind == Kind::Integer ? CompareWholeReal(a.whole, b.real) : -CompareWholeReal(b.whole, a.real);
        default: return Sign(a.text.compare(b.text), 0);
    }
}

bool EngineRowOrder::Before(const Key& a, const Key& b) {
    if (int c = Compare(a.date, b.date)) return c < 0;
    if (int c = Compare(a.plan, b.plan)) return c < 0;
    return Compare(a.line, b.line) < 0;
}

std::vector<size_t> EngineRowOrder::Order() {
    if (open_) CloseItem();
    // Hands order_ over, so the places can be fetched only once.
    return std::move(order_);
}

}  // namespace balance
