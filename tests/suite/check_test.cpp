#include "suite/base/check.h"

#include <gtest/gtest.h>

#include "suite/base/error.h"

namespace {

// A broken invariant keeps the number the callers' handlers know and says what broke and where,
// by the file's name alone; one that holds raises nothing.
TEST(Check, ABrokenInvariantNamesWhatBrokeAndTheLineThatFoundIt) {
    EXPECT_NO_THROW(suite::Require(true, "分页条件未设置"));
    const int line = __LINE__ + 2;
    try {
        suite::Require(false, "分页条件未设置");
        FAIL() << "no error raised";
    } catch (const suite::Error& e) {
        EXPECT_EQ(e.Number(), 91);
        EXPECT_EQ(std::string(e.Description()), "分页条件未设置 (check_test.cpp:" + std::to_string(line) + ")");
    }
    try {
        suite::Broken(std::string("编号规则缺少属性 ") + "允许手工修改");
    } catch (const suite::Error& e) {
        EXPECT_EQ(e.Number(), suite::kBrokenInvariant);
        EXPECT_EQ(std::string(e.Description()).rfind("编号规则缺少属性 允许手工修改 (check_test.cpp:", 0), 0u);
    }
}

}  // namespace
