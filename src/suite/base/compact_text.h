// A text in 16 bytes, or NULL (a database NULL, apart from the empty text): up to 15 bytes kept
// inside, a longer text on the heap. Cells, most of them short figures, codes or nothing, are
// gathered in these where a std::string and a flag would take half as much again (a grid packs
// its rows tighter still: suite/controls/packed_row.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace suite {

class CompactText {
public:
    CompactText() = default;
    explicit CompactText(std::string_view text) { Assign(text); }
    CompactText(const CompactText& other);
    CompactText(CompactText&& other) noexcept;
    CompactText& operator=(const CompactText& other);
    CompactText& operator=(CompactText&& other) noexcept;
    ~CompactText() { Release(); }

    void Assign(std::string_view text);  // no longer NULL
    void Clear() { Assign({}); }
    void SetNull() {
        Release();
        tag_ = kNull;
    }

    std::string_view View() const;  // NULL: empty
    std::string Str() const { return std::string(View()); }
    bool Empty() const { return tag_ == 0 || tag_ == kNull; }
    bool IsNull() const { return tag_ == kNull; }

    friend bool operator==(const CompactText& a, const CompactText& b) {
        return a.IsNull() == b.IsNull() && a.View() == b.View();
    }

private:
    static constexpr std::uint8_t kInside = 15;   // most bytes kept inside
    static constexpr std::uint8_t kOnHeap = 0xFF; // tag of a heap text
    static constexpr std::uint8_t kNull = 0xFE;   // tag of NULL

    bool OnHeap() const { return tag_ == kOnHeap; }
    char* HeapData() const;
    std::uint32_t HeapSize() const;
    void Release();

    // Inside: the bytes, tag_ their count. On the heap: a pointer and a 32-bit size. NULL: nothing.
    char bytes_[kInside] = {};
    std::uint8_t tag_ = 0;
};

static_assert(sizeof(CompactText) == 16);

}  // namespace suite
