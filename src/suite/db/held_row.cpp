#include "suite/db/held_row.h"

namespace suite {

void HeldRow::Hold(const SqlRow& row) {
    row_ = &row;
    const auto size = static_cast<size_t>(row.Size());
    kinds_.resize(size);
    texts_.resize(size);
    for (size_t c = 0; c < size; ++c) {
        const int column = static_cast<int>(c);
        kinds_[c] = row.Kind(column);
        texts_[c] = kinds_[c] == FieldValue::Kind::Null ? std::string_view() : row.Text(column);
    }
}

}  // namespace suite
