/*
 * Starts from a sound workbook and makes many copies of it, each with one labelled kind of damage.
 * For the old binary format a map of file offsets is built first, by following the header's sector
 * list, the chains and the directory; the later steps aim their changes through it. The zip format
 * needs no map, since its headers are found by their signatures. All damage passes through one
 * maker, which holds the random generator and collects the copies, so the order of the calls
 * decides which random places each step gets.
 */
#include "support/damaged_workbooks.h"

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>

namespace testsupport {
namespace {

// The header fills the first 512 bytes, so sector s starts at (s + 1) * 512: sector 0 at 512,
// sector 3 at 2048.
constexpr size_t kSector = 512;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;

// Low byte first: bytes 34 12 give 0x1234. The casts to unsigned char keep a byte of 0x80 or more
// from being sign-extended over the high bits. There is no range check, so at + 1 must lie inside
// the string.
uint32_t Get16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
uint32_t Get32(const std::string& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }
void Set16(std::string& b, size_t at, uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Set32(std::string& b, size_t at, uint32_t v) {
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}

// Where the parts of a sound compound file of 512-byte sectors lie in it, found the plain way
// (the fixtures' table fits the header's list): the table entries, the directory entries and each
// byte of the workbook stream.
struct CompoundMap {
    // All four hold offsets from the start of the file, not sector numbers. workbook[i] is where
    // byte i of the stream lies, so neighbours in the stream may be far apart in the file.
    std::vector<size_t> fat, miniFat, entries, workbook;
};

CompoundMap MapCompound(const std::string& b) {
    CompoundMap map;
    // Each listed table sector gives 128 entries of 4 bytes, in list order, so fat[s] is the
    // offset of the entry for sector s. If the first listed sector is 0, fat[0] is 512 and fat[1]
    // is 516.
    for (uint32_t i = 0; i < Get32(b, 0x2C); ++i)
        for (size_t k = 0; k < kSector / 4; ++k) map.fat.push_back((Get32(b, 0x4C + 4 * i) + 1) * kSector + 4 * k);
    // Follows a chain from entry to entry. The size limit ends a chain that loops, and at() throws
    // for a sector number the table does not cover.
    auto chain = [&](uint32_t start, const std::vector<size_t>& table) {
        std::vector<uint32_t> sectors;
        for (uint32_t s = start; s != kEndOfChain && sectors.size() <= table.size(); s = Get32(b, table.at(s)))
            sectors.push_back(s);
        return sectors;
    };
    auto offsets = [&](const std::vector<uint32_t>& sectors) {
        std::vector<size_t> at;
        for (uint32_t s : sectors)
            for (size_t k = 0; k < kSector; ++k) at.push_back((s + 1) * kSector + k);
        return at;
    };
    const std::vector<size_t> directory = offsets(chain(Get32(b, 0x30), map.fat));
    // Entries are 128 bytes and a sector holds exactly four, so none crosses a sector border and
    // the offset of its first byte is enough to reach its other fields.
    for (size_t e = 0; e + 128 <= directory.size(); e += 128) map.entries.push_back(directory[e]);
    // The first entry is the root, whose chain holds the small streams. This has to come after the
    // directory is mapped, and the directory must have at least one entry.
    const std::vector<size_t> miniStream = offsets(chain(Get32(b, 0x74 + map.entries[0]), map.fat));
    // Of the byte offsets, every fourth is kept, which leaves one offset for each 4-byte entry.
    for (size_t at : offsets(chain(Get32(b, 0x3C), map.fat)))
        if ((at % kSector) % 4 == 0) map.miniFat.push_back(at);
    for (size_t entry : map.entries) {
        // The name is stored with two bytes to a letter. The explicit 16 is needed because the
        // literal contains zero bytes and would otherwise end after the W.
        if (b.compare(entry, 16, std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16)) != 0) continue;
        const uint32_t start = Get32(b, entry + 0x74), size = Get32(b, entry + 0x78);
        // A stream of 4096 bytes or more has sectors of its own; a shorter one lies in 64-byte
        // pieces of the root's stream. Piece 9 starts at byte 576 there, which is in the second
        // sector of that stream's chain.
        if (size >= 4096) {
            map.workbook = offsets(chain(start, map.fat));
        } else {
            for (uint32_t s : chain(start, map.miniFat))
                for (size_t k = 0; k < 64; ++k) map.workbook.push_back(miniStream.at(s * 64 + k));
        }
        // Chains come in whole sectors, so the tail beyond the stream's size is dropped: a size of
        // 5000 takes 10 sectors, 5120 bytes, of which 5000 stay.
        map.workbook.resize(size);
    }
    if (map.workbook.empty()) throw std::runtime_error("no workbook stream to damage");
    return map;
}

using Change = std::function<void(std::string&)>;

// Collects the damaged copies of one workbook. It keeps a reference to the original, which must
// outlive it, and applies each change to a fresh copy, so damage does not add up from one copy to
// the next.
class Maker {
public:
    Maker(const std::string& original, uint32_t seed) : original_(original), random_(seed) {}
    // Gives a number from 0 to n - 1. n must be at least 1, since n - 1 would wrap round for 0.
    // Each call moves the generator on, so an added or removed call shifts the later choices.
    uint32_t Below(size_t n) { return static_cast<uint32_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random_)); }
    void Add(const std::string& what, const Change& change, bool readAsOriginal = true) {
        DamagedCopy copy{what, original_, readAsOriginal};
        change(copy.bytes);
        // A change that leaves the bytes as they were, such as writing 0 over 0, gives no copy, so
        // callers need not check for it.
        if (copy.bytes != original_) copies_.push_back(std::move(copy));
    }
    // Cut by a byte, by a small sector, by a sector and a byte, and at places of the seed's choosing.
    void Truncations(int chosen) {
        // The original must be longer than 513 bytes, or the subtraction in the resize would wrap
        // round.
        std::vector<size_t> cuts = {1, 22, 64, 511, 512, 513, original_.size() / 2};
        // Between 1 and size - 1 bytes are cut, so at least one byte goes and at least one stays.
        for (int i = 0; i < chosen; ++i) cuts.push_back(1 + Below(original_.size() - 1));
        for (size_t cut : cuts) Add("cut by " + std::to_string(cut) + " bytes", [cut](std::string& b) { b.resize(b.size() - cut); });
    }
    void ByteChanges(int copies) {
        for (int i = 0; i < copies; ++i) {
            const size_t count = 1 + Below(3);
            std::vector<std::pair<size_t, char>> changes;
            std::string what = "bytes changed:";
            for (size_t k = 0; k < count; ++k) {
                // Places and values are drawn before the change runs, so the label names the
                // places that are written. A place may come up twice, in which case the later
                // value stands.
                changes.emplace_back(Below(original_.size()), static_cast<char>(Below(256)));
                what += " " + std::to_string(changes.back().first);
            }
            Add(what, [changes](std::string& b) { for (auto [at, c] : changes) b[at] = c; }, false);
        }
    }
    // A field of 2 or 4 bytes given lying values: none, all ones, one more and one less.
    void Lies(const std::string& what, size_t at, size_t width, std::vector<uint32_t> more = {}) {
        const uint32_t now = width == 2 ? Get16(original_, at) : Get32(original_, at);
        const uint32_t all = width == 2 ? 0xFFFF : 0xFFFFFFFF;
        // The mask keeps the sums within the field's width. A 2-byte field holding 0 gets 0,
        // 65535, 1 and 65535 again: Add drops the first, while the repeated one gives two equal
        // copies.
        std::vector<uint32_t> values = {0, all, (now + 1) & all, (now - 1) & all};
        values.insert(values.end(), more.begin(), more.end());
        for (uint32_t v : values)
            Add(what + " " + std::to_string(now) + " -> " + std::to_string(v),
                [=](std::string& b) { width == 2 ? Set16(b, at, v) : Set32(b, at, v); });
    }
    std::vector<DamagedCopy> Take() { return std::move(copies_); }
    const std::string& Original() const { return original_; }

private:
    const std::string& original_;
    std::mt19937 random_;
    std::vector<DamagedCopy> copies_;
};

