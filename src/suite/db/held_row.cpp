#include "suite/db/held_row.h"

#include "suite/db/engine_number_text.h"

namespace suite {

void HeldRow::Hold(const SqlRow& row) {
    row_ = &row;
    const auto size = static_cast<size_t>(row.Size());
    kinds_.resize(size);
    texts_.resize(size);
    const bool engineNumbers = row.FileEngineNumbers();
    if (engineNumbers && numbers_.size() < size * kEngineNumberRoom) numbers_.resize(size * kEngineNumberRoom);
    for (size_t c = 0; c < size; ++c) {
        const int column = static_cast<int>(c);
        const FieldValue::Kind kind = row.Kind(column);
        kinds_[c] = kind;
        std::string_view text;
        if (engineNumbers && kind == FieldValue::Kind::Integer)
            text = EngineIntegerText(row.Int(column), numbers_.data() + c * kEngineNumberRoom);
        else if (engineNumbers && kind == FieldValue::Kind::Real)
            text = EngineRealText(row.Real(column), numbers_.data() + c * kEngineNumberRoom);
        if (text.empty() && kind != FieldValue::Kind::Null) text = row.Text(column);
        texts_[c] = text;
    }
}

}  // namespace suite
