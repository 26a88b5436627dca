// The compound file is read within its own claims only: every sector, chain and record is checked
// against the file's size, a chain is followed no further than the file has sectors, and anything
// out of place ends the look with no formats rather than a guess.
#include "suite/files/xls_layout.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "suite/files/spreadsheet.h"

namespace suite {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kLastSector = 0xFFFFFFFA;  // above: end of chain, free, FAT or DIFAT sector

uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }

class CompoundFile {
public:
    explicit CompoundFile(Bytes file) : file_(std::move(file)) {}

    // The named stream of the root storage, or nothing.
    std::optional<Bytes> Stream(const std::u16string& name) {
        if (file_.size() < 512 || std::memcmp(file_.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return std::nullopt;
        const int shift = U16(file_, 0x1E), miniShift = U16(file_, 0x20);
        if (shift != 9 && shift != 12) return std::nullopt;
        if (miniShift != 6) return std::nullopt;
        sector_ = size_t{1} << shift;
        if (!ReadFat()) return std::nullopt;
        std::optional<Bytes> directory = Chain(U32(file_, 0x30), fat_, false);
        if (!directory || directory->size() < 128) return std::nullopt;
        const uint32_t cutoff = U32(file_, 0x38);
        for (size_t at = 0; at + 128 <= directory->size(); at += 128) {
            const size_t length = U16(*directory, at + 0x40);
            if (length < 2 || length > 64 || (*directory)[at + 0x42] != 2) continue;
            std::u16string entry;
            for (size_t i = 0; i + 2 < length; i += 2) entry += static_cast<char16_t>(U16(*directory, at + i));
            if (entry != name) continue;
            const uint32_t start = U32(*directory, at + 0x74), size = U32(*directory, at + 0x78);
            std::optional<Bytes> data;
            if (size >= cutoff) {
                data = Chain(start, fat_, false);
            } else {
                // A small stream lies in the mini stream, the root entry's chain.
                std::optional<Bytes> miniFatBytes = Chain(U32(file_, 0x3C), fat_, false);
                std::optional<Bytes> miniStream = Chain(U32(*directory, 0x74), fat_, false);
                if (!miniFatBytes || !miniStream) return std::nullopt;
                std::vector<uint32_t> miniFat;
                for (size_t i = 0; i + 4 <= miniFatBytes->size(); i += 4) miniFat.push_back(U32(*miniFatBytes, i));
                miniStream_ = std::move(*miniStream);
                data = Chain(start, miniFat, true);
            }
            if (!data || data->size() < size) return std::nullopt;
            data->resize(size);
            return data;
        }
        return std::nullopt;
    }

private:
    bool ReadFat() {
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < 109; ++i) fatSectors.push_back(U32(file_, 0x4C + 4 * i));
        // Further FAT sectors are listed in the DIFAT chain, the last entry of each naming the next.
        uint32_t difat = U32(file_, 0x44);
        for (size_t steps = 0; difat < kLastSector; ++steps) {
            if (steps > SectorCount() || !InFile(difat)) return false;
            const size_t at = Offset(difat);
            for (size_t i = 0; i + 1 < sector_ / 4; ++i) fatSectors.push_back(U32(file_, at + 4 * i));
            difat = U32(file_, at + sector_ - 4);
        }
        for (uint32_t s : fatSectors) {
            if (s >= kLastSector) continue;
            if (!InFile(s)) return false;
            for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(U32(file_, Offset(s) + 4 * i));
        }
        return !fat_.empty();
    }

    size_t SectorCount() const { return file_.size() / sector_; }
    size_t Offset(uint32_t s) const { return (static_cast<size_t>(s) + 1) * sector_; }
    bool InFile(uint32_t s) const { return Offset(s) + sector_ <= file_.size(); }

    // The bytes of a chain of sectors (or of mini sectors of 64 bytes in the mini stream).
    std::optional<Bytes> Chain(uint32_t start, const std::vector<uint32_t>& fat, bool mini) const {
        const size_t size = mini ? 64 : sector_;
        const size_t limit = mini ? miniStream_.size() / 64 : SectorCount();
        Bytes data;
        for (uint32_t s = start; s < kLastSector; s = fat[s]) {
            if (s >= fat.size() || data.size() / size >= limit || data.size() >= kWorkbookBytesLimit) return std::nullopt;
            if (mini) {
                if ((static_cast<size_t>(s) + 1) * 64 > miniStream_.size()) return std::nullopt;
                data.insert(data.end(), miniStream_.begin() + static_cast<long>(s) * 64,
                            miniStream_.begin() + static_cast<long>(s + 1) * 64);
            } else {
                if (!InFile(s)) return std::nullopt;
                data.insert(data.end(), file_.begin() + static_cast<long>(Offset(s)),
                            file_.begin() + static_cast<long>(Offset(s) + sector_));
            }
        }
        return data;
    }

    Bytes file_;
    size_t sector_ = 512;
    std::vector<uint32_t> fat_;
    Bytes miniStream_;
};

// A format record's text: a count of characters, a flag byte (two bytes a character, rich runs,
// an extension), the characters.
std::string FormatText(const Bytes& b, size_t at, size_t end) {
    if (at + 3 > end) return {};
    const size_t count = U16(b, at);
    const unsigned flags = b[at + 2];
    at += 3;
    if (flags & 0x08) at += 2;
    if (flags & 0x04) at += 4;
    const bool wide = flags & 0x01;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const size_t pos = at + (wide ? 2 * i : i);
        if (pos + (wide ? 2 : 1) > end) return {};
        const unsigned c = wide ? U16(b, pos) : b[pos];
        // Format codes are ASCII but for quoted texts, which make no fixed digits anyway.
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

// Whether a part of the stream, from one start record to its end record, holds more than one
// range record: the library sizes its cells by each and writes past the first.
bool RangeGivenTwice(const Bytes& b) {
    int ranges = 0;
    for (size_t at = 0; at + 4 <= b.size();) {
        const uint16_t type = U16(b, at), length = U16(b, at + 2);
        if (type == 0x0809) ranges = 0;
        else if (type == 0x0200 && ++ranges > 1) return true;
        at += 4 + length;
    }
    return false;
}

std::map<std::pair<int, int>, std::string> NumberFormats(const Bytes& b) {
    std::map<std::pair<int, int>, std::string> formats;
    // Only the eighth BIFF version, unencrypted, is looked into.
    if (b.size() < 8 || U16(b, 0) != 0x0809 || U16(b, 4) != 0x0600) return formats;
    std::map<int, std::string> codes;  // format index -> code
    std::vector<int> xfFormats;        // cell style -> format index
    std::optional<size_t> firstSheet;
    // The workbook's globals: up to their end record.
    for (size_t at = 0; at + 4 <= b.size();) {
        const uint16_t type = U16(b, at), length = U16(b, at + 2);
        const size_t data = at + 4, end = data + length;
        if (end > b.size()) return {};
        if (type == 0x041E && length >= 2) codes[U16(b, data)] = FormatText(b, data + 2, end);
        else if (type == 0x00E0 && length >= 4) xfFormats.push_back(U16(b, data + 2));
        else if (type == 0x0085 && length >= 4 && !firstSheet) firstSheet = U32(b, data);
        else if (type == 0x002F) return {};  // encrypted
        else if (type == 0x000A) break;
        at = end;
    }
    if (!firstSheet || *firstSheet >= b.size()) return {};
    auto formatOf = [&](size_t xf) -> std::string {
        if (xf >= xfFormats.size()) return {};
        const int id = xfFormats[xf];
        auto found = codes.find(id);
        return found != codes.end() ? found->second : BuiltInFixedFormat(id);
    };
    auto put = [&](int row, int col, size_t xf) {
        std::string code = formatOf(xf);
        if (!code.empty()) formats[{row + 1, col + 1}] = code;
    };
    for (size_t at = *firstSheet; at + 4 <= b.size();) {
        const uint16_t type = U16(b, at), length = U16(b, at + 2);
        const size_t data = at + 4, end = data + length;
        if (end > b.size()) return {};
        if ((type == 0x0203 || type == 0x027E || type == 0x0006) && length >= 6) {
            put(U16(b, data), U16(b, data + 2), U16(b, data + 4));  // a number, a packed number, a formula
        } else if (type == 0x00BD && length >= 6) {
            const int row = U16(b, data), first = U16(b, data + 2);
            for (size_t i = 0; data + 4 + 6 * i + 6 <= end - 2; ++i) put(row, first + static_cast<int>(i), U16(b, data + 4 + 6 * i));
        } else if (type == 0x000A) {
            break;
        }
        at = end;
    }
    return formats;
}

}  // namespace

XlsLayout ReadXlsLayout(const std::string& path) {
    XlsLayout layout;
    std::ifstream in(path, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > kWorkbookBytesLimit) return layout;
    CompoundFile compound(std::move(file));
    std::optional<Bytes> stream = compound.Stream(u"Workbook");
    if (!stream) stream = compound.Stream(u"Book");  // the older versions' name
    if (!stream) return layout;
    layout.damaged = RangeGivenTwice(*stream);
    if (!layout.damaged) layout.formats = NumberFormats(*stream);
    return layout;
}

}  // namespace suite
