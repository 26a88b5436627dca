/*
 * Checks how DisplayDateText turns stored dates into shown ones, going by the text alone or by a
 * flag for the column's kind.
 */
#include "suite/base/display_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayDateText, ShowsDatesWithoutTheirMidnightAndKeepsOtherText) {
    struct Case { const char* stored; const char* shown; };
    // Only a complete date is reshaped; a one-digit day or a trailing letter leaves the text
    // alone. Fractions of a second are dropped.
    const Case cases[] = {
        {"2026-12-10T00:00:00", "2026-12-10"},
        {"2026-12-10 00:00:00", "2026-12-10"},
        {"2026-12-10", "2026-12-10"},
        {"2026-12-10T08:15:30", "2026-12-10 08:15:30"},
        {"2026-12-10T08:15:30.250", "2026-12-10 08:15:30"},
        {"", ""},
        {"12.5", "12.5"},
        {"2026-12-1", "2026-12-1"},
        {"2026-12-10X", "2026-12-10X"},
    };
    for (const auto& c : cases) EXPECT_EQ(suite::DisplayDateText(c.stored), c.shown) << c.stored;
}

TEST(DisplayDateText, FollowsTheColumnKindWhenKnown) {
    EXPECT_EQ(suite::DisplayDateText("2026-12-10T08:15:30", true), "2026-12-10");
    // With false the time is kept even at midnight, and a bare date gains one.
    EXPECT_EQ(suite::DisplayDateText("2026-12-10T00:00:00", false), "2026-12-10 00:00:00");
    EXPECT_EQ(suite::DisplayDateText("2026-12-10", false), "2026-12-10 00:00:00");
    EXPECT_EQ(suite::DisplayDateText("abc", true), "abc");
}

}  // namespace
