#include "db/folded_codes.h"

namespace db {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::uint64_t kPlaceBits = 0xffffffffull;

std::uint64_t SlotOf(std::uint32_t place, std::uint64_t hash) { return (hash & ~kPlaceBits) | (place + 1ull); }

}  // namespace

std::uint64_t FoldedCodes::Hash(std::string_view code) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : code) hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
    return hash ^ (hash >> 29);
}

bool FoldedCodes::Same(std::uint32_t place, std::string_view code) const {
    const std::string& other = spelled_[place];
    if (other.size() != code.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (Folded(other[i]) != Folded(code[i])) return false;
    return true;
}

std::size_t FoldedCodes::Slot(std::string_view code, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t held = slots_[at];
        if (held == 0) return at;
        if ((held & ~kPlaceBits) == (hash & ~kPlaceBits) && Same(static_cast<std::uint32_t>((held & kPlaceBits) - 1), code))
            return at;
    }
}

void FoldedCodes::Grow() {
    slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t place = 0; place < Size(); ++place) {
        std::size_t at = hashes_[place] & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = SlotOf(place, hashes_[place]);
    }
}

std::uint32_t FoldedCodes::Place(std::string_view code) {
    if ((spelled_.size() + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t hash = Hash(code);
    const std::size_t at = Slot(code, hash);
    if (slots_[at] != 0) return static_cast<std::uint32_t>((slots_[at] & kPlaceBits) - 1);
    hashes_.push_back(hash);
    spelled_.emplace_back(code);
    slots_[at] = SlotOf(Size() - 1, hash);
    return Size() - 1;
}

std::uint32_t FoldedCodes::Find(std::string_view code) const {
    if (slots_.empty()) return Size();
    const std::uint64_t held = slots_[Slot(code, Hash(code))];
    return held == 0 ? Size() : static_cast<std::uint32_t>((held & kPlaceBits) - 1);
}

}  // namespace db
