/*
 * Packs a row's cells into one block and rewrites it in place where that is possible. Building has
 * two phases: a Maker notes where the texts lie, then Make sizes the block and copies them in.
 * Reads work out a cell's place from the stored ends. Write shifts the later texts when the block
 * can hold the result and otherwise builds a new row. Copying, resizing and moving cells also take
 * new memory, and the old block is given back only once its replacement is ready.
 */
#include "suite/controls/packed_row.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "suite/controls/row_blocks.h"

namespace suite {
namespace {

// The row's memory: its head, the ends of the cells' texts (2 bytes each, 4 where the texts pass
// 64 KB), a bit for each NULL cell, the texts.
struct Head {
    std::uint32_t capacity;  // bytes taken, the head included
    std::uint32_t count;
    std::uint32_t wide;      // ends of 4 bytes
    std::uint32_t spare;
};
static_assert(sizeof(Head) == 16);

Head& HeadOf(char* data) { return *reinterpret_cast<Head*>(data); }
const Head& HeadOf(const char* data) { return *reinterpret_cast<const Head*>(data); }

std::size_t EndsBytes(std::size_t count, bool wide) { return count * (wide ? 4 : 2); }
std::size_t NullBytes(std::size_t count) { return (count + 7) / 8; }
std::size_t TextsAt(std::size_t count, bool wide) { return sizeof(Head) + EndsBytes(count, wide) + NullBytes(count); }

// Ends count from the first byte of the texts, not from the start of the block, so they stay valid
// whatever the head and NULL bits take.
std::size_t EndOf(const char* data, std::size_t i) {
    const char* ends = data + sizeof(Head);
    if (HeadOf(data).wide) {
        std::uint32_t end;
        std::memcpy(&end, ends + 4 * i, 4);
        return end;
    }
    std::uint16_t end;
    std::memcpy(&end, ends + 2 * i, 2);
    return end;
}

// The ends of cells `from` to `count` moved by `by`: a cell written in place moves every end after
// it, and a wide row is written cell after cell.
void MoveEnds(char* data, std::size_t from, std::size_t count, std::ptrdiff_t by) {
    // The sum is taken signed because `by` is negative when a text gets shorter; it is then stored
    // back in the row's own width.
    const auto move = [&](auto width) {
        using End = decltype(width);
        char* ends = data + sizeof(Head);
        for (std::size_t c = from; c < count; ++c) {
            End end;
            std::memcpy(&end, ends + sizeof(End) * c, sizeof(End));
            end = static_cast<End>(static_cast<std::ptrdiff_t>(end) + by);
            std::memcpy(ends + sizeof(End) * c, &end, sizeof(End));
        }
    };
    if (HeadOf(data).wide)
        move(std::uint32_t{});
    else
        move(std::uint16_t{});
}

// Only ends are stored, as a cell starts where the one before it stops. With ends 2, 2, 3, cell 1
// is empty at 2 and cell 2 is the byte from 2 to 3.
std::size_t StartOf(const char* data, std::size_t i) { return i == 0 ? 0 : EndOf(data, i - 1); }

unsigned char* NullsOf(char* data) {
    const Head& head = HeadOf(data);
    return reinterpret_cast<unsigned char*>(data + sizeof(Head) + EndsBytes(head.count, head.wide != 0));
}

char* TextsOf(char* data) {
    const Head& head = HeadOf(data);
    return data + TextsAt(head.count, head.wide != 0);
}

// What the row fills now; the capacity beyond it is the room Write may grow into.
std::size_t UsedBytes(const char* data) {
    const Head& head = HeadOf(data);
    return TextsAt(head.count, head.wide != 0) + (head.count == 0 ? 0 : EndOf(data, head.count - 1));
}

}  // namespace

// The cells a maker of this thread gathers.
std::vector<PackedRow::Maker::Gathered>& PackedRow::Maker::ThreadGathered() {
    // Makers on one thread share this list, so one must finish with Make before another begins,
    // and cellAt must not build a row itself.
    thread_local std::vector<Gathered> gathered;
    return gathered;
}

PackedRow::Maker::Maker(std::size_t count) : count_(count), gathered_(ThreadGathered()) {
    if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many cells for a row");
    // Drops cells left behind when an earlier maker was abandoned by an exception; the vector
    // keeps its memory for the next row.
    gathered_.clear();
    gathered_.reserve(count);
}

// The gathered entries are only pointers and sizes, so the texts they point at must still be alive
// here. A row of no cells takes no memory and keeps a null data_.
PackedRow PackedRow::Maker::Make(std::size_t room) {
    PackedRow row;
    if (count_ == 0) return row;
    std::size_t texts = 0;
    for (const Gathered& g : gathered_) texts += g.size;
    if (texts > std::numeric_limits<std::uint32_t>::max() - (std::size_t{1} << 20))
        throw std::length_error("texts too long for a row");
    // The room counts too, so that filling it later never needs wider ends: 65,520 bytes of text
    // with 32 of room make 65,552, over 65,535, and the row is wide.
    const bool wide = texts + room > std::numeric_limits<std::uint16_t>::max();
    // Rounded up to a multiple of 8. Cells "ab", NULL and "c" need 16 + 6 + 1 + 3 = 26 bytes and
    // get 32; the 6 left over serve later writes as well.
    const std::size_t bytes = (TextsAt(count_, wide) + texts + room + 7) / 8 * 8;
    row.data_ = static_cast<char*>(TakeRowMemory(bytes));
    // The head must be filled before NullsOf and TextsOf are called, since both read the count and
    // the width from it.
    HeadOf(row.data_) = {static_cast<std::uint32_t>(bytes), static_cast<std::uint32_t>(count_), wide ? 1u : 0u, 0u};
    unsigned char* nulls = NullsOf(row.data_);
    std::memset(nulls, 0, NullBytes(count_));
    char* out = TextsOf(row.data_);
    char* ends = row.data_ + sizeof(Head);
    // The ends' width chosen once for the row, not for each cell.
    const auto lay = [&](auto width) {
        using End = decltype(width);
        std::size_t end = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const Gathered& g = gathered_[i];
            // Cell 9, for example, is bit 1 of byte 1. Its size was gathered as 0, so its end
            // equals the end before it.
            if (g.null) nulls[i / 8] = static_cast<unsigned char>(nulls[i / 8] | (1u << (i % 8)));
            if (g.size) std::memcpy(out + end, g.text, g.size);
            end += g.size;
            const auto e = static_cast<End>(end);
            std::memcpy(ends + sizeof(End) * i, &e, sizeof(End));
        }
    };
    if (wide)
        lay(std::uint32_t{});
    else
        lay(std::uint16_t{});
    gathered_.clear();
    return row;
}

