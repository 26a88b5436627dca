// A line's key as a person types it: the whole number above 0 it names, or none.
#include <gtest/gtest.h>

#include "suite/base/line_key.h"

namespace {

TEST(LineKey, ReadsTheWholeNumberATypedKeyNamesAndNothingElse) {
    struct Case {
        const char* typed;
        std::optional<long long> key;
    } cases[] = {
        {"1", 1},           {"01", 1},          {"+1", 1},        {"001", 1},     {" 1 ", 1},
        {"1.0", 1},         {"4000000123", 4000000123LL},         {"", std::nullopt},
        {"0", std::nullopt}, {"-1", std::nullopt}, {"1.5", std::nullopt}, {"一", std::nullopt},
        {"1 2", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(suite::LineKey(c.typed), c.key) << '"' << c.typed << '"';
}

}  // namespace
