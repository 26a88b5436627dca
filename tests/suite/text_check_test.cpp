// What counts as text where it enters: well-formed UTF-8 both engines store unchanged.
#include <gtest/gtest.h>

#include "suite/base/text_encoding.h"
#include "suite/files/html_table.h"
#include "support/bad_texts.h"
#include "support/control_texts.h"
#include "suite/console/interaction.h"

namespace {

TEST(TextCheckTest, WellFormedTextPassesToTheEdgesOfTheCodeRange) {
    const char* texts[] = {
        "",
        "plain",
        "平垫圈 M8",
        "\xc2\x80",           // U+0080, the first two-byte character
        "\xed\x9f\xbf",       // U+D7FF, just below the surrogates
        "\xee\x80\x80",       // U+E000, just above them
        "\xef\xbf\xbf",       // U+FFFF
        "\xf0\x9f\x94\xa9",   // a four-byte character
        "\xf4\x8f\xbf\xbf",   // U+10FFFF, the last one
    };
    for (const char* text : texts) {
        EXPECT_TRUE(suite::IsValidText(text)) << text;
        // Its characters, written back, give the same text.
        const auto points = suite::CodePointsOf(text);
        ASSERT_TRUE(points) << text;
        std::string again;
        for (char32_t cp : *points) suite::AppendUtf8(cp, again);
        EXPECT_EQ(again, text);
    }
    EXPECT_EQ(suite::CodePointsOf("a平\xf0\x9f\x94\xa9"), (std::u32string{U'a', U'平', U'\U0001F529'}));
    for (const char* broken : {"\x80", "\xe5\xb9", "\xc3(", "\xf8\x88\x80\x80\x80"})
        EXPECT_FALSE(suite::CodePointsOf(broken)) << broken;
}

TEST(TextCheckTest, BytesThatAreNoTextAreRefused) {
    for (const testsupport::BadText& bad : testsupport::BadTexts()) EXPECT_FALSE(suite::IsValidText(bad.bytes)) << bad.name;
    // Each lead byte that can never start a character.
    for (int lead : {0x80, 0xbf, 0xc0, 0xc1, 0xf5, 0xff}) EXPECT_FALSE(suite::IsValidText(std::string(1, char(lead)) + "\x80"));
    EXPECT_EQ(suite::InvalidTextMessage("第3行 名称"), "第3行 名称: 不是有效的文字");
}

// Control characters are refused by the place named, tabs by themselves; what is printable,
// wide or just past the C1 controls passes.
TEST(TextCheckTest, ControlCharactersAreRefusedByThePlace) {
    for (const testsupport::ControlText& c : testsupport::ControlTexts())
        EXPECT_EQ(suite::TextRefusal("备注", c.bytes), std::string("备注: ") + c.refusal) << c.name;
    EXPECT_EQ(suite::TextRefusal("备注", std::string("a\0b", 3)), "备注: 不是有效的文字");
    EXPECT_EQ(suite::TextRefusal("备注", "ab\xff\x1b"), "备注: 不是有效的文字");  // no text before control
    // The worse of two faults is named: a control before a directional one, either before a tab.
    EXPECT_EQ(suite::TextRefusal("备注", "\t\xe2\x80\xae" "a\x1b"), "备注: 含有控制字符");
    EXPECT_EQ(suite::TextRefusal("备注", "a\tb\xe2\x81\xa6"), "备注: 含有文字方向控制字符");
    EXPECT_EQ(suite::TextRefusal("备注", "a\tb\xe2\x80\x8b\xe2\x80\xae"), "备注: 含有不可见字符");  // the first hidden one
    EXPECT_EQ(suite::TextRefusal("备注", "\xe2\x80\xae" "a\xef\xbb\xbf"), "备注: 含有文字方向控制字符");
    // Neighbours of the hidden characters are text: a hair space before U+200B, a zero-width
    // joiner, a hyphen, the hyphenation point before U+2028, the narrow no-break space after U+202E,
    // U+2065 and the superscript zero around U+2066..U+206F, Arabic signs beside U+061C, the
    // ligature before U+FEFF and the full-width exclamation mark after it.
    for (const char* fine : {"", "平垫圈 M8×30", "\xc2\xa0" /* U+00A0, past the C1 controls */, "~", "\xe2\x80\x8a",
                             "\xe2\x80\x8d", "\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xaf", "\xe2\x81\xa5\xe2\x81\xb0",
                             "\xd8\x9b\xd8\x9d", "\xef\xbb\xbc\xef\xbc\x81"}) {
        EXPECT_EQ(suite::TextRefusal("备注", fine), "") << fine;
        EXPECT_EQ(suite::EscapedText(fine), fine);
    }
}

// Stored text is drawn with its controls and stray bytes escaped; a message keeps its line ends
// and nothing else.
TEST(TextCheckTest, StoredTextIsDrawnEscaped) {
    for (const testsupport::ControlText& c : testsupport::ControlTexts())
        EXPECT_EQ(suite::EscapedText(c.bytes), c.drawn) << c.name;
    EXPECT_EQ(suite::EscapedText(std::string("a\0b\xff\xe5\x9e", 6)), "a\\x00b\\xff\\xe5\\x9e");
    EXPECT_EQ(suite::EscapedText("C:\\plans 平垫圈"), "C:\\plans 平垫圈");
    EXPECT_EQ(suite::EscapedText("单据[P1\x1b[2J]\r\n处理中断\n\r", true), "单据[P1\\x1b[2J]\r\n处理中断\n\\x0d");
    EXPECT_EQ(suite::EscapedText("a\r\nb"), "a\\x0d\\x0ab");
    // The prints take the same escapes under their own.
    EXPECT_EQ(suite::HtmlEscape("<b>X\x1b]0;pwned\x07</b>"), "&lt;b&gt;X\\x1b]0;pwned\\x07&lt;/b&gt;");
}

// A console line with a control character goes nowhere; a tab between words becomes a blank and
// says so, one around the line says nothing.
TEST(TextCheckTest, AConsoleLineIsRefusedOrItsTabsSaid) {
    for (const testsupport::ControlText& c : testsupport::ControlTexts()) {
        SCOPED_TRACE(c.name);
        suite::ConsoleLine line = suite::CheckConsoleLine("head ccode " + c.bytes);
        if (std::string(c.refusal) == "含有制表符") {
            EXPECT_EQ(line.refusal, "");
            EXPECT_EQ(line.text, "head ccode 0101 001");
            EXPECT_EQ(line.notice, "注意: 输入行中的制表符已换成空格");
        } else {
            EXPECT_EQ(line.refusal, std::string("输入行: ") + c.refusal);
            EXPECT_EQ(line.text, "");
        }
    }
    suite::ConsoleLine indented = suite::CheckConsoleLine("\tpress save\t");
    EXPECT_EQ(indented.text, " press save ");
    EXPECT_EQ(indented.notice, "");
    EXPECT_EQ(suite::CheckConsoleLine("a\xff").refusal, "输入行: 不是有效的文字");
}

}  // namespace
