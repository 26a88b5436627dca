/*
 * Checks case folding, trimming and replacement of text against fixed inputs. Trimming and
 * replacement run through tables of cases, where a failing row prints its input text.
 */
#include "suite/base/text.h"
#include "suite/base/text_replace.h"

#include <gtest/gtest.h>

namespace {

// Codes compare as the database compares them: A-Z without case, the UTF-8 of names unchanged.
TEST(Text, CaseTouchesOnlyLatinLetters) {
    EXPECT_EQ(suite::Lower("CInvCode_01 物料Ä"), "cinvcode_01 物料Ä");
    EXPECT_EQ(suite::Upper("cinvcode_01 物料ä"), "CINVCODE_01 物料ä");
    EXPECT_TRUE(suite::SameText("cDepCode", "CDEPCODE"));
    EXPECT_TRUE(suite::SameText("部门", "部门"));
    // Comparison neither trims nor accepts a prefix: one trailing blank or one more letter makes
    // two texts differ.
    EXPECT_FALSE(suite::SameText("部门", "部门 "));
    EXPECT_FALSE(suite::SameText("ab", "abc"));
    EXPECT_TRUE(suite::SameText("", ""));
}

TEST(Text, TrimTakesOnlyTheBlanksItIsGiven) {
    struct Case { const char* text; const char* blanks; const char* trimmed; };
    // The blanks are a set of characters, and trimming stops at the first one outside it. With
    // only a space given, " \t12 " loses its outer spaces but keeps the tab.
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

// A replacement is not searched again: a text that holds what it replaces comes out once.
TEST(Text, ReplaceAllReplacesEachOccurrenceOnce) {
    struct Case { const char* text; const char* from; const char* to; const char* replaced; };
    // In "aaa" the first two letters become "a" and the search goes on behind them, where a lone
    // "a" no longer matches, so "aa" results. An empty search text leaves the input as it is.
    const Case cases[] = {
        {"{t}_rv_ins ON {t} WHERE {t}.id", "{t}", "qv_whdep", "qv_whdep_rv_ins ON qv_whdep WHERE qv_whdep.id"},
        {"(cwhcode in ('02'))", "(cwhcode in ('02'))", "(cdepcode in (select cdepcode from w where (cwhcode in ('02'))))",
         "(cdepcode in (select cdepcode from w where (cwhcode in ('02'))))"},
        {"aaa", "aa", "a", "aa"},
        {"物料 物料", "物料", "存货", "存货 存货"},
        {"no match", "x", "y", "no match"},
        {"kept", "", "y", "kept"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(suite::ReplaceAll(c.text, c.from, c.to), c.replaced) << c.text;
}

}  // namespace
