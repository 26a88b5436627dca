/*
 * Builds the small pieces that table output shares: escaped text, colours, number cells and the
 * names of output files. The text helpers keep no state and work on their arguments alone.
 * NewOutputPath cleans its name part through SafeNamePart and draws on one counter shared by the
 * whole process. It makes the folder but not the file, so the caller creates that.
 */
#include "suite/files/html_table.h"

#include <atomic>
#include <cstdio>
#include <fstream>

#include "suite/base/decimal.h"
#include "suite/base/error.h"
#include "suite/base/number_format.h"
#include "suite/base/text_encoding.h"
#include "suite/files/output_file.h"

namespace suite {

std::string HtmlEscape(const std::string& text) {
    std::string out;
    // Control characters and bytes that are no text are printed as the console draws them.
    for (char c : EscapedText(text, true)) {
        // The quotes are replaced too, so the result can also stand inside an attribute value.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string CssColour(long colour) {
    // Room for '#', six digits and the closing null; the masks keep each part to two digits. Red
    // is the lowest byte, so 255 gives "#FF0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

TableCell NumberCell(const std::string& stored, int digits) {
    TableCell cell(stored);
    cell.number = true;
    cell.digits = digits;
    // Text that is no number returns here with an empty value, so a workbook falls back on the
    // text; it still counts as a number cell for alignment.
    if (digits < 0 || !Decimal::Parse(stored)) return cell;
    cell.value = stored;
    // Two digits make the pattern "#,##0.00"; zero needs its own pattern so that no bare point is
    // left at the end.
    cell.text = ApplyNumberFormat(stored, digits == 0 ? "#,##0" : "#,##0." + std::string(static_cast<size_t>(digits), '0'));
    return cell;
}

std::string SafeNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Tested byte by byte: a character of three bytes in UTF-8 becomes three underscores.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
        if (out.size() == 40) break;
    }
    return out;
}

std::filesystem::path NewOutputPath(const std::string& folder, const std::string& stem, const std::string& namePart,
                                    const std::string& extension) {
    if (folder.empty()) throw Error(76, "未设置输出目录");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Starts from zero in each run, so the loop below steps past names left by earlier runs; being
    // atomic, it gives threads different numbers.
    static std::atomic<unsigned> counter{0};
    std::string suffix = namePart.empty() ? "" : "-" + SafeNamePart(namePart);
    for (;;) {
        std::string number = std::to_string(++counter);
        // Pads to four digits, 7 to "0007"; the test keeps the unsigned subtraction from wrapping
        // once the number is longer.
        number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
        std::filesystem::path path = std::filesystem::path(folder) / (stem + "-" + number + suffix + extension);
        // Looks only when the folder was made, since exists would overwrite the error kept from
        // create_directories.
        const bool taken = !error && std::filesystem::exists(path, error);
        // A folder that cannot be made or looked into is told as the output's failure.
        if (error) throw Error(kOutputFailed, OutputFailure(path, CauseOfWriteFailure(folder, error.value())));
        if (!taken) return path;
    }
}

std::string WrittenNotice(const std::filesystem::path& path) {
    return "已写入文件: " + (path.parent_path().filename() / path.filename()).string();
}

}  // namespace suite
