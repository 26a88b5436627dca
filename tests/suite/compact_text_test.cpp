/*
 * Exercises a text type that keeps up to 15 bytes inside itself and longer ones on the heap. The
 * tests move values back and forth across that limit by copy, move and assignment, keep null
 * distinct from empty, and assign a text from a piece of itself.
 */
#include "suite/base/compact_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using suite::CompactText;

// Lengths around the 15 bytes kept inside, and a Chinese text whose bytes cross it.
const std::string kTexts[] = {"", "1", std::string(15, 'a'), std::string(16, 'b'), std::string(300, 'c'),
                              "装配车间", "装配车间装配车间"};

TEST(CompactText, KeepsTextsOfEveryLengthThroughCopyMoveAndReassignment) {
    for (const std::string& text : kTexts) {
        CompactText kept(text);
        EXPECT_EQ(kept.Str(), text);
        EXPECT_EQ(kept.Empty(), text.empty());

        CompactText copy(kept);
        CompactText moved(std::move(kept));
        EXPECT_EQ(copy.Str(), text);
        EXPECT_EQ(moved.Str(), text);
        EXPECT_TRUE(kept.Empty());  // a moved-from text is left empty

        // Each pair of lengths is tried, so a target goes from inside to heap and back. The copy
        // is the source every time round and must survive being assigned from.
        for (const std::string& other : kTexts) {
            CompactText target(other);
            target = copy;
            EXPECT_EQ(target.Str(), text) << other;
            target = CompactText(other);
            EXPECT_EQ(target.Str(), other) << text;
        }
    }
}

TEST(CompactText, NullIsKeptApartFromTheEmptyTextUntilATextIsAssigned) {
    CompactText null;
    null.SetNull();
    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(null.Empty());
    EXPECT_FALSE(null == CompactText(""));
    CompactText copy(null);
    CompactText assigned(std::string(20, 'z'));
    assigned = null;
    CompactText moved(std::move(copy));
    for (const CompactText* t : {&assigned, &moved}) {
        EXPECT_TRUE(t->IsNull());
        EXPECT_EQ(t->Str(), "");
    }
    moved.Assign("");
    EXPECT_FALSE(moved.IsNull());
    // Thirty bytes are on the heap, so this nulls a text that owns a buffer.
    CompactText longText(std::string(30, 'q'));
    longText.SetNull();
    EXPECT_TRUE(longText.IsNull());
}

// The view points into the very storage being replaced, so the bytes must be taken before that
// storage is freed or overwritten. Of 44 bytes, 4 remain and fit inside; of 20, 18 remain, still
// over 15.
TEST(CompactText, TakesAPieceOfItsOwnText) {
    CompactText longText(std::string(40, 'x') + "tail");
    longText.Assign(longText.View().substr(40));  // shorter: moves inside
    EXPECT_EQ(longText.Str(), "tail");
    CompactText again(std::string(20, 'y'));
    again.Assign(again.View().substr(2));  // still on the heap
    EXPECT_EQ(again.Str(), std::string(18, 'y'));
    CompactText shortText("abcdef");
    shortText.Assign(shortText.View().substr(3));
    EXPECT_EQ(shortText.Str(), "def");
}

}  // namespace
