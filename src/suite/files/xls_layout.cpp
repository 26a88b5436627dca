// The compound file and the workbook stream's records are checked whole first: a file whose
// structure does not hold is damaged, and none of it is looked into.
#include "suite/files/xls_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "suite/base/text_encoding.h"
#include "suite/files/compound_file.h"
#include "suite/files/little_endian.h"
#include "suite/files/spreadsheet.h"
#include "suite/files/workbook_records.h"

namespace suite {
namespace {

using Bytes = std::vector<unsigned char>;

using namespace little_endian;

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

// The workbook's globals, up to their end record: the format codes, the cell styles' formats and
// where the first sheet starts; `encrypted` when a record says the stream is encrypted.
struct Globals {
    std::map<int, std::string> codes;  // format index -> code
    std::vector<int> xfFormats;        // cell style -> format index
    std::optional<size_t> firstSheet;
    bool encrypted = false;
    bool date1904 = false;
};

std::optional<Globals> ReadGlobals(const Bytes& b) {
    Globals globals;
    for (size_t at = 0; at + 4 <= b.size();) {
        const std::optional<WorkbookRecord> r = RecordAt(b, at);
        if (!r) return std::nullopt;
        const uint16_t type = r->type;
        const size_t length = r->length, data = r->data, end = r->End();
        if (type == 0x041E && length >= 2) globals.codes[U16(b, data)] = FormatText(b, data + 2, end);
        else if (type == 0x00E0 && length >= 4) globals.xfFormats.push_back(U16(b, data + 2));
        else if (type == 0x0085 && length >= 4 && !globals.firstSheet) globals.firstSheet = U32(b, data);
        else if (type == 0x002F) globals.encrypted = true;
        else if (type == 0x0022 && length >= 2) globals.date1904 = U16(b, data) == 1;
        else if (type == 0x000A) break;
        at = end;
    }
    return globals;
}

// The size of a formula token of the eighth version at `at`, 0 for one not known here.
size_t TokenSize(const Bytes& b, size_t at, size_t end) {
    const unsigned ptg = b[at];
    if (ptg >= 0x03 && ptg <= 0x16) return 1;  // operators, parentheses, the missing argument
    if (ptg == 0x17) {                         // a text: its length, a flag of two bytes a character
        if (at + 3 > end) return 0;
        return 3 + size_t{b[at + 1]} * ((b[at + 2] & 1) ? 2 : 1);
    }
    if (ptg == 0x19) {  // an attribute; a choice carries its jump table
        if (at + 4 > end) return 0;
        return (b[at + 1] & 0x04) ? 4 + 2 * (size_t{U16(b, at + 2)} + 1) : 4;
    }
    switch (ptg) {
        case 0x1C: case 0x1D: return 2;
        case 0x1E: return 3;
        case 0x1F: return 9;
        case 0x01: case 0x02: return 5;
    }
    if (ptg < 0x20) return 0;
    switch ((ptg & 0x1F) | 0x20) {  // the classes of reference, value and array share a size
        case 0x20: return 8;
        case 0x21: return 3;
        case 0x22: return 4;
        case 0x23: case 0x24: case 0x2A: case 0x2C: return 5;
        case 0x25: case 0x2B: case 0x2D: return 9;
        case 0x26: case 0x27: case 0x28: case 0x29: case 0x39: case 0x3A: case 0x3C: return 7;
        case 0x3B: case 0x3D: return 11;
    }
    return 0;
}

// Whether an expression gives only a number: its last step is arithmetic, a number or a sum.
bool GivesOnlyANumber(const Bytes& b, size_t at, size_t end) {
    std::optional<size_t> last;
    bool sum = false;
    while (at < end) {
        const size_t size = TokenSize(b, at, end);
        if (size == 0 || at + size > end) return false;
        if (b[at] == 0x19) sum = sum || (b[at + 1] & 0x10);  // a sum of one argument
        else {
            last = at;
            sum = false;
        }
        at += size;
    }
    if (sum) return true;
    if (!last) return false;
    const unsigned ptg = b[*last];
    return (ptg >= 0x03 && ptg <= 0x07) || (ptg >= 0x12 && ptg <= 0x14) || ptg == 0x1E || ptg == 0x1F;
}

// Functions whose result is a text (TEXT, LEFT, CONCATENATE…) or may be one (a look-up, an
// add-in), by their numbers in the eighth version's function table. IF (1) and CHOOSE (100) give
// what their branches give.
bool TextFunction(unsigned index) {
    switch (index) {
        case 13: case 14: case 28: case 29: case 30: case 31: case 48: case 78: case 101: case 102: case 111:
        case 112: case 113: case 114: case 115: case 116: case 118: case 119: case 120: case 130: case 148:
        case 162: case 207: case 208: case 209: case 210: case 214: case 215: case 219: case 255: case 336:
            return true;
    }
    return false;
}

// The function a token calls, or nullopt for a token that calls none.
std::optional<unsigned> FunctionOf(const Bytes& b, size_t at) {
    const unsigned ptg = b[at];
    if (ptg < 0x20) return std::nullopt;
    const unsigned base = (ptg & 0x1F) | 0x20;
    if (base == 0x21) return U16(b, at + 1) & 0x7FFF;
    if (base == 0x22) return U16(b, at + 2) & 0x7FFF;
    return std::nullopt;
}

// Whether an expression may give a text: its last step is a text, a joining of texts, a function
// that gives or may give a text, a choice (IF, CHOOSE) among steps that make a text, or a cell,
// range or name whose content may be one.
bool MayGiveText(const Bytes& b, size_t at, size_t end) {
    std::optional<size_t> last;
    bool textInside = false;
    while (at < end) {
        const size_t size = TokenSize(b, at, end);
        if (size == 0 || at + size > end) return true;  // a token not known here: no number for sure
        const std::optional<unsigned> function = FunctionOf(b, at);
        textInside = textInside || b[at] == 0x17 || b[at] == 0x08 || (function && TextFunction(*function));
        if (b[at] != 0x19 && b[at] != 0x15) last = at;  // attributes and parentheses are no step
        at += size;
    }
    if (!last) return false;
    const unsigned ptg = b[*last];
    if (ptg == 0x17 || ptg == 0x08 || ptg == 0x01 || ptg == 0x02) return true;
    if (ptg < 0x20) return false;
    if (const std::optional<unsigned> function = FunctionOf(b, *last))
        return *function == 1 || *function == 100 ? textInside : TextFunction(*function);
    return true;  // a cell, a range, a name or an array
}

// A formula whose expression may give a text and whose record stores the number 0 with no text
// after it: what one spreadsheet program writes for a text result in this format ("0300000000598"
// kept as 0). The text is lost; the number is not what the sheet shows.
bool FormulaTextNotKept(const Bytes& b, size_t data, size_t end) {
    if (end - data < 22 || U16(b, data + 12) == 0xFFFF) return false;
    double value = 0;
    std::memcpy(&value, b.data() + data + 6, sizeof value);
    const size_t cce = U16(b, data + 20);
    return value == 0 && data + 22 + cce <= end && MayGiveText(b, data + 22, data + 22 + cce);
}

// A formula record of the first sheet that stores no result; `next` the type of the record after it
// (a shared formula's or an array's record aside).
bool FormulaWithoutResult(const Bytes& b, size_t data, size_t end, uint16_t next) {
    if (end - data < 22) return false;
    if (U16(b, data + 14) & 0x0002) return true;  // to be calculated when opened
    if (U16(b, data + 12) != 0xFFFF) return false;  // a number
    const unsigned kind = b[data + 6];
    if (kind == 0) return next != 0x0207;  // a text whose record never follows
    const size_t cce = U16(b, data + 20);
    return kind == 3 && data + 22 + cce <= end && GivesOnlyANumber(b, data + 22, data + 22 + cce);
}

// A text record's characters (a STRING record's: a count of two bytes, a flag, the characters),
// as UTF-8.
std::string StringRecordText(const Bytes& b, size_t at, size_t end) {
    if (at + 3 > end) return {};
    const size_t count = U16(b, at);
    const size_t width = (b[at + 2] & 0x01) ? 2 : 1;
    std::string text;
    char32_t high = 0;
    for (size_t i = 0, pos = at + 3; i < count && pos + width <= end; ++i, pos += width) {
        const char32_t unit = width == 2 ? U16(b, pos) : b[pos];
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
            continue;
        }
        AppendUtf8(high && unit >= 0xDC00 && unit < 0xE000 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : unit,
                   text);
        high = 0;
    }
    return text;
}

std::string ErrorText(unsigned code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
    }
}

