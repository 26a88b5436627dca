// Texts for peers that read another encoding than UTF-8 (the print control's GB2312 files),
// converted with the C library's character conversion at the boundary; and the check of text that
// enters from outside (typing, filters, imports, the console) before anything holds it, and of
// stored text on its way to a person.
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

// Text as it may be drawn for a person (the console, a print, an export), whatever is stored: a
// control character (C0, DEL, C1) would act on the terminal of whoever reads it (its title changed,
// its screen cleared) or spoil a file, so each is drawn as its escape, "\x1b", "\u009b"; so is each
// byte that is no text ("\xff"), each directional control, which would turn the text after it
// around ("\u202e"), and each invisible character that makes a text read otherwise than it is
// stored ("\u200b", "\ufeff", "\u2028"). A backslash stays as it is. With `keepLineBreaks` (a
// message's lines), "\n" and "\r\n" stay line ends.
std::string EscapedText(std::string_view text, bool keepLineBreaks = false);

// The characters of a UTF-8 text, one code point each; nullopt when it is not valid UTF-8.
std::optional<std::u32string> CodePointsOf(std::string_view text);
// One code point appended to a UTF-8 text.
void AppendUtf8(char32_t cp, std::string& out);

// The one refusal of such text, naming where it was entered: "第3行 名称: 不是有效的文字".
std::string InvalidTextMessage(const std::string& where);

// What a text that enters from outside holds that no field may keep, worst first: bytes that are
// no text (or a NUL); a control character (C0 other than tab, DEL, C1), which would act on the
// terminal of whoever is shown the text later; a directional control (U+202A..U+202E,
// U+2066..U+2069, the marks U+200E, U+200F, U+061C), which makes the text read otherwise than it
// is stored, or an invisible character (the zero width space U+200B, U+FEFF, the line and
// paragraph separators U+2028, U+2029, the format controls U+206A..U+206F), which makes two texts
// that look alike differ, whichever comes first; a tab, which a field of one line cannot hold (a
// carriage return is a control character already).
enum class TextFault { None, NotText, Control, Direction, Invisible, Tab };
TextFault FaultOfText(std::string_view text);

// The refusal of a value of a one-line field (every field of the module is one): "备注: 含有控制字符",
// "备注: 含有文字方向控制字符", "备注: 含有不可见字符"; empty text when the value may be kept.
std::string TextRefusal(const std::string& where, std::string_view text);

}  // namespace suite
