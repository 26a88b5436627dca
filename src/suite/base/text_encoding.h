// Texts for peers that read another encoding than UTF-8 (the print control's GB2312 files),
// converted with the C library's character conversion at the boundary; and the check of text that
// enters from outside (typing, filters, imports, the console) before anything holds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace suite {

// nullopt when the text is not valid in `from` or a character has no form in `to`.
std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to);
inline std::optional<std::string> Utf8ToGb2312(std::string_view text) { return ConvertText(text, "UTF-8", "GB2312"); }
inline std::optional<std::string> Gb2312ToUtf8(std::string_view text) { return ConvertText(text, "GB2312", "UTF-8"); }

// A text file's bytes as UTF-8, its encoding recognised: UTF-8 with or without its byte order
// mark, UTF-16 with its mark, else GB18030 (which holds GBK, what spreadsheet programs write on
// Chinese systems). nullopt when the bytes are none of these.
std::optional<std::string> DecodeTextFile(std::string_view bytes);

// True for text both engines store as it is: well-formed UTF-8 (no stray or truncated byte, no
// overlong form, no surrogate, nothing past U+10FFFF) holding no NUL, which the server cannot
// keep in a text either.
bool IsValidText(std::string_view text);

// The characters of a UTF-8 text, one code point each; nullopt when it is not valid UTF-8.
std::optional<std::u32string> CodePointsOf(std::string_view text);
// One code point appended to a UTF-8 text.
void AppendUtf8(char32_t cp, std::string& out);

// The one refusal of such text, naming where it was entered: "第3行 名称: 不是有效的文字".
std::string InvalidTextMessage(const std::string& where);

}  // namespace suite
