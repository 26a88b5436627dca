#include <gtest/gtest.h>

#include "issue/values.h"

namespace {

// A document's number is read whole by the one rule for typed numbers, or refused: never its
// leading digits.
TEST(IssueValues, NumbersAreReadWholeOrRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.5"}, {"  -3", "-3"}, {"+4.", "4"},          {".5", "0.5"},         {"", "0"},
        {" ", "0"},       {"0.000001", "0.000001"}, {"1,250", "1250"}, {"1,250.50", "1250.5"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(issue::ValNumber(text).ToString(), expected) << text;
    for (const char* refused : {"12.5kg", "abc", ".", "-", "-.25x", "1,25,0", "2 000"})
        EXPECT_THROW(issue::ValNumber(refused), suite::Error) << refused;
}

TEST(IssueValues, ConversionsThatMustSucceedRefuseAnythingElse) {
    EXPECT_EQ(issue::WholeNumber(" 121 "), 121);
    EXPECT_EQ(issue::DecimalNumber("3.50").ToString(), "3.5");
    for (const char* bad : {"", "abc", "12kg"}) EXPECT_THROW(issue::DecimalNumber(bad), suite::Error) << bad;
    EXPECT_THROW(issue::WholeNumber("5.5"), suite::Error);
    // A key that is no whole number is bound as text, which matches no numeric key.
    EXPECT_TRUE(std::holds_alternative<long long>(issue::KeyParam("7")));
    EXPECT_TRUE(std::holds_alternative<std::string>(issue::KeyParam("7 or 1=1")));
}

TEST(IssueValues, CodesCompareWithoutCaseAndTrailingBlanks) {
    EXPECT_TRUE(issue::SameCode("BSUSCESS  ", "bsuscess"));
    EXPECT_TRUE(issue::SameCode("", "   "));
    EXPECT_FALSE(issue::SameCode(" PR1", "PR1"));
    EXPECT_FALSE(issue::SameCode("PR1", "PR10"));
}

}  // namespace
