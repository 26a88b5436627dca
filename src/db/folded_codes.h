// Item codes told apart as the engine's NOCASE tells them (ASCII letters folded), each given a
// place in the order first seen: a flat table, since the balance looks a code up for each of
// several hundred thousand lines, where a map of strings spent more than the engine's reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class FoldedCodes {
public:
    // Room for `codes` codes, made at once: grown step by step, the table leaves its earlier sizes
    // behind in the heap.
    void Reserve(std::size_t codes);
    // The place of `code`; a code not seen before takes the next place, spelled as given.
    std::uint32_t Place(std::string_view code);
    // The place of `code`, or none (Size()) when it was never seen.
    std::uint32_t Find(std::string_view code) const;
    std::uint32_t Size() const { return static_cast<std::uint32_t>(spelled_.size()); }
    // A place's code as first seen.
    const std::string& Spelled(std::uint32_t place) const { return spelled_[place]; }

private:
    // A code looked up: its hash, and a short code's folded bytes and length in one word (none
    // for a longer code), which is compared with the word of a place instead of its spelling.
    struct Key {
        std::uint64_t hash;
        std::uint64_t word;
        bool isShort;
    };
    static Key KeyOf(std::string_view code);
    bool Same(std::uint32_t place, std::string_view code, const Key& key) const;
    // The slot of `code`: its own, or the empty slot where it would go.
    std::size_t Slot(std::string_view code, const Key& key) const;
    void Grow(std::size_t size);

    // A place + 1 in the low half (0: empty), the high half of the code's hash in the high one:
    // a look-up reads a code only where the hashes agree.
    std::vector<std::uint64_t> slots_;
    std::vector<std::uint64_t> hashes_;  // by place, to grow the table
    std::vector<std::uint64_t> words_;   // by place: a short code's word
    std::vector<std::string> spelled_;  // by place
};

}  // namespace db
