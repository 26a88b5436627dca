/*
 * Takes a row's kinds and texts once and serves them from arrays reused by the next row. The texts
 * are views: number texts made here point into the row holder's own buffer, the others into
 * whatever the source row returned.
 */
#include "suite/db/held_row.h"

#include "suite/db/engine_number_text.h"

namespace suite {

void HeldRow::Hold(const SqlRow& row) {
    row_ = &row;
    const auto size = static_cast<size_t>(row.Size());
    kinds_.resize(size);
    texts_.resize(size);
    const bool engineNumbers = row.FileEngineNumbers();
    // Grown before any view is taken, since growing later would move the buffer under them. Column
    // 3 writes from offset 96 (3 * 32).
    if (engineNumbers && numbers_.size() < size * kEngineNumberRoom) numbers_.resize(size * kEngineNumberRoom);
    // A number's text made here; any other value's asked of the row (a NULL has none).
    const auto textOf = [&](size_t c, FieldValue::Kind kind) {
        const int column = static_cast<int>(c);
        std::string_view text;
        if (engineNumbers && kind == FieldValue::Kind::Integer)
            text = EngineIntegerText(row.Int(column), numbers_.data() + c * kEngineNumberRoom);
        else if (engineNumbers && kind == FieldValue::Kind::Real)
            text = EngineRealText(row.Real(column), numbers_.data() + c * kEngineNumberRoom);
        // Also reached when EngineRealText declines a value, such as 1e100, by returning an empty
        // text.
        if (text.empty() && kind != FieldValue::Kind::Null) text = row.Text(column);
        return text;
    };
    if (const auto* atOnce = dynamic_cast<const KindsAtOnce*>(&row)) {
        atOnce->KindsAndTexts(kinds_.data(), texts_.data());
        for (size_t c = 0; c < size; ++c) {
            // The array still has the previous row's views, so a NULL's entry must be cleared.
            if (kinds_[c] == FieldValue::Kind::Null)
                texts_[c] = {};
            else if (kinds_[c] != FieldValue::Kind::Text)
                texts_[c] = textOf(c, kinds_[c]);
        }
        return;
    }
    for (size_t c = 0; c < size; ++c) {
        kinds_[c] = row.Kind(static_cast<int>(c));
        texts_[c] = textOf(c, kinds_[c]);
    }
}

}  // namespace suite