void CompoundLies(Maker& maker, const CompoundMap& map) {
    const std::string& b = maker.Original();
    // The header's sector is not counted. A file of 10240 bytes has 19 sectors, numbered 0 to 18,
    // so this number used as a sector is the first one past the end.
    const uint32_t sectors = static_cast<uint32_t>(b.size() / kSector - 1);
    for (size_t field : {0x1A, 0x1C, 0x1E, 0x20}) maker.Lies("header field " + std::to_string(field), field, 2);
    for (size_t field : {0x2C, 0x30, 0x38, 0x3C, 0x40, 0x44, 0x48})
        maker.Lies("header field " + std::to_string(field), field, 4, {sectors});
    // The table's first sector listed again and again as a table sector.
    maker.Add("sector 0 listed 109 times as a table sector", [](std::string& file) {
        // 109 numbers of 4 bytes from 0x4C on fill the header exactly to byte 512, so no sector
        // behind it is overwritten.
        Set32(file, 0x2C, 109);
        for (size_t i = 0; i < 109; ++i) Set32(file, 0x4C + 4 * i, Get32(file, 0x4C));
    });
    for (size_t e = 0; e < map.entries.size() && e < 2; ++e) {  // the root and the workbook
        const size_t entry = map.entries[e], size = Get32(b, entry + 0x78);
        const std::string name = "entry " + std::to_string(e);
        maker.Lies(name + " name length", entry + 0x40, 2, {66, 3});
        maker.Lies(name + " kind and colour", entry + 0x42, 2, {0x0105, 0x0107});
        // 4095 and 4096 lie on the two sides of the limit where a stream moves from the small
        // table to the main one, so one of them sends the reader to the wrong table.
        maker.Lies(name + " size", entry + 0x78, 4, {4095, 4096, static_cast<uint32_t>(size + 512)});
        maker.Lies(name + " start", entry + 0x74, 4, {sectors});
        // The added value is the entry's own number, which makes the link lead back to the entry
        // it is in.
        for (size_t link : {0x44, 0x4C}) maker.Lies(name + " link", entry + link, 4, {static_cast<uint32_t>(e)});
    }
}