// The result a formula record stores, as the sheet shows it under `format`: a number, a truth
// value, an error, an empty text, or the text of the STRING record at `next`.
std::string FormulaResultText(const Bytes& b, size_t data, size_t next, const std::string& format, bool date1904) {
    if (U16(b, data + 12) != 0xFFFF) {
        double value = 0;
        std::memcpy(&value, b.data() + data + 6, sizeof value);
        if (const int kind = DateFormatKind(format); kind == 1 || kind == 3)
            return SerialDateText(value, date1904, kind == 3);
        std::string text = FixedDigitsText(value, format);
        return text.empty() ? SpreadsheetNumberText(value) : text;
    }
    switch (b[data + 6]) {
        case 0:
            if (next + 4 > b.size() || U16(b, next) != 0x0207) return {};
            return StringRecordText(b, next + 4, std::min(b.size(), next + 4 + U16(b, next + 2)));
        case 1: return b[data + 8] ? "TRUE" : "FALSE";
        case 2: return ErrorText(b[data + 8]);
        default: return {};
    }
}

// The type of the record at `at` past those that belong to the formula before it.
size_t NextRecord(const Bytes& b, size_t at) {
    while (at + 4 <= b.size()) {
        const uint16_t type = U16(b, at);
        if (type != 0x04BC && type != 0x0221 && type != 0x0236) return at;
        at += 4 + U16(b, at + 2);
    }
    return b.size();
}

