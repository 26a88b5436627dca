#include "suite/files/workbook_records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "suite/files/little_endian.h"

namespace suite {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kLongestRecord = 8224;
// No record of the format has a type past the charts' (0x10xx): a higher one is a record header
// read where none begins.
constexpr uint16_t kHighestType = 0x10FF;
constexpr uint16_t kWorksheetPart = 0x0010;  // the kind of part a start record names

enum Record : uint16_t {
    kFormula = 0x0006, kEof = 0x000A, kDateMode = 0x0022, kFilePass = 0x002F, kFont = 0x0031, kContinue = 0x003C,
    kCodePage = 0x0042, kBoundSheet = 0x0085, kMulRk = 0x00BD, kMulBlank = 0x00BE, kXf = 0x00E0, kSst = 0x00FC,
    kLabelSst = 0x00FD, kDimensions = 0x0200, kBlank = 0x0201, kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205,
    kString = 0x0207, kRow = 0x0208, kRk = 0x027E, kFormat = 0x041E, kBof = 0x0809,
};

using namespace little_endian;

using Rec = WorkbookRecord;

// A stream shorter than this lies in the compound file's small-stream area.
constexpr size_t kSmallStreamCutoff = 4096;

// Whether what follows the last part from `at` is padding: zeros, and in a stream of the
// small-stream area no more than a record header's worth of them, past which the library finds no
// sheet in the workbook.
bool Padding(const Bytes& b, size_t at) {
    if (b.size() < kSmallStreamCutoff && b.size() - at >= 4) return false;
    return std::all_of(b.begin() + static_cast<long>(at), b.end(), [](unsigned char c) { return c == 0; });
}

// The records of the stream in order; nothing when one runs past the stream's end, stands outside
// a part, or anything but padding follows the last part.
std::optional<std::vector<Rec>> Records(const Bytes& b) {
    std::vector<Rec> records;
    int depth = 0;
    for (size_t at = 0; at < b.size();) {
        if (depth == 0 && at > 0 && (at + 2 > b.size() || U16(b, at) != kBof))
            return Padding(b, at) ? std::optional(std::move(records)) : std::nullopt;
        const std::optional<Rec> record = RecordAt(b, at);
        if (!record) return std::nullopt;
        const Rec& r = *record;
        if (r.type > kHighestType || r.length > kLongestRecord) return std::nullopt;
        if (r.type == kBof) ++depth;
        else if (r.type == kEof) --depth;
        if (depth < 0 || (depth == 0 && r.type != kEof)) return std::nullopt;
        records.push_back(r);
        at = r.End();
    }
    if (depth != 0 || records.empty() || records.front().type != kBof) return std::nullopt;
    return records;
}

// A text of the eighth version at `at`: its count of characters (one or two bytes), a flag (two
// bytes a character, rich runs, an extension), the characters, the runs and the extension; where it
// ends, nothing when it runs past `end`.
std::optional<size_t> TextEnd(const Bytes& b, size_t at, size_t end, size_t countBytes) {
    if (at + countBytes + 1 > end) return std::nullopt;
    const size_t count = countBytes == 2 ? U16(b, at) : b[at];
    const unsigned flags = b[at + countBytes];
    at += countBytes + 1;
    size_t runs = 0, extension = 0;
    if (flags & 0x08) {
        if (at + 2 > end) return std::nullopt;
        runs = U16(b, at);
        at += 2;
    }
    if (flags & 0x04) {
        if (at + 4 > end) return std::nullopt;
        extension = U32(b, at);
        at += 4;
    }
    const size_t after = at + count * ((flags & 0x01) ? 2 : 1) + 4 * runs + extension;
    return after <= end ? std::optional(after) : std::nullopt;
}

bool TextFillsRecord(const Bytes& b, const Rec& r, size_t offset, size_t countBytes) {
    const std::optional<size_t> end = TextEnd(b, r.data + offset, r.End(), countBytes);
    return end && *end == r.End();
}

// The shared texts: the table record and its continuations, as many texts as it says it holds,
// each whole; a text's characters may go on in the next continuation under a flag of their own.
std::optional<uint32_t> SharedTextCount(const Bytes& b, const std::vector<Rec>& records, size_t first) {
    const Rec& table = records[first];
    if (table.length < 8) return std::nullopt;
    std::vector<Rec> parts{Rec{table.type, table.data + 8, table.length - 8}};
    for (size_t i = first + 1; i < records.size() && records[i].type == kContinue; ++i) parts.push_back(records[i]);
    const uint32_t count = U32(b, table.data + 4);
    size_t part = 0, at = parts[0].data;
    // Moves to the next continuation where the current one is used up; false when none is left.
    auto ready = [&](size_t bytes) {
        if (at + bytes <= parts[part].End()) return true;
        if (at != parts[part].End() || ++part >= parts.size()) return false;
        at = parts[part].data;
        return at + bytes <= parts[part].End();
    };
    auto skip = [&](size_t bytes) {
        while (bytes > 0) {
            if (!ready(1)) return false;
            const size_t step = std::min(bytes, parts[part].End() - at);
            at += step;
            bytes -= step;
        }
        return true;
    };
    for (uint32_t n = 0; n < count; ++n) {
        if (!ready(3)) return std::nullopt;
        size_t chars = U16(b, at);
        unsigned flags = b[at + 2];
        at += 3;
        const size_t runs = (flags & 0x08) && ready(2) ? U16(b, at) : 0;
        if (flags & 0x08) at += 2;
        const size_t extension = (flags & 0x04) && ready(4) ? U32(b, at) : 0;
        if (flags & 0x04) at += 4;
        if (at > parts[part].End()) return std::nullopt;
        while (chars > 0) {
            const size_t width = (flags & 0x01) ? 2 : 1;
            if (at == parts[part].End()) {  // the characters go on under a new flag
                if (++part >= parts.size() || parts[part].length < 1) return std::nullopt;
                at = parts[part].data;
                flags = b[at++];
            }
            const size_t here = std::min(chars, (parts[part].End() - at) / width);
            if (here == 0) return std::nullopt;
            at += here * width;
            chars -= here;
        }
        if (!skip(4 * runs + extension)) return std::nullopt;
    }
    return count;
}

// The fixed lengths of the cell and table records the library reads.
bool LengthHolds(const Bytes& b, const Rec& r) {
    switch (r.type) {
        case kNumber: return r.length == 14;
        case kRk: case kLabelSst: return r.length == 10;
        case kBoolErr: return r.length == 8;
        case kBlank: return r.length == 6;
        case kDimensions: return r.length == 14;
        case kRow: return r.length == 16;
        case kXf: return r.length == 20;
        case kCodePage: case kDateMode: return r.length == 2;
        case kFormula: return r.length >= 22 && 22 + size_t{U16(b, r.data + 20)} <= r.length;
        case kMulRk: case kMulBlank: {
            const size_t each = r.type == kMulRk ? 6 : 2;
            if (r.length < 6 + each || (r.length - 6) % each != 0) return false;
            return U16(b, r.End() - 2) + 1u == U16(b, r.data + 2) + (r.length - 6) / each;
        }
        case kLabel: return TextFillsRecord(b, r, 6, 2);
        case kFormat: return TextFillsRecord(b, r, 2, 2);
        case kFont: return TextFillsRecord(b, r, 14, 1);
        case kBoundSheet: return TextFillsRecord(b, r, 6, 1);
        case kString: return TextFillsRecord(b, r, 0, 2);
        default: return true;
    }
}

// A formula's stored result: a number, or under the mark 0xFFFF in its last two bytes a special
// value of the kind its first byte names (a text, a truth value, an error, an empty text). A kind
// the format does not have is no result this reader could tell.
bool FormulaResultKnown(const Bytes& b, const Rec& r) {
    return U16(b, r.data + 12) != 0xFFFF || b[r.data + 6] <= 3;
}

bool IsCell(uint16_t type) {
    switch (type) {
        case kFormula: case kMulRk: case kMulBlank: case kLabelSst: case kBlank: case kNumber: case kLabel:
        case kBoolErr: case kRk: return true;
        default: return false;
    }
}

// A sheet's range: its first row and column, and those past its last.
struct Range {
    uint32_t firstRow = 0, endRow = 0;
    uint16_t firstCol = 0, endCol = 0;
};

// A sheet's range as its record gives it, within the 65536 rows and 256 columns a sheet of this
// version has; nothing for any other.
std::optional<Range> SheetRange(const Bytes& b, const Rec& r) {
    const Range range{U32(b, r.data), U32(b, r.data + 4), U16(b, r.data + 8), U16(b, r.data + 10)};
    if (range.firstRow > range.endRow || range.endRow > 65536 || range.firstCol > range.endCol || range.endCol > 256)
        return std::nullopt;
    return range;
}

// Whether each cell of the record names a cell style the workbook has.
bool StylesKnown(const Bytes& b, const Rec& r, size_t styles) {
    if (r.type == kMulRk || r.type == kMulBlank) {
        const size_t each = r.type == kMulRk ? 6 : 2;
        for (size_t at = r.data + 4; at + 2 + 2 <= r.End(); at += each)
            if (U16(b, at) >= styles) return false;
        return true;
    }
    return U16(b, r.data + 4) < styles;
}

bool CellInRange(const Bytes& b, const Rec& r, const std::vector<std::optional<Range>>& ranges) {
    const std::optional<Range>& range = ranges.back();
    if (!range) return false;
    const uint32_t row = U16(b, r.data);
    uint16_t first = U16(b, r.data + 2), last = first;
    if (r.type == kMulRk || r.type == kMulBlank) last = U16(b, r.End() - 2);
    return row >= range->firstRow && row < range->endRow && first >= range->firstCol && last < range->endCol;
}

// The records of the eighth version, in a stream that is not encrypted.
bool ContentsHold(const Bytes& b, const std::vector<Rec>& records) {
    std::optional<uint32_t> sharedTexts;
    size_t styles = 0;
    std::vector<std::optional<Range>> ranges{std::nullopt};  // by part, a chart's inside its sheet's
    std::vector<bool> worksheet{false};
    for (size_t i = 0; i < records.size(); ++i) {
        const Rec& r = records[i];
        const bool continued = i + 1 < records.size() && records[i + 1].type == kContinue;
        if (r.type == kString && continued) continue;  // a long text goes on in the next record
        if (!LengthHolds(b, r)) return false;
        if (r.type == kBof) {
            ranges.emplace_back();
            worksheet.push_back(r.length >= 4 && U16(b, r.data + 2) == kWorksheetPart);
        } else if (r.type == kEof) {
            // A worksheet gives its range before its end: its cells are sized by it.
            if (worksheet.back() && !ranges.back()) return false;
            ranges.pop_back();
            worksheet.pop_back();
        }
        else if (r.type == kDimensions && !(ranges.back() = SheetRange(b, r)))
            return false;
        else if (r.type == kSst && !(sharedTexts = SharedTextCount(b, records, i))) return false;
        else if (r.type == kXf) ++styles;
        if (IsCell(r.type) && (!CellInRange(b, r, ranges) || !StylesKnown(b, r, styles))) return false;
        if (r.type == kLabelSst && (!sharedTexts || U32(b, r.data + 6) >= *sharedTexts)) return false;
        if (r.type == kFormula && !FormulaResultKnown(b, r)) return false;
    }
    return true;
}

// Whether a part of the stream, from one start record to the next, holds more than one range
// record: the library sizes its cells by each and writes past the first.
bool RangeGivenTwice(const std::vector<Rec>& records) {
    int ranges = 0;
    for (const Rec& r : records) {
        if (r.type == kBof) ranges = 0;
        else if (r.type == kDimensions && ++ranges > 1) return true;
    }
    return false;
}

}  // namespace

