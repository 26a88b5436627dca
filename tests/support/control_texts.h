// Texts holding control characters, as a careless or hostile person could type them or a file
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
        {"tab in a code", "0101\t001", "含有制表符", "0101\\x09001"},
    };
    return texts;
}

}  // namespace testsupport
