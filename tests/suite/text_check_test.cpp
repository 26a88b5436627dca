// What counts as text where it enters: well-formed UTF-8 both engines store unchanged.
#include <gtest/gtest.h>

#include "suite/base/text_encoding.h"
#include "support/bad_texts.h"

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

}  // namespace
