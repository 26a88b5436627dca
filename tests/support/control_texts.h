// Texts holding control, directional or invisible characters, as a careless or hostile person could type them or a file
// could bring them: each with the word of its refusal and the form in which it is drawn once an
// older version had stored it.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ControlText {
    const char* name;
    std::string bytes;
    const char* refusal;  // after "where: "
    std::string drawn;    // as the console, prints and exports show it
};

inline const std::vector<ControlText>& ControlTexts() {
    static const std::vector<ControlText> texts = {
        // Sets the terminal's title, rings, and clears the screen.
        {"ESC and BEL", "X\x1b]0;pwned\x07\x1b[2JY", "含有控制字符", "X\\x1b]0;pwned\\x07\\x1b[2JY"},
        {"BEL", "平垫圈\x07", "含有控制字符", "平垫圈\\x07"},
        {"BS", "0101\x08\x08" "99", "含有控制字符", "0101\\x08\\x0899"},
        {"DEL", "M8\x7f", "含有控制字符", "M8\\x7f"},
        {"C1 CSI, U+009B", "a\xc2\x9b" "2J", "含有控制字符", "a\\u009b2J"},
        {"CR in a code", "0101\r001", "含有控制字符", "0101\\x0d001"},
        {"LF in a name", "平垫圈\nM8", "含有控制字符", "平垫圈\\x0aM8"},
        // Turn what follows around: "Qh5" + U+202E + "Zh5" reads "Qh55hZ"; an isolate does the same
        // within its pair, a mark moves a sign across a figure.
        {"RLO U+202E in a name", "Qh5\xe2\x80\xae" "Zh5", "含有文字方向控制字符", "Qh5\\u202eZh5"},
        {"LRE U+202A in a code", "\xe2\x80\xaa" "0101001", "含有文字方向控制字符", "\\u202a0101001"},
        {"RLI and PDI, U+2067 U+2069", "M8\xe2\x81\xa7" "30\xe2\x81\xa9", "含有文字方向控制字符", "M8\\u206730\\u2069"},
        {"RLM U+200F before a sign", "\xe2\x80\x8f-5", "含有文字方向控制字符", "\\u200f-5"},
        {"ALM U+061C", "平垫圈\xd8\x9c", "含有文字方向控制字符", "平垫圈\\u061c"},
        // Invisible: two codes that look alike differ, a name breaks where nothing shows.
        {"ZWSP U+200B in a code", "0101\xe2\x80\x8b" "001", "含有不可见字符", "0101\\u200b001"},
        {"U+FEFF before a code", "\xef\xbb\xbf" "0101001", "含有不可见字符", "\\ufeff0101001"},
        {"LS U+2028 in a name", "平垫圈\xe2\x80\xa8" "M8", "含有不可见字符", "平垫圈\\u2028M8"},
        {"PS U+2029 after a name", "平垫圈\xe2\x80\xa9", "含有不可见字符", "平垫圈\\u2029"},
        {"U+206A and U+206F", "M8\xe2\x81\xaa" "30\xe2\x81\xaf", "含有不可见字符", "M8\\u206a30\\u206f"},
        {"tab in a code", "0101\t001", "含有制表符", "0101\\x09001"},
    };
    return texts;
}

// True when a screen, page or file text holds a character that acts on its reader: a control
// (other than its line ends), DEL, a C1 control, a directional control or an invisible one.
inline bool HoldsRawControl(const std::string& shown) {
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        const auto next = i + 1 < shown.size() ? static_cast<unsigned char>(shown[i + 1]) : 0;
        const auto third = i + 2 < shown.size() ? static_cast<unsigned char>(shown[i + 2]) : 0;
        if ((c < 0x20 && c != '\n' && !(c == '\r' && next == '\n')) || c == 0x7f) return true;
        if (c == 0xc2 && next >= 0x80 && next < 0xa0) return true;
        if (c == 0xd8 && next == 0x9c) return true;
        if (c == 0xe2 && next == 0x80 && (third == 0x8e || third == 0x8f || (third >= 0xaa && third <= 0xae))) return true;
        if (c == 0xe2 && next == 0x81 && third >= 0xa6 && third <= 0xaf) return true;
        if (c == 0xe2 && next == 0x80 && (third == 0x8b || third == 0xa8 || third == 0xa9)) return true;
        if (c == 0xef && next == 0xbb && third == 0xbf) return true;
    }
    return false;
}

}  // namespace testsupport
