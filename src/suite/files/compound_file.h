// The compound file an old binary workbook is stored in, opened only when its whole structure
// holds: the header's fields, the sector table and its own list of sectors, every chain of sectors
// (each sector named once, no chain longer than the file, none running in a circle), the small
// streams' table and area, every directory entry (its name's length, its kind, its links) and each
// stream's size against its chain. Nothing of the file is handed on before all of it is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace suite {

class CompoundFile {
public:
    using Bytes = std::vector<unsigned char>;

    // The file checked whole; nothing when any part of its structure does not hold (a file cut
    // short, a chain that loops or shares a sector, an entry whose name or size lies).
    static std::optional<CompoundFile> Open(Bytes file);

    // The named stream of the root storage, its size exactly; nothing when there is none.
    std::optional<Bytes> Stream(const std::u16string& name) const;

private:
    struct Entry {
        std::u16string name;
        unsigned type = 0;
        uint32_t start = 0;
        uint32_t size = 0;
    };

    bool ReadHeader();
    bool ReadFat();
    bool ReadDirectory();
    bool ReadMiniStream();
    bool ReadChains();
    std::optional<std::vector<uint32_t>> Chain(uint32_t start, std::vector<char>& used, bool mini);
    Bytes Sectors(const std::vector<uint32_t>& chain, bool mini) const;
    bool IsSmall(const Entry& entry) const { return entry.size < cutoff_; }

    Bytes file_;
    size_t sector_ = 512;
    size_t sectors_ = 0;
    uint32_t cutoff_ = 4096;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<char> used_, miniUsed_;
    std::vector<Entry> entries_;
    std::vector<std::vector<uint32_t>> chains_;  // by entry: its sectors (mini sectors for small streams)
    Bytes miniStream_;
};

}  // namespace suite
