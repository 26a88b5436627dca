#include "suite/base/text.h"

#include <gtest/gtest.h>

namespace {

// Codes compare as the database compares them: A-Z without case, the UTF-8 of names unchanged.
TEST(Text, CaseTouchesOnlyLatinLetters) {
    EXPECT_EQ(suite::Lower("CInvCode_01 物料Ä"), "cinvcode_01 物料Ä");
    EXPECT_EQ(suite::Upper("cinvcode_01 物料ä"), "CINVCODE_01 物料ä");
    EXPECT_TRUE(suite::SameText("cDepCode", "CDEPCODE"));
    EXPECT_TRUE(suite::SameText("部门", "部门"));
    EXPECT_FALSE(suite::SameText("部门", "部门 "));
    EXPECT_FALSE(suite::SameText("ab", "abc"));
    EXPECT_TRUE(suite::SameText("", ""));
}

TEST(Text, TrimTakesOnlyTheBlanksItIsGiven) {
    struct Case { const char* text; const char* blanks; const char* trimmed; };
    const Case cases[] = {
        {"  0001\t\r\n", suite::kBlanks, "0001"},
        {" \t\r\n", suite::kBlanks, ""},
        {"", suite::kBlanks, ""},
        {"a b", suite::kBlanks, "a b"},
        {"\t12\r\n", " \t", "12\r\n"},
        {" \t12 ", " ", "\t12"},
    };
    for (const auto& c : cases) EXPECT_EQ(suite::Trim(c.text, c.blanks), c.trimmed) << c.text;
}

}  // namespace
