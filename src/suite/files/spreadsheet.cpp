/*
 * Picks the reader for a workbook file, holds the cells of a worksheet and turns stored numbers
 * into the text a sheet shows. ReadFirstWorksheet checks the path, looks at the first bytes and
 * passes the file to ReadXlsx, ReadXls or ReadDelimited, or refuses it with an Error. Worksheet
 * stores cells sparsely, and its Put methods apply the size limits and keep the used range up to
 * date. The text functions go in pairs: DateFormatKind and ElapsedTimeFormat classify a format
 * code, while SerialDateText and ElapsedTimeText write the value; FixedDigitsText does both for
 * plain digit formats.
 */
#include "suite/files/spreadsheet.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/base/text.h"

namespace suite {
namespace {

// Days since 1970-01-01 of a civil date, and back.
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so that a leap day is the last day of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The shift for negative years makes the division round
    // down: year -1 falls in era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. The fraction 153/5 reproduces the month lengths: April, one month on,
    // starts at (153 + 2) / 5 = 31, and May at 308 / 5 = 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // count as a year of its own.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: January and February go back to the following civil year.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

std::string Worksheet::Text(int row, int col) const {
    auto found = cells.find({row, col});
    return found == cells.end() ? std::string() : found->second;
}

// The callers count on these helpers to throw: Put stores the cell right after the checks and has
// no return of its own there.
void RefuseLargeWorkbook(const std::string& name, const std::string& what) {
    throw Error(-1, "工作簿过大: " + name + " " + what);
}

void RefuseProtected(const std::string& name) {
    throw Error(-1, "无法读取工作簿: " + name + " 有密码保护, 请在表格程序中去掉密码后另存再导入");
}

void RefuseDamaged(const std::string& name, const std::string& what) {
    throw Error(-1, "无法读取工作簿 " + name + ": " + what + ", 请在表格程序中打开并另存后再导入");
}

void RefuseOtherKind(const std::string& name, const std::string& kind) {
    throw Error(-1, "无法读取工作簿: " + name + " 是" + kind + ", 请在表格程序中另存为 .xlsx 或 .xls");
}

void RefuseLongWorksheet(const std::string& name) {
    RefuseLargeWorkbook(name, "超过 " + std::to_string(kWorksheetRowLimit) + " 行");
}

void Worksheet::Put(int row, int col, const std::string& text) {
    // An empty text neither widens the used range nor clears a text already stored in the cell.
    if (text.empty()) return;
    if (row > kWorksheetRowLimit) RefuseLongWorksheet(file);
    // At the limit a cell that already exists can still be replaced; only a new one is refused.
    if (cells.size() >= kWorksheetCellLimit && !cells.count({row, col}))
        RefuseLargeWorkbook(file, "超过 " + std::to_string(kWorksheetCellLimit) + " 个单元格");
    cells[{row, col}] = text;
    Widen(row, col);
}

void Worksheet::PutFormulaWithoutResult(int row, int col) {
    if (row > kWorksheetRowLimit) RefuseLongWorksheet(file);
    // Counted apart from the cells with text, against the same limit.
    if (formulasWithoutResult.size() >= kWorksheetCellLimit)
        RefuseLargeWorkbook(file, "超过 " + std::to_string(kWorksheetCellLimit) + " 个单元格");
    formulasWithoutResult.insert({row, col});
    Widen(row, col);
}

void Worksheet::Widen(int row, int col) {
    // A lastRow of 0 means that nothing is stored yet, so rows must count from 1: a first cell in
    // row 0 would leave the sheet looking empty, and the next call would overwrite its range.
    if (lastRow == 0) {
        firstRow = lastRow = row;
        firstCol = lastCol = col;
        return;
    }
    firstRow = std::min(firstRow, row);
    lastRow = std::max(lastRow, row);
    firstCol = std::min(firstCol, col);
    lastCol = std::max(lastCol, col);
}

std::string SpreadsheetNumberText(double value) {
    if (!std::isfinite(value)) return "#NUM!";
    // Also keeps the sign of a negative zero out of the text.
    if (value == 0) return "0";
    char buffer[64];
    const double magnitude = std::fabs(value);
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double, so 0.1 stays "0.1". Fixed notation keeps ordinary numbers free of exponents; outside
    // this range it would print long runs of digits, where 1e20 now gives "1e+20".
    auto format = magnitude >= 1e-9 && magnitude < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (ec != std::errc()) return "#NUM!";
    return std::string(buffer, end);
}

// Gives an empty text whenever the format shows more than plain digits, so empty means "not
// handled here", not "shows nothing". Thousands commas are accepted but not written: 1234.5 under
// "#,##0.00" gives "1234.50".
std::string FixedDigitsText(double value, const std::string& formatCode) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return {};
    // The first section only, and only for numbers it shows alone: a section for negative
    // numbers may add signs or brackets of its own.
    bool quoted = false, sections = false;
    size_t end = formatCode.size();
    for (size_t i = 0; i < formatCode.size(); ++i) {
        if (formatCode[i] == '"') quoted = !quoted;
        if (formatCode[i] == ';' && !quoted) {
            end = i;
            sections = true;
            break;
        }
    }
    if (sections && value < 0) return {};
    int integerZeros = 0, decimalZeros = 0, decimalPlaces = 0;
    bool point = false, zeroSeen = false, commaPending = false;
    for (size_t i = 0; i < end; ++i) {
        const char c = formatCode[i];
        // Passes over a whole bracket, such as a colour: "[Red]0.00" counts as "0.00".
        if (c == '[') {
            const size_t close = formatCode.find(']', i);
            if (close == std::string::npos || close >= end) return {};
            i = close;
        } else if (c == '_' || c == '*') {
            ++i;  // the width of the next character, or a fill: no digit of the number
        } else if (c == '0' || c == '#' || c == '?') {
            zeroSeen = zeroSeen || c == '0';
            commaPending = false;
            if (!point) integerZeros += c == '0';
            else {
                ++decimalPlaces;
                decimalZeros += c == '0';
            }
        } else if (c == '.' && !point) {
            // A comma right before the point scales the number just as one at the end does.
            if (commaPending) return {};
            point = true;
        } else if (c == ',' && !point) {
            // Stays pending until another digit place follows, which shows that it only groups
            // thousands.
            commaPending = true;
        } else {
            return {};  // texts, signs, exponents, percents, fractions: not fixed digits only
        }
    }
    // A comma after the last digit place divides by a thousand: the sheet shows another number.
    if (!zeroSeen || commaPending) return {};
    // Goes through the shortest decimal text so that the places are worked out from the digits
    // 1.005, not from the binary value slightly below them.
    std::optional<Decimal> number = Decimal::Parse(SpreadsheetNumberText(value));
    if (!number) return {};
    std::string text = number->Fixed(decimalPlaces);
    const bool negative = !text.empty() && text[0] == '-';
    // Without the sign, the length of the whole part counts digits only, as the zero padding below
    // needs.
    if (negative) text.erase(0, 1);
    if (decimalPlaces > decimalZeros) {
        // Optional places (#, ?) show only the digits that are not trailing zeros.
        size_t keep = text.size() - static_cast<size_t>(decimalPlaces - decimalZeros);
        while (text.size() > keep && text.back() == '0') text.pop_back();
        // With no fixed decimal place the point can be left bare: under "0.##" the value 2 goes
        // from "2.00" to "2." and then "2".
        if (text.back() == '.') text.pop_back();
    }
    const size_t whole = std::min(text.find('.'), text.size());
    // "000" turns 7 into "007".
    if (static_cast<int>(whole) < integerZeros) text.insert(0, static_cast<size_t>(integerZeros) - whole, '0');
    // A negative number rounded to nothing loses its sign: -0.001 under "0.00" is "0.00".
    if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
    return text;
}

// Format ids that stand for a code without the file spelling it out. The empty text for other ids
// makes FixedDigitsText give nothing as well.
std::string BuiltInFixedFormat(int id) {
    switch (id) {
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        default: return {};
    }
}

std::string SerialDateText(double serial, bool date1904, bool withTime) {
    // A value outside the range of dates is shown as the plain number.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return SpreadsheetNumberText(serial);
    long long day = static_cast<long long>(std::floor(serial));
    long long seconds = std::llround((serial - static_cast<double>(day)) * 86400.0);
    // Rounding to whole seconds can fill the day: 1.999999 gives 86400 seconds, which must become
    // midnight of day 2 rather than 24:00:00.
    if (seconds >= 86400) {
        ++day;
        seconds -= 86400;
    }
    std::string date;
    if (!date1904 && day == 60) {
        date = "1900-02-29";  // the day the 1900 system counts although it never was
    } else {
        // In the 1900 system day 1 is 1900-01-01, so days count from 1899-12-31. After the
        // invented day 60 the base moves back by one: day 59 is 1900-02-28 and day 61 is
        // 1900-03-01. In the 1904 system day 0 is 1904-01-01 itself.
        long long base = date1904 ? DaysFromCivil(1904, 1, 1) : DaysFromCivil(1899, 12, day < 60 ? 31 : 30);
        int y, m, d;
        CivilFromDays(base + day, y, m, d);
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
        date = text;
    }
    if (!withTime) return date;
    char time[64];
    std::snprintf(time, sizeof time, " %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return date + time;
}

namespace {

// "[h]", "[mm]", "[ss]": hours, minutes or seconds counted past their day, hour or minute.
bool ElapsedBracket(const std::string& inside) {
    // Expects lower case and the text without its brackets. All characters must equal the first,
    // so "hh" passes while "h:mm" and "red" do not.
    return !inside.empty() && inside.find_first_not_of(inside[0]) == std::string::npos &&
           (inside[0] == 'h' || inside[0] == 'm' || inside[0] == 's');
}

}  // namespace

bool ElapsedTimeFormat(const std::string& formatCode) {
    // Only the first section counts; without a semicolon, find gives npos and substr takes the
    // whole code.
    const std::string code = Lower(formatCode.substr(0, formatCode.find(';')));
    for (size_t open = code.find('['); open != std::string::npos; open = code.find('[', open + 1)) {
        const size_t close = code.find(']', open + 1);
        if (close == std::string::npos) return false;
        // Any other bracket is passed over, so "[Red][h]:mm" is still found to be elapsed time.
        if (ElapsedBracket(code.substr(open + 1, close - open - 1))) return true;
    }
    return false;
}

std::string ElapsedTimeText(double value) {
    if (!std::isfinite(value) || value < 0 || value > 2958466) return SpreadsheetNumberText(value);
    const long long seconds = std::llround(value * 86400.0);
    char text[64];
    // Hours are not wrapped at 24: 1.5 days are 129600 seconds, shown as "36:00:00".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Returns 0 for neither, 1 for a date, 2 for a time and 3 for both: "yyyy-mm-dd hh:mm" gives 3,
// its first "mm" read as the month and the second, after the hours, as minutes.
int DateFormatKind(const std::string& formatCode) {
    // Only the letters of a date or a time count, in the first section, outside quoted texts,
    // escaped characters and brackets; "General" and the exponent's E are no such letters. A
    // bracket of hours, minutes or seconds alone is an elapsed time.
    const std::string code = Lower(formatCode);
    bool date = false, time = false, minuteCanBeMonth = true;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';') break;
        if (c == '"') {
            size_t close = code.find('"', i + 1);
            if (close == std::string::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The next character is literal text, a width or a fill, even when it is a letter such
            // as "d".
            ++i;
        } else if (code.compare(i, 7, "general") == 0) {
            i += 6;
        } else if (code.compare(i, 5, "am/pm") == 0 || code.compare(i, 3, "a/p") == 0) {
            time = true;
            // Moves to the marker's last letter; otherwise the "m" in "am/pm" could be read as a
            // month.
            i += code[i + 1] == 'm' ? 4 : 2;
        } else if (c == '[') {
            size_t close = code.find(']', i + 1);
            if (close == std::string::npos) break;
            if (ElapsedBracket(code.substr(i + 1, close - i - 1))) {
                time = true;
                minuteCanBeMonth = false;
            }
            // Skipped whatever it holds, or the "d" of "[red]" would make a number format a date.
            i = close;
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
            minuteCanBeMonth = false;
        } else if (c == 'm') {
            // Minutes when after hours or before seconds ("mm:ss"), else the month.
            size_t next = code.find_first_not_of("m:. 0", i);
            // The search runs over the rest of the "m" run and the separators: "mm:ss" arrives at
            // "s", "mm-dd" at "-".
            bool beforeSeconds = next != std::string::npos && code[next] == 's';
            if (minuteCanBeMonth && !beforeSeconds) date = true;
            else time = true;
        }
    }
    if (date) return time ? 3 : 1;
    return time ? 2 : 0;
}

std::string ColumnLetters(int col) {
    std::string letters;
    // There is no zero digit in column letters, hence the minus one at each step: 26 gives "Z",
    // and 28 gives "B" and then "A" in front, "AB". A column below 1 gives an empty text.
    for (; col > 0; col = (col - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    return letters;
}

Worksheet ReadFirstWorksheet(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::error_code ec;
    // With the error code passed in, a missing path gives a status to test instead of an
    // exception, so each case below gets its own message.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        if (name.empty()) name = std::filesystem::path(path).parent_path().filename().string();  // "dir/"
        throw Error(-1, "不是文件: " + name + " 是文件夹, 请选择其中的工作簿文件");
    }
    // Refused before opening, since opening a pipe, for one, could wait for a writer.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw Error(-1, "不是文件: " + name + ", 请选择工作簿文件");
    if (!std::filesystem::is_regular_file(status))
        throw Error(-1, "无法读取文件 " + std::filesystem::absolute(path, ec).lexically_normal().string() + ": 文件不存在");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(-1, "无法读取文件 " + name + ": 文件不能打开");
    char head[1024] = {};
    in.read(head, sizeof head);
    const std::string start(head, static_cast<size_t>(in.gcount()));
    in.close();
    unsigned char magic[4] = {0, 0, 0, 0};
    // Made unsigned because a plain char may be signed, and 0xD0 would then never compare equal. A
    // file shorter than four bytes leaves zeros.
    for (size_t i = 0; i < 4 && i < start.size(); ++i) magic[i] = static_cast<unsigned char>(start[i]);
    // The embedded formats hold their parts whole; a zip package is bounded part by part.
    if (!(magic[0] == 'P' && magic[1] == 'K') && std::filesystem::file_size(path, ec) > kWorkbookBytesLimit)
        RefuseLargeWorkbook(name, "超过 " + std::to_string(kWorkbookBytesLimit >> 20) + " MB");
    // The content decides, not the extension: a zip package named .xls still goes to ReadXlsx.
    if (magic[0] == 'P' && magic[1] == 'K') return ReadXlsx(path, name);
    if (magic[0] == 0xD0 && magic[1] == 0xCF && magic[2] == 0x11 && magic[3] == 0xE0) return ReadXls(path, name);
    // Files a spreadsheet program saves in its other kinds, known by their first bytes.
    const std::string lowerStart = Lower(start);
    if (lowerStart.find("<office:document") != std::string::npos &&
        lowerStart.find("opendocument.spreadsheet") != std::string::npos)
        RefuseOtherKind(name, " OpenDocument 表格(单个 XML 文件)");
    // Blanks and the bytes of a UTF-8 byte order mark may stand before the first tag.
    const size_t firstTag = lowerStart.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    if (firstTag != std::string::npos &&
        (lowerStart.compare(firstTag, 5, "<html") == 0 || lowerStart.compare(firstTag, 14, "<!doctype html") == 0 ||
         lowerStart.compare(firstTag, 6, "<table") == 0))
        RefuseOtherKind(name, "网页文件(HTML)");
    // Delimited text has no signature, so only here does the extension count. Coming after the
    // checks above, it does not let a web page named .csv be read as cells.
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext == ".csv" || ext == ".txt") return ReadDelimited(path, name);
    throw Error(-1, "无法读取文件 " + name + ": 不是工作簿(可读取 .xlsx、.xls 和 .csv 文件)");
}

}  // namespace suite
