// Delimited text: commas (or, in a file whose first line has tabs and no commas, tabs), fields
// in double quotes may hold separators, line breaks and doubled quotes.
#include <fstream>
#include <optional>
#include <sstream>

#include "suite/base/error.h"
#include "suite/files/spreadsheet.h"
#include "suite/base/text_encoding.h"

namespace suite {

// Decodes the whole file, then walks it once, character by character, gathering a field and
// handing it to Put at each separator or line end. An empty line still counts as a row, while a
// line break inside quotes stays in the field and starts none.
Worksheet ReadDelimited(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(-1, "无法读取文件 " + name + ": 文件不能打开");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::optional<std::string> decoded = DecodeTextFile(buffer.str());
    if (!decoded) throw Error(-1, "无法读取文件 " + name + ": 无法识别的文字编码");
    const std::string text = std::move(*decoded);
    if (text.find('\0') != std::string::npos) throw Error(-1, "无法读取文件 " + name + ": 不是文本文件");

    const std::string firstLine = text.substr(0, text.find('\n'));
    // A comma in the first line wins over tabs, even a quoted one.
    const char sep = firstLine.find(',') == std::string::npos && firstLine.find('\t') != std::string::npos ? '\t' : ',';
    Worksheet sheet;
    sheet.file = name;
    int row = 1, col = 1;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Tested before the closing quote, so that "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == sep) {
            sheet.Put(row, col++, field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // Skips the second half of a CR LF pair, which would otherwise add an empty row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            sheet.Put(row++, col, field);
            field.clear();
            col = 1;
        } else {
            field += c;
        }
    }
    if (quoted) throw Error(-1, "无法读取文件 " + name + ": 引号未闭合");
    // The last line may lack a line break; after a final break the field is empty and Put stores
    // nothing.
    sheet.Put(row, col, field);
    return sheet;
}

}  // namespace suite
