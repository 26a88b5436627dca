// A row's kinds and texts asked of the statement once each and held for the length of the row,
// for a reader whose several parts ask the same values again: each asking of the engine costs a
// call through its interface and its checks, and a wide row is asked for every column.
#pragma once

#include <string_view>
#include <vector>

#include "suite/db/database.h"

namespace suite {

// A row that gives every column's kind, and the texts of its text columns, in one call: asked
// column by column, each value cost a call through the row's interface and its own checks.
class KindsAtOnce {
public:
    // `kinds` and `texts` have room for Size() columns; a column not of text keeps its text.
    virtual void KindsAndTexts(FieldValue::Kind* kinds, std::string_view* texts) const = 0;

protected:
    ~KindsAtOnce() = default;
};

class HeldRow : public SqlRow {
public:
    // Holds `row`'s kinds and the texts of its values (NULL's none); its numbers are still asked
    // of `row`, which stays as it is until the next Hold. The file engine's numbers are written
    // here from their values: the engine would print each into an allocation of its own.
    void Hold(const SqlRow& row);

    int Size() const override { return static_cast<int>(kinds_.size()); }
    FieldValue::Kind Kind(int column) const override { return kinds_[static_cast<size_t>(column)]; }
    std::string_view Text(int column) const override { return texts_[static_cast<size_t>(column)]; }
    long long Int(int column) const override { return row_->Int(column); }
    double Real(int column) const override { return row_->Real(column); }
    bool FileEngineNumbers() const override { return row_->FileEngineNumbers(); }
    // Every column's kind, Size() of them: a reader of many columns passes over the NULLs here.
    const FieldValue::Kind* Kinds() const { return kinds_.data(); }
    const std::string_view* Texts() const { return texts_.data(); }

private:
    const SqlRow* row_ = nullptr;
    std::vector<FieldValue::Kind> kinds_;
    std::vector<std::string_view> texts_;
    std::vector<char> numbers_;  // room for each column's number text
};

}  // namespace suite
