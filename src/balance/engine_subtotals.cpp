#include "balance/engine_subtotals.h"

#include "balance/balance_rows.h"
#include "balance/balance_support.h"
#include "balance/subtotal_roles.h"
#include "db/item_rows_aside.h"

namespace balance {
namespace {

using Kind = suite::FieldValue::Kind;

}  // namespace

struct EngineSubtotals::Column {
    SubtotalRole role = SubtotalRole::None;
    bool any = false;        // a value taken since the item began
    Kind kind = Kind::Null;  // of the values taken
    std::string text;        // the value kept, as the engine gives it
    std::string folded;      // MaxCode: the kept value folded
    long long whole = 0;     // Sum, MaxNumber of whole numbers
    double real = 0;         // MaxNumber of fractions
};

EngineSubtotals::EngineSubtotals(const std::vector<std::string>& keys) : columns_(keys.size()) {
    for (size_t c = 0; c < keys.size(); ++c) {
        columns_[c].role = SubtotalRoleOf(keys[c]);
        if (columns_[c].role == SubtotalRole::Code) codeColumn_ = static_cast<int>(c);
        const SubtotalRole role = columns_[c].role;
        if (role != SubtotalRole::None && role != SubtotalRole::Zero && role != SubtotalRole::Code)
            taking_.push_back(static_cast<int>(c));
    }
    if (codeColumn_ < 0) exact_ = false;
}

EngineSubtotals::~EngineSubtotals() = default;

void EngineSubtotals::Add(const suite::SqlRow& row) {
    AddRow(row, [](int) { return false; });
}

void EngineSubtotals::Add(const suite::HeldRow& row) {
    const Kind* kinds = row.Kinds();
    AddRow(row, [kinds](int c) { return kinds[c] == Kind::Null; });
}

// A NULL adds nothing to any subtotal: `isNull` may pass over the columns it knows to hold one.
template <class IsNull>
void EngineSubtotals::AddRow(const suite::SqlRow& row, IsNull isNull) {
    if (!exact_) return;
    if (row.Size() < static_cast<int>(columns_.size())) {
        exact_ = false;
        return;
    }
    const bool noCode = row.Kind(codeColumn_) == Kind::Null;
    const std::string_view code = noCode ? std::string_view() : row.Text(codeColumn_);
    if (open_ && (noCode != noCode_ || (!noCode && code != code_ && db::FoldedCode(code, scratch_) != folded_)))
        Close();
    if (!open_) Open(row);
    // The engine spells the item as one of its rows, which one hangs on its order.
    else if (!noCode && code != code_) exact_ = false;
    for (int c : taking_) {
        if (!exact_) return;
        if (!isNull(c)) Take(columns_[static_cast<size_t>(c)], row, c);
    }
}

void EngineSubtotals::Open(const suite::SqlRow& row) {
    open_ = true;
    noCode_ = row.Kind(codeColumn_) == Kind::Null;
    code_ = noCode_ ? std::string() : std::string(row.Text(codeColumn_));
    db::FoldedCode(code_, folded_);
    for (Column& column : columns_) {
        column.any = false;
        column.kind = Kind::Null;
        column.whole = 0;
    }
}

// Each keeps the first of values that compare equal, as the engine's min() and max() do; where
// such values differ, the first in the engine's order is unknown here.
void EngineSubtotals::Take(Column& column, const suite::SqlRow& row, int at) {
    if (column.role == SubtotalRole::None || column.role == SubtotalRole::Zero || column.role == SubtotalRole::Code)
        return;
    const Kind kind = row.Kind(at);
    if (kind == Kind::Null) return;
    const bool first = !column.any;
    const bool sameKind = first || kind == column.kind;
    column.any = true;
    column.kind = kind;
    switch (column.role) {
        case SubtotalRole::Sum:
            // Whole numbers add exactly; a fraction is summed in doubles, in the engine's order.
            if (kind == Kind::Integer && sameKind) {
                if (__builtin_add_overflow(column.whole, row.Int(at), &column.whole)) exact_ = false;
            } else if (kind == Kind::Real && first && row.Real(at) != 0) {
                column.text = row.Text(at);
            } else {
                exact_ = false;
            }
            return;
        case SubtotalRole::MaxNumber:
            if (!sameKind || (kind != Kind::Integer && kind != Kind::Real)) {
                exact_ = false;
            } else if (kind == Kind::Integer ? first || row.Int(at) > column.whole : first || row.Real(at) > column.real) {
                column.whole = kind == Kind::Integer ? row.Int(at) : 0;
                column.real = kind == Kind::Real ? row.Real(at) : 0;
                column.text = row.Text(at);
            }
            return;
        case SubtotalRole::Earliest:
        case SubtotalRole::MaxText: {
            if (kind != Kind::Text) {
                exact_ = false;
                return;
            }
            const std::string_view value = row.Text(at);
            const bool earliest = column.role == SubtotalRole::Earliest;
            if (first || (earliest ? value < std::string_view(column.text) : value > std::string_view(column.text)))
                column.text = value;
            return;
        }
        case SubtotalRole::MaxCode:
            if (kind != Kind::Text) {
                exact_ = false;
                return;
            }
            return TakeCode(column, row.Text(at), first);
        default:
            return;
    }
}

// The greatest code as the engine compares codes, without regard to case; two spellings of it
// leave the one the engine would keep unknown here.
void EngineSubtotals::TakeCode(Column& column, std::string_view value, bool first) {
    const std::string& folded = db::FoldedCode(value, scratch_);
    if (first || folded > column.folded) {
        column.text = value;
        column.folded = folded;
    } else if (folded == column.folded && value != column.text) {
        exact_ = false;
    }
}

void EngineSubtotals::Close() {
    const suite::RowsFromBlocks made;  // a list's rows, made and freed with it
    if (!noCode_) codeCell_ = code_ + kSubtotalSuffix;
    // The cells' texts are the columns' own, read as the row is made: no copy of them first.
    rows_.push_back(suite::PackedRow::Of(
        columns_.size(),
        [&](std::size_t c) {
            Column& column = columns_[c];
            if (column.role == SubtotalRole::Zero) return suite::CellText("0", false);
            if (column.role == SubtotalRole::Code && !noCode_) return suite::CellText(codeCell_, false);
            if (column.role == SubtotalRole::None || column.role == SubtotalRole::Code || !column.any)
                return suite::CellText({}, true);
            if (column.role == SubtotalRole::Sum && column.kind == Kind::Integer)
                column.text = std::to_string(column.whole);  // the text a whole sum keeps none of
            return suite::CellText(column.text, false);
        },
        kBalancedRowRoom));
    open_ = false;
}

std::vector<suite::FlexGrid::Cells> EngineSubtotals::Finish() {
    if (open_ && exact_) Close();
    open_ = false;
    if (!exact_) rows_.clear();
    return std::move(rows_);
}

}  // namespace balance