// Table entries pointing at themselves, at the first sector, past the file, to the end too soon.
void ChainDamage(Maker& maker, const std::vector<size_t>& table, size_t sectors, const std::string& what, int picks) {
    for (int i = 0; i < picks && sectors > 0; ++i) {
        // A table sector always has 128 entries, even if the file has fewer sectors. The smaller
        // of the two counts keeps the pick on entries that stand for real sectors.
        const uint32_t s = maker.Below(std::min(sectors, table.size()));
        // The last value is drawn on each pass, chosen or not, so each pass uses the same number
        // of Below calls.
        const uint32_t values[] = {s, 0, static_cast<uint32_t>(sectors), kEndOfChain, 0xFFFFFFFF, maker.Below(sectors)};
        const uint32_t v = values[maker.Below(std::size(values))];
        maker.Add(what + " " + std::to_string(s) + " -> " + std::to_string(v),
                  [at = table[s], v](std::string& b) { Set32(b, at, v); });
    }
}

// The workbook stream's records: lengths one more, one less, none, all ones; the counts of the
// texts and of the shared texts, the range of a sheet, where a sheet starts.
void RecordLies(Maker& maker, const CompoundMap& map, int picks) {
    const std::string& b = maker.Original();
    auto at = [&](size_t pos) { return map.workbook.at(pos); };
    auto byte = [&](size_t pos) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at(pos)])); };
    auto u16 = [&](size_t pos) { return byte(pos) | byte(pos + 1) << 8; };
    std::vector<std::pair<size_t, uint32_t>> records;  // stream position, type
    // A record is a 2-byte type, a 2-byte length and then that many bytes: one at 0 with length 16
    // is followed by one at 20. Positions are counted in the stream and turned into file offsets
    // only when bytes are read or written.
    for (size_t pos = 0; pos + 4 <= map.workbook.size(); pos += 4 + u16(pos + 2)) {
        // Type and length both zero mean padding after the last record; without this stop it would
        // be listed as records.
        if (u16(pos) == 0 && u16(pos + 2) == 0) break;
        records.emplace_back(pos, u16(pos));
    }
    auto lie = [&](const std::string& what, size_t pos, uint32_t value, bool readAsOriginal = true) {
        // The two bytes are looked up separately because a field may begin at the end of one
        // sector and go on in another part of the file.
        maker.Add(what, [lo = at(pos), hi = at(pos + 1), value](std::string& file) {
            file[lo] = static_cast<char>(value & 0xFF);
            file[hi] = static_cast<char>((value >> 8) & 0xFF);
        }, readAsOriginal);
    };
    for (int i = 0; i < picks && !records.empty(); ++i) {
        const auto [pos, type] = records[maker.Below(records.size())];
        const uint32_t length = u16(pos + 2);
        const std::string name = "record " + std::to_string(type) + " at " + std::to_string(pos);
        // The mask handles an empty record: its length less one is written as 65535.
        for (uint32_t v : {length + 1, length - 1, 0xFFFFu}) lie(name + " length -> " + std::to_string(v), pos + 2, v & 0xFFFF);
    }
    // The fields that count what follows, in every record that has them.
    const std::vector<std::pair<uint32_t, size_t>> counts = {
        {0x00FC, 8}, {0x00FC, 4}, {0x00FC, 6}, {0x0204, 6}, {0x0207, 0}, {0x041E, 2},
        {0x0085, 6}, {0x0085, 0}, {0x00FD, 6}, {0x0200, 4}, {0x0200, 10}, {0x00BD, 2}};
    for (const auto& [type, offset] : counts)
        for (const auto& [pos, recordType] : records)
            if (recordType == type && pos + 4 + offset + 2 <= map.workbook.size()) {
                const uint32_t now = u16(pos + 4 + offset);
                // Another shared text is another cell's text, as the file now says.
                for (uint32_t v : {now + 1, now - 1, 0xFFFFu})
                    lie("record " + std::to_string(type) + " field " + std::to_string(offset) + " -> " + std::to_string(v & 0xFFFF),
                        pos + 4 + offset, v & 0xFFFF, type != 0x00FD);
                // One record is enough for a pair: the first of its type that is long enough,
                // giving at most three copies.
                break;
            }
}