PackedRow::PackedRow(std::size_t count) {
    *this = Of(count, [](std::size_t) { return CellText(); });
}

PackedRow::PackedRow(const PackedRow& other) {
    if (!other.data_) return;
    // The copy takes the full capacity, not just the used bytes, because the copied head states
    // that capacity and Release later hands it back as the block's size.
    const std::size_t bytes = HeadOf(other.data_).capacity;
    data_ = static_cast<char*>(TakeRowMemory(bytes));
    std::memcpy(data_, other.data_, UsedBytes(other.data_));
}

PackedRow& PackedRow::operator=(const PackedRow& other) {
    if (this != &other) {
        // Copied first, so an exception while copying leaves this row as it was.
        PackedRow copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PackedRow& PackedRow::operator=(PackedRow&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

void PackedRow::Release() noexcept {
    if (!data_) return;
    GiveRowMemory(data_, HeadOf(data_).capacity);
    data_ = nullptr;
}

std::size_t PackedRow::size() const { return data_ ? HeadOf(data_).count : 0; }

// The index must be below size(). The view points into the block, so a write or a rebuild of the
// row ends its life.
CellText PackedRow::operator[](std::size_t i) const {
    const std::size_t start = StartOf(data_, i);
    const bool null = (NullsOf(data_)[i / 8] >> (i % 8)) & 1u;
    return {std::string_view(TextsOf(data_) + start, EndOf(data_, i) - start), null};
}

void PackedRow::Assign(std::size_t i, std::string_view text) { Write(i, text, false); }

void PackedRow::SetNull(std::size_t i) { Write(i, {}, true); }

void PackedRow::Write(std::size_t i, std::string_view text, bool null) {
    const std::size_t count = size();
    if (i >= count) throw std::out_of_range("no such cell in the row");
    const std::size_t start = StartOf(data_, i), end = EndOf(data_, i);
    const std::size_t used = UsedBytes(data_);
    const std::size_t grown = used - (end - start) + text.size();
    // Two limits: the block's capacity and, in a narrow row, the 65,535 that a 2-byte end can
    // hold. Here `grown` less the part before the texts is the new length of all texts.
    const bool fits = grown <= HeadOf(data_).capacity &&
                      (HeadOf(data_).wide || grown - TextsAt(count, false) <= std::numeric_limits<std::uint16_t>::max());
    if (!fits) {
        // Made anew with room for a few more such writes; the texts may lie in this row.
        Maker maker(count);
        // Unchanged cells are gathered as views into the old block, which stays alive until the
        // finished row is moved over it.
        for (std::size_t c = 0; c < count; ++c) {
            const CellText cell = c == i ? CellText(text, null) : (*this)[c];
            maker.Add(cell.View(), cell.IsNull());
        }
        *this = maker.Make(32);
        return;
    }
    char* texts = TextsOf(data_);
    const std::size_t last = count == 0 ? 0 : EndOf(data_, count - 1);
    if (text.size() != end - start) {
        // A text lying in this row's own texts is kept aside before they move.
        std::string kept;
        // Compared as integers, since ordering pointers into unrelated objects has no defined
        // result.
        const auto at = reinterpret_cast<std::uintptr_t>(text.data()), from = reinterpret_cast<std::uintptr_t>(data_);
        const bool own = at >= from && at < from + HeadOf(data_).capacity;
        if (own) kept.assign(text);
        const std::string_view put = own ? std::string_view(kept) : text;
        // The tail moves before the new text is written, or a longer text would overwrite it.
        // Writing "xyz" over "ab" in the row with ends 2, 2, 3 moves one byte from 2 to 3, and the
        // ends become 3, 3, 4.
        std::memmove(texts + start + put.size(), texts + end, last - end);
        if (!put.empty()) std::memcpy(texts + start, put.data(), put.size());
        const std::ptrdiff_t by = static_cast<std::ptrdiff_t>(put.size()) - static_cast<std::ptrdiff_t>(end - start);
        MoveEnds(data_, i, count, by);
    } else if (!text.empty()) {
        // Same length, so nothing else shifts; memmove because the text may overlap the cell it is
        // written to.
        std::memmove(texts + start, text.data(), text.size());
    }
    unsigned char& bits = NullsOf(data_)[i / 8];
    const auto bit = static_cast<unsigned char>(1u << (i % 8));
    bits = static_cast<unsigned char>(null ? (bits | bit) : (bits & ~bit));
}

void PackedRow::resize(std::size_t count) {
    if (count == size()) return;
    const std::size_t had = size();
    *this = Of(count, [&](std::size_t c) { return c < had ? (*this)[c] : CellText(); });
}

// Both places must be below size(). Moving cell 1 to 3 in a b c d e gives a c d b e; moving 3 to 1
// gives a d b c e. The lambda answers, for a place in the new row, which old cell belongs there.
void PackedRow::MoveCell(std::size_t from, std::size_t to) {
    if (from == to) return;
    *this = Of(size(), [&](std::size_t c) {
        std::size_t source = c;
        if (c == to) source = from;
        else if (from < to && c >= from && c < to) source = c + 1;
        else if (from > to && c > to && c <= from) source = c - 1;
        return (*this)[source];
    });
}

}  // namespace suite
