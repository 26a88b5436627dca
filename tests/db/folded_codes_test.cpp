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

}  // namespace