// The zip package's headers: every local and central header's sizes, check sum, name and extra
// lengths and offset, and the end record's counts.
void ZipLies(Maker& maker, size_t headers) {
    const std::string& b = maker.Original();
    auto chosen = [&](const std::string& signature) {
        std::vector<size_t> all;
        // Headers are found by a plain search for the signature's bytes. The picks that follow may
        // take the same header more than once.
        for (size_t at = b.find(signature); at != std::string::npos; at = b.find(signature, at + 4)) all.push_back(at);
        std::vector<size_t> some;
        for (size_t i = 0; i < headers && !all.empty(); ++i) some.push_back(all[maker.Below(all.size())]);
        return some;
    };
    // The fields at 26 and 28 are 2 bytes wide, the earlier ones 4.
    for (size_t at : chosen("PK\3\4"))
        for (size_t field : {14, 18, 22, 26, 28}) maker.Lies("local header field " + std::to_string(field), at + field, field >= 26 ? 2 : 4);
    for (size_t at : chosen("PK\1\2"))
        for (size_t field : {16, 20, 24, 28, 30, 32, 42}) maker.Lies("central header field " + std::to_string(field), at + field, field >= 28 && field <= 32 ? 2 : 4);
    // The end record comes last in a package, so the search runs from the back. The package must
    // have one, as the position is used directly.
    const size_t end = b.rfind("PK\5\6");
    for (size_t field : {8, 10, 12, 16, 20}) maker.Lies("end record field " + std::to_string(field), end + field, field >= 12 && field <= 16 ? 4 : 2);
}

}  // namespace

std::vector<DamagedCopy> DamagedXlsCopies(const std::string& original, uint32_t seed) {
    Maker maker(original, seed);
    // Mapping comes before any damage, so an original without a workbook stream throws here and
    // gives no copies at all.
    const CompoundMap map = MapCompound(original);
    maker.Truncations(4);
    maker.ByteChanges(30);
    CompoundLies(maker, map);
    ChainDamage(maker, map.fat, original.size() / kSector - 1, "table entry", 16);
    // The small table is counted by its own entries, not by the file's sectors. A workbook without
    // one gives a count of 0, and the step does nothing.
    ChainDamage(maker, map.miniFat, map.miniFat.size(), "small streams' table entry", 8);
    RecordLies(maker, map, 12);
    return maker.Take();
}

std::vector<DamagedCopy> DamagedXlsxCopies(const std::string& original, uint32_t seed) {
    Maker maker(original, seed);
    maker.Truncations(4);
    maker.ByteChanges(40);
    ZipLies(maker, 3);
    return maker.Take();
}

}  // namespace testsupport
