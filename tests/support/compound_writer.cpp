#include "support/compound_writer.h"

#include <cstdint>
#include <vector>

#include "support/bytes_out.h"

namespace testsupport {
namespace {

constexpr size_t kSector = 512, kMiniSector = 64, kCutoff = 4096;
constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;

std::string Entry(const std::u16string& name, uint8_t kind, uint32_t child, uint32_t start, uint32_t size) {
    std::string e;
    for (char16_t c : name) Put16(e, c);
    e.resize(64, '\0');
    Put16(e, static_cast<uint32_t>(2 * (name.size() + 1)));
    e += static_cast<char>(kind);
    e += '\1';  // black
    Put32(e, kFree);
    Put32(e, kFree);
    Put32(e, child);
    e.resize(0x74, '\0');
    Put32(e, start);
    Put32(e, size);
    Put32(e, 0);
    return e;
}

// A chain of `count` sectors from `first` in a table.
void Chain(std::vector<uint32_t>& table, uint32_t first, size_t count) {
    for (size_t i = 0; i < count; ++i) table.push_back(i + 1 < count ? first + static_cast<uint32_t>(i) + 1 : kEnd);
}

std::string Padded(std::string b, size_t unit) {
    b.resize((b.size() + unit - 1) / unit * unit, '\0');
    return b;
}

}  // namespace

std::string CompoundFileOf(const std::string& stream) {
    const bool small = stream.size() < kCutoff;
    // Sector 0 the sector table, 1 the directory, then (a small stream) the small sectors' table
    // and the small-stream area, or the stream.
    const std::string body = Padded(small ? Padded(stream, kMiniSector) : stream, kSector);
    std::vector<uint32_t> fat{kFatSector, kEnd};
    std::string miniTable;
    if (small) {
        fat.push_back(kEnd);
        std::vector<uint32_t> mini;
        Chain(mini, 0, (stream.size() + kMiniSector - 1) / kMiniSector);
        mini.resize(kSector / 4, kFree);
        for (uint32_t v : mini) Put32(miniTable, v);
    }
    const uint32_t bodyStart = static_cast<uint32_t>(fat.size());
    Chain(fat, bodyStart, body.size() / kSector);
    fat.resize(kSector / 4, kFree);  // the tests' streams fit one sector's table
    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.resize(24, '\0');
    for (uint32_t v : {0x3Eu, 3u, 0xFFFEu, 9u, 6u}) Put16(header, v);
    header.resize(0x2C, '\0');
    Put32(header, 1);  // sector table sectors
    Put32(header, 1);  // the directory's first sector
    Put32(header, 0);
    Put32(header, kCutoff);
    Put32(header, small ? 2 : kEnd);  // the small sectors' table
    Put32(header, small ? 1 : 0);
    Put32(header, kEnd);  // no more sector table lists
    Put32(header, 0);
    Put32(header, 0);  // the sector table in sector 0
    while (header.size() < kSector) Put32(header, kFree);
    std::string table;
    for (uint32_t v : fat) Put32(table, v);
    const uint32_t rootSize = small ? static_cast<uint32_t>(Padded(stream, kMiniSector).size()) : 0;
    std::string directory = Entry(u"Root Entry", 5, 1, small ? bodyStart : kEnd, rootSize) +
                            Entry(u"Workbook", 2, kFree, small ? 0 : bodyStart, static_cast<uint32_t>(stream.size()));
    directory.resize(kSector, '\0');
    return header + table + directory + miniTable + body;
}

}  // namespace testsupport
