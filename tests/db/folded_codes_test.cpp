// Item codes told apart without regard to ASCII case, as the engine's NOCASE tells them.
#include <gtest/gtest.h>

#include <string>

#include "db/folded_codes.h"

namespace {

std::string Code(int i) { return "G" + std::to_string(100000 + i) + (i % 2 ? "ab" : "AB"); }

std::string OtherCase(std::string code) {
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return code;
}

// Enough codes to grow the table several times over: every code keeps its place and the spelling
// it was first seen in, whatever letter case it comes in later.
TEST(FoldedCodes, ACodeKeepsItsPlaceAndFirstSpellingInAnyLetterCase) {
    db::FoldedCodes codes;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(codes.Place(Code(i)), static_cast<std::uint32_t>(i));
    for (int i = 0; i < 5000; ++i) {
        const std::string other = OtherCase(Code(i));
        ASSERT_EQ(codes.Place(other), static_cast<std::uint32_t>(i)) << other;
        ASSERT_EQ(codes.Find(other), static_cast<std::uint32_t>(i)) << other;
    }
    EXPECT_EQ(codes.Size(), 5000u);
    EXPECT_EQ(codes.Spelled(1), Code(1));
    // Only ASCII letters fold; a code that differs otherwise, or by a byte, is another.
    for (const char* other : {"", "G100001a", "G100001abx", "G100001ab ", "Ä", "ä"})
        EXPECT_EQ(codes.Find(other), codes.Size()) << other;
    EXPECT_EQ(codes.Place("ä"), 5000u);
    EXPECT_EQ(codes.Place("Ä"), 5001u);
    EXPECT_EQ(codes.Place(""), 5002u);
    EXPECT_EQ(codes.Find(""), 5002u);
}

// Codes of up to seven bytes are folded and compared a word at a time: only the 26 ASCII capitals
// fold, not the bytes beside them nor a byte of a longer character that holds one in its low bits,
// and a code is never another that differs only by trailing zero bytes or its length.
TEST(FoldedCodes, ShortCodesFoldTheirAsciiCapitalsOnly) {
    struct Case {
        std::string code, other;
        bool same;
    };
    const Case cases[] = {
        {"G012599", "g012599", true},        {"AZ-az", "az-AZ", true},           {"M12", "m12", true},
        {"@", "`", false},                   {"[", "{", false},                  {"Z", "z", true},
        {"A", "a", true},                    {"\xC1", "\xE1", false},            {"\xDA", "\xFA", false},
        {"螺栓", "螺栓", true},               {"AB", std::string("AB\0", 3), false}, {"", std::string("\0", 1), false},
        {"ABCDEFG", "abcdefg", true},        {"ABCDEFG", "abcdefgh", false},     {"ABCDEFGH", "abcdefgh", true},
    };
    for (const Case& c : cases) {
        db::FoldedCodes codes;
        const std::uint32_t place = codes.Place(c.code);
        EXPECT_EQ(codes.Find(c.other) == place, c.same) << c.code << " / " << c.other;
        EXPECT_EQ(codes.Place(c.other) == place, c.same) << c.code << " / " << c.other;
        EXPECT_EQ(codes.Find(c.code), place);
    }
}

}  // namespace