std::optional<WorkbookRecord> RecordAt(const Bytes& stream, size_t at) {
    if (at + 4 > stream.size()) return std::nullopt;
    const WorkbookRecord r{U16(stream, at), at + 4, U16(stream, at + 2)};
    if (r.End() > stream.size()) return std::nullopt;
    return r;
}

bool WorkbookRecordsAddUp(const Bytes& stream) {
    const std::optional<std::vector<Rec>> records = Records(stream);
    if (!records || RangeGivenTwice(*records)) return false;
    // Each part after the globals is a sheet the workbook lists, once, where the list says it starts.
    std::set<size_t> starts;
    int depth = 0;
    for (const Rec& r : *records) {
        if (r.type == kBof && depth++ == 0 && r.data > 4) starts.insert(r.data - 4);
        if (r.type == kEof) --depth;
    }
    bool encrypted = false;
    std::set<size_t> listed;
    for (const Rec& r : *records) {
        if (r.type == kFilePass) encrypted = true;
        if (r.type == kBoundSheet && (r.length < 4 || !starts.count(U32(stream, r.data)) ||
                                      !listed.insert(U32(stream, r.data)).second))
            return false;
        if (r.type == kEof) break;  // the globals' end
    }
    if (listed.size() != starts.size()) return false;
    const Rec& first = records->front();
    const bool eighth = first.length >= 2 && U16(stream, first.data) == 0x0600;
    return encrypted || !eighth || ContentsHold(stream, *records);
}

}  // namespace suite
