/*
 * Gives codes consecutive places through an open-addressing table probed linearly. Place and Find
 * both hash the folded code in KeyOf, and Slot then walks from the hash's low bits to the code's
 * own slot or the first empty one. The three vectors by place grow together, while slots_ can be
 * rebuilt from hashes_ alone. The table's size stays a power of two with at least half its slots
 * empty, which is what ends each probe.
 */
#include "db/folded_codes.h"

#include <cstring>

namespace db {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::uint64_t kPlaceBits = 0xffffffffull;

// The + 1 keeps place 0 from looking like an empty slot when the hash's high half is zero.
std::uint64_t SlotOf(std::uint32_t place, std::uint64_t hash) { return (hash & ~kPlaceBits) | (place + 1ull); }

// Codes up to this long are compared and hashed as one word.
constexpr std::size_t kShortCode = 7;

// The bytes of a short code in one word, each ASCII capital made small (eight bytes at once:
// a byte is a capital where it is ASCII, at least 'A' and not above 'Z'), its length in the top byte.
std::uint64_t FoldedWord(std::string_view code) {
    std::uint64_t word = 0;
    if (!code.empty()) std::memcpy(&word, code.data(), code.size());
    constexpr std::uint64_t kEach = 0x0101010101010101ull;
    // With the top bits cleared no sum carries into the next byte. For 'M' (0x4d) fromA is 0x8c
    // and aboveZ 0x72: only the first has its top bit set, and that bit shifted right by two is
    // the 0x20 that makes 'm'.
    const std::uint64_t low = word & (0x7f * kEach);
    const std::uint64_t fromA = low + (0x80 - 'A') * kEach;
    const std::uint64_t aboveZ = low + (0x7f - 'Z') * kEach;
    const std::uint64_t capitals = ~word & (fromA ^ aboveZ) & (0x80 * kEach);
    return (word | (capitals >> 2)) | (static_cast<std::uint64_t>(code.size()) << 56);
}

}  // namespace

FoldedCodes::Key FoldedCodes::KeyOf(std::string_view code) {
    if (code.size() <= kShortCode) {
        const std::uint64_t word = FoldedWord(code);
        std::uint64_t hash = word * 0x9e3779b97f4a7c15ull;
        // The low bits of a product depend only on the low bits of the word, so the shift brings
        // the rest down to where the slot is chosen.
        hash ^= hash >> 31;
        return {hash * 0xbf58476d1ce4e5b9ull, word, true};
    }
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : code) hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
    return {hash ^ (hash >> 29), 0, false};
}

bool FoldedCodes::Same(std::uint32_t place, std::string_view code, const Key& key) const {
    if (key.isShort) return words_[place] == key.word;
    const std::string& other = spelled_[place];
    if (other.size() != code.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (Folded(other[i]) != Folded(code[i])) return false;
    return true;
}

std::size_t FoldedCodes::Slot(std::string_view code, const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t held = slots_[at];
        if (held == 0) return at;
        if ((held & ~kPlaceBits) == (key.hash & ~kPlaceBits) &&
            Same(static_cast<std::uint32_t>((held & kPlaceBits) - 1), code, key))
            return at;
    }
}

void FoldedCodes::Reserve(std::size_t codes) {
    spelled_.reserve(codes);
    hashes_.reserve(codes);
    words_.reserve(codes);
    // 1000 codes need 2002 slots and so get 2048; a table already larger is never shrunk.
    std::size_t size = slots_.empty() ? 1024 : slots_.size();
    while ((codes + 1) * 2 > size) size *= 2;
    if (size > slots_.size()) Grow(size);
}

void FoldedCodes::Grow(std::size_t size) {
    slots_.assign(size, 0);
    const std::size_t mask = slots_.size() - 1;
    // The places hold different codes, so each takes the first empty slot without any comparison.
    for (std::uint32_t place = 0; place < Size(); ++place) {
        std::size_t at = hashes_[place] & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = SlotOf(place, hashes_[place]);
    }
}

std::uint32_t FoldedCodes::Place(std::string_view code) {
    // Growing moves the slots, so it must come before Slot is asked; it also makes the first
    // table.
    if ((spelled_.size() + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 1024 : slots_.size() * 2);
    const Key key = KeyOf(code);
    const std::size_t at = Slot(code, key);
    if (slots_[at] != 0) return static_cast<std::uint32_t>((slots_[at] & kPlaceBits) - 1);
    hashes_.push_back(key.hash);
    words_.push_back(key.word);
    spelled_.emplace_back(code);
    slots_[at] = SlotOf(Size() - 1, key.hash);
    return Size() - 1;
}

std::uint32_t FoldedCodes::Find(std::string_view code) const {
    // Without a table Slot would have no slot to read.
    if (slots_.empty()) return Size();
    const std::uint64_t held = slots_[Slot(code, KeyOf(code))];
    return held == 0 ? Size() : static_cast<std::uint32_t>((held & kPlaceBits) - 1);
}

}  // namespace db