uint16_t TypeAt(const Bytes& b, size_t at) { return at + 4 <= b.size() ? U16(b, at) : 0; }

// The format a formula's number shows in: its custom code, the built-in dates, the built-in formats
// that fix digits (the library renders the dates of the other cells itself).
std::string ResultFormat(const Globals& globals, size_t xf) {
    if (xf >= globals.xfFormats.size()) return {};
    const int id = globals.xfFormats[xf];
    if (auto found = globals.codes.find(id); found != globals.codes.end()) return found->second;
    if (id >= 14 && id <= 17) return "yyyy-mm-dd";
    if (id == 22) return "yyyy-mm-dd hh:mm";
    return BuiltInFixedFormat(id);
}

// A formula cell: its stored result as the sheet shows it, or that it stores none.
void ReadFormula(const Bytes& b, size_t data, size_t end, const std::string& format, const Globals& globals,
                 XlsLayout& layout) {
    const std::pair<int, int> cell{U16(b, data) + 1, U16(b, data + 2) + 1};
    const size_t next = NextRecord(b, end);
    if (FormulaWithoutResult(b, data, end, TypeAt(b, next))) {
        layout.formulasWithoutResult.insert(cell);
    } else if (FormulaTextNotKept(b, data, end)) {
        layout.formulasWithoutResult.insert(cell);
        layout.formulaTextsNotKept.insert(cell);
    } else {
        layout.formulaTexts[cell] = FormulaResultText(b, data, next, format, globals.date1904);
    }
}

void ReadFirstSheet(const Bytes& b, const Globals& globals, XlsLayout& layout) {
    auto formatOf = [&](size_t xf) -> std::string {
        if (xf >= globals.xfFormats.size()) return {};
        const int id = globals.xfFormats[xf];
        auto found = globals.codes.find(id);
        return found != globals.codes.end() ? found->second : BuiltInFixedFormat(id);
    };
    std::map<std::pair<int, int>, std::string> formats;
    auto put = [&](int row, int col, size_t xf) {
        std::string code = formatOf(xf);
        if (!code.empty()) formats[{row + 1, col + 1}] = code;
    };
    for (size_t at = *globals.firstSheet; at + 4 <= b.size();) {
        const std::optional<WorkbookRecord> r = RecordAt(b, at);
        if (!r) return;
        const uint16_t type = r->type;
        const size_t length = r->length, data = r->data, end = r->End();
        if ((type == 0x0203 || type == 0x027E || type == 0x0006) && length >= 6) {
            put(U16(b, data), U16(b, data + 2), U16(b, data + 4));  // a number, a packed number, a formula
            if (type == 0x0006 && length >= 22) ReadFormula(b, data, end, ResultFormat(globals, U16(b, data + 4)), globals, layout);
        } else if (type == 0x00BD && length >= 6) {
            const int row = U16(b, data), first = U16(b, data + 2);
            for (size_t i = 0; data + 4 + 6 * i + 6 <= end - 2; ++i) put(row, first + static_cast<int>(i), U16(b, data + 4 + 6 * i));
        } else if (type == 0x000A) {
            break;
        }
        at = end;
    }
    layout.formats = std::move(formats);
}

}  // namespace

XlsLayout ReadXlsLayout(const std::string& path) {
    XlsLayout layout;
    std::ifstream in(path, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > kWorkbookBytesLimit) return layout;
    const std::optional<CompoundFile> compound = CompoundFile::Open(std::move(file));
    if (!compound) {
        layout.damaged = true;
        return layout;
    }
    std::optional<Bytes> stream = compound->Stream(u"Workbook");
    if (!stream) stream = compound->Stream(u"Book");  // the older versions' name
    if (!stream) {
        layout.encrypted = compound->Stream(u"EncryptedPackage") || compound->Stream(u"EncryptionInfo");
        layout.damaged = !layout.encrypted;
        return layout;
    }
    layout.damaged = !WorkbookRecordsAddUp(*stream);
    const std::optional<Globals> globals = ReadGlobals(*stream);
    if (globals) layout.encrypted = globals->encrypted;
    // Only the eighth version's records are looked into, and only in a stream that is not encrypted.
    const bool eighth = stream->size() >= 8 && U16(*stream, 0) == 0x0809 && U16(*stream, 4) == 0x0600;
    if (layout.damaged || !globals || layout.encrypted || !eighth) return layout;
    if (globals->firstSheet && *globals->firstSheet < stream->size()) ReadFirstSheet(*stream, *globals, layout);
    return layout;
}

}  // namespace suite
