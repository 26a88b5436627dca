// A grid row's texts packed into one piece of memory: the end of each cell's text, a bit for each
// NULL cell, then the texts back to back. A large list holds about a hundred thousand rows of some
// eighty columns, most cells empty or a few bytes long: 16 bytes a cell held them at four times
// their size. A cell is read in place; a write moves the texts after it along, in place where the
// row has room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// One cell of a packed row, valid until the row changes.
class CellText {
public:
    CellText() = default;
    CellText(std::string_view text, bool null) : text_(text), null_(null) {}
    std::string_view View() const { return text_; }  // NULL: empty
    std::string Str() const { return std::string(text_); }
    bool IsNull() const { return null_; }
    bool Empty() const { return text_.empty(); }

private:
    std::string_view text_;
    bool null_ = false;
};

class PackedRow {
public:
    PackedRow() = default;
    explicit PackedRow(std::size_t count);  // `count` empty cells, none NULL
    PackedRow(const PackedRow& other);
    PackedRow(PackedRow&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    PackedRow& operator=(const PackedRow& other);
    PackedRow& operator=(PackedRow&& other) noexcept;
    ~PackedRow() { Release(); }

    // A row of `count` cells, cell i being cellAt(i): a CellText (or anything with View and
    // IsNull). Each cell is asked for once. With `room` bytes over for texts written later.
    template <class CellAt>
    static PackedRow Of(std::size_t count, CellAt cellAt, std::size_t room = 0);
    // A row of the cells of a container (CompactText, CellText, ...).
    template <class Texts>
    static PackedRow OfCells(const Texts& cells) {
        return Of(cells.size(), [&](std::size_t i) { return CellText(cells[i].View(), cells[i].IsNull()); });
    }

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    CellText operator[](std::size_t i) const;

    void Assign(std::size_t i, std::string_view text);  // no longer NULL
    void SetNull(std::size_t i);
    // Cells cut off, or empty cells added.
    void resize(std::size_t count);
    // Moves cell `from` to place `to`, the cells between shifting by one.
    void MoveCell(std::size_t from, std::size_t to);

    class const_iterator {
    public:
        const_iterator(const PackedRow* row, std::size_t at) : row_(row), at_(at) {}
        CellText operator*() const { return (*row_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return at_ != o.at_; }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

    private:
        const PackedRow* row_;
        std::size_t at_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    // Gathers the cells a row is made of, then writes them: the texts are laid in one pass.
    class Maker {
    public:
        explicit Maker(std::size_t count);
        // Called for every cell of every row read: kept where the compiler can put it in place.
        void Add(std::string_view text, bool null) { gathered_.push_back({text.data(), null ? 0 : text.size(), null}); }
        PackedRow Make(std::size_t room = 0);

        struct Gathered {
            const char* text;
            std::size_t size;
            bool null;
        };

    private:
        static std::vector<Gathered>& ThreadGathered();

        std::size_t count_;
        std::vector<Gathered>& gathered_;  // the thread's, reused row after row
    };

    void Write(std::size_t i, std::string_view text, bool null);
    void Release() noexcept;

    char* data_ = nullptr;
};

template <class CellAt>
PackedRow PackedRow::Of(std::size_t count, CellAt cellAt, std::size_t room) {
    Maker maker(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto cell = cellAt(i);
        maker.Add(cell.View(), cell.IsNull());
    }
    return maker.Make(room);
}

}  // namespace suite
