#include "suite/files/compound_file.h"

#include <cstring>

#include "suite/files/little_endian.h"

namespace suite {
namespace {

using Bytes = CompoundFile::Bytes;

constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr size_t kMiniSector = 64;
constexpr size_t kEntrySize = 128;
constexpr size_t kHeaderFatEntries = 109;

using namespace little_endian;

size_t SectorsFor(size_t bytes, size_t sector) { return (bytes + sector - 1) / sector; }

}  // namespace

std::optional<CompoundFile> CompoundFile::Open(Bytes file) {
    CompoundFile compound;
    compound.file_ = std::move(file);
    if (!compound.ReadHeader() || !compound.ReadFat() || !compound.ReadDirectory() || !compound.ReadMiniStream() ||
        !compound.ReadChains())
        return std::nullopt;
    return compound;
}

bool CompoundFile::ReadHeader() {
    if (file_.size() < 512 || std::memcmp(file_.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0) return false;
    if (U16(file_, 0x1C) != 0xFFFE || U16(file_, 0x20) != 6) return false;
    const uint16_t version = U16(file_, 0x1A), shift = U16(file_, 0x1E);
    if (!(version == 3 && shift == 9) && !(version == 4 && shift == 12)) return false;
    sector_ = size_t{1} << shift;
    cutoff_ = U32(file_, 0x38);
    // A file cut short ends inside a sector: whatever that sector held is lost.
    if (cutoff_ != 4096 || file_.size() % sector_ != 0 || file_.size() < 2 * sector_) return false;
    sectors_ = file_.size() / sector_ - 1;
    used_.assign(sectors_, 0);
    return true;
}

// The sector table, from the sectors the header and the DIFAT chain list: each within the file and
// named once, as many as the header says, and together covering every sector of the file.
bool CompoundFile::ReadFat() {
    const uint32_t fatCount = U32(file_, 0x2C), difatCount = U32(file_, 0x48);
    if (fatCount == 0 || fatCount > sectors_ || difatCount > sectors_) return false;
    std::vector<uint32_t> listed, difatSectors;
    auto take = [&](uint32_t s) {
        if (listed.size() < fatCount) listed.push_back(s);
        else if (s != kFree) return false;  // past the count, a list holds free entries only
        return true;
    };
    for (size_t i = 0; i < kHeaderFatEntries; ++i)
        if (!take(U32(file_, 0x4C + 4 * i))) return false;
    uint32_t difat = U32(file_, 0x44);
    for (uint32_t n = 0; n < difatCount; ++n) {
        if (difat >= sectors_ || used_[difat]) return false;
        used_[difat] = 1;
        difatSectors.push_back(difat);
        const size_t at = (size_t{difat} + 1) * sector_;
        for (size_t i = 0; i + 1 < sector_ / 4; ++i)
            if (!take(U32(file_, at + 4 * i))) return false;
        difat = U32(file_, at + sector_ - 4);
    }
    if ((difat != kEndOfChain && difat != kFree) || listed.size() != fatCount) return false;
    for (uint32_t s : listed) {
        if (s >= sectors_ || used_[s]) return false;
        used_[s] = 1;
        for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(U32(file_, (size_t{s} + 1) * sector_ + 4 * i));
    }
    if (fat_.size() < sectors_) return false;
    fat_.resize(sectors_);
    for (uint32_t s : listed)
        if (fat_[s] != kFatSector) return false;
    for (uint32_t s : difatSectors)
        if (fat_[s] != kDifatSector) return false;
    return true;
}

// A chain from `start` to its end: each sector within the file (or the small streams' area) and
// never named before by this or any other chain, which also ends a loop.
std::optional<std::vector<uint32_t>> CompoundFile::Chain(uint32_t start, std::vector<char>& used, bool mini) {
    const std::vector<uint32_t>& table = mini ? miniFat_ : fat_;
    std::vector<uint32_t> chain;
    for (uint32_t s = start; s != kEndOfChain; s = table[s]) {
        if (s >= used.size() || s >= table.size() || used[s]) return std::nullopt;
        used[s] = 1;
        chain.push_back(s);
    }
    return chain;
}

Bytes CompoundFile::Sectors(const std::vector<uint32_t>& chain, bool mini) const {
    const size_t size = mini ? kMiniSector : sector_;
    Bytes data;
    data.reserve(chain.size() * size);
    for (uint32_t s : chain) {
        const auto from = mini ? miniStream_.begin() + static_cast<long>(s * size)
                               : file_.begin() + static_cast<long>((size_t{s} + 1) * size);
        data.insert(data.end(), from, from + static_cast<long>(size));
    }
    return data;
}

// Every entry: a name of at most 31 characters ending in its terminator, a known kind, links to
// entries that exist; the first the root. Its tree is walked to find no entry twice.
bool CompoundFile::ReadDirectory() {
    const std::optional<std::vector<uint32_t>> chain = Chain(U32(file_, 0x30), used_, false);
    if (!chain || chain->empty()) return false;
    const Bytes directory = Sectors(*chain, false);
    const size_t count = directory.size() / kEntrySize;
    std::vector<std::vector<uint32_t>> links(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * kEntrySize;
        const size_t length = U16(directory, at + 0x40);
        Entry entry;
        entry.type = directory[at + 0x42];
        if (length > 64 || length % 2 != 0) return false;
        if (entry.type != 0 && entry.type != 1 && entry.type != 2 && entry.type != 5) return false;
        if ((entry.type == 5) != (i == 0)) return false;
        if (entry.type != 0) {
            if (length < 2 || U16(directory, at + length - 2) != 0) return false;
            for (size_t c = 0; c + 2 < length; c += 2) entry.name += static_cast<char16_t>(U16(directory, at + c));
            for (size_t link = 0x44; link <= 0x4C; link += 4) {
                const uint32_t to = U32(directory, at + link);
                if (to != kNoEntry && to >= count) return false;
                if (to != kNoEntry) links[i].push_back(to);
            }
            entry.start = U32(directory, at + 0x74);
            entry.size = U32(directory, at + 0x78);
            if (sector_ == 4096 && U32(directory, at + 0x7C) != 0) return false;
        }
        entries_.push_back(entry);
    }
    std::vector<char> seen(count, 0);
    std::vector<uint32_t> open{0};
    while (!open.empty()) {
        const uint32_t e = open.back();
        open.pop_back();
        if (seen[e] || entries_[e].type == 0) return false;
        seen[e] = 1;
        open.insert(open.end(), links[e].begin(), links[e].end());
    }
    return true;
}

// The small streams' area (the root entry's chain, exactly as long as its size) and its table (as
// many sectors as the header says).
bool CompoundFile::ReadMiniStream() {
    const Entry& root = entries_.front();
    const std::optional<std::vector<uint32_t>> area = Chain(root.start, used_, false);
    if (!area || area->size() != SectorsFor(root.size, sector_)) return false;
    miniStream_ = Sectors(*area, false);
    const std::optional<std::vector<uint32_t>> table = Chain(U32(file_, 0x3C), used_, false);
    if (!table || table->size() != U32(file_, 0x40)) return false;
    const Bytes bytes = Sectors(*table, false);
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) miniFat_.push_back(U32(bytes, at));
    miniUsed_.assign(SectorsFor(root.size, kMiniSector), 0);
    return true;
}

// Each stream's chain exactly as long as its size needs, in the area its size puts it in.
bool CompoundFile::ReadChains() {
    chains_.assign(entries_.size(), {});
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.type != 2 || entry.size == 0) continue;
        const bool mini = IsSmall(entry);
        std::optional<std::vector<uint32_t>> chain = Chain(entry.start, mini ? miniUsed_ : used_, mini);
        if (!chain || chain->size() != SectorsFor(entry.size, mini ? kMiniSector : sector_)) return false;
        chains_[i] = std::move(*chain);
    }
    return true;
}

std::optional<Bytes> CompoundFile::Stream(const std::u16string& name) const {
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.type != 2 || entry.name != name) continue;
        Bytes data = Sectors(chains_[i], IsSmall(entry));
        data.resize(entry.size);
        return data;
    }
    return std::nullopt;
}

}  // namespace suite
