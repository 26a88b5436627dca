// A refusal names a way out as a command only to a user who holds the right it needs; to any
// other user it says who can take that step. Driven through the console on the demo company's
// plans of 装配车间: 4 verified, 5 verified and closed.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console.h"
#include "app/demo_documents.h"
#include "suite/console/interaction.h"
#include "suite/services/clock.h"
#include "support/table_snapshot.h"
#include "support/temp_account.h"

namespace rightstest {
namespace {

struct WayOutCase {
    const char* user;
    const char* plan;
    const char* press;
    const char* told;  // what the refusal says after the button's state
};
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.user << " " << c.plan << " " << c.press; }

const WayOutCase kCases[] = {
    // The administrator holds every right: the commands are named.
    {"demo", "4", "check", "先弃审 (press uncheck)"},
    {"demo", "5", "check", "已关闭): 先打开 (press open), 再弃审 (press uncheck)"},
    {"demo", "5", "submit", "单据已关闭: 先打开 (press open)"},
    // The clerk may neither close, open nor unverify: she is told who can.
    {"clerk", "4", "check", "): 由有弃审权限的用户弃审"},
    {"clerk", "5", "check", "已关闭): 先由有关闭/打开权限的用户打开, 再由有弃审权限的用户弃审"},
    {"clerk", "5", "submit", "单据已关闭: 由有关闭/打开权限的用户打开"},
    // The clerk writes plans: adding and changing are named to her.
    {"clerk", "4", "save", "计划没有在编辑: 先增加 (press add) 或修改 (press edit)"},
};

class RefusalWayOut : public ::testing::TestWithParam<WayOutCase> {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), date, err)) << err;
    }
    testsupport::TempAccount account{true};
    const std::string date = suite::SystemClock().Today();
};

TEST_P(RefusalWayOut, NamesTheCommandOnlyToAUserWhoHoldsItsRight) {
    const WayOutCase& c = GetParam();
    app::StationOptions options;
    options.folder = account.Folder().string();
    options.userId = c.user;
    options.date = date;
    suite::ScriptLineSource lines({"menu KY15 " + std::string(c.plan), "press " + std::string(c.press)});
    const std::string before = testsupport::TableSnapshot(account.Db());
    std::ostringstream out;
    {
        app::Console console(options, lines, out);
        console.Run();
    }
    const std::string told = out.str();
    EXPECT_NE(told.find("现在不可用: "), std::string::npos) << told;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    // Nobody is pointed at a step he may not take.
    if (std::string(c.user) != "demo") {
        EXPECT_EQ(told.find("先弃审 (press uncheck)"), std::string::npos) << told;
    }
    EXPECT_EQ(testsupport::TableSnapshot(account.Db()), before);
}

INSTANTIATE_TEST_SUITE_P(DemoPlans, RefusalWayOut, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WayOutCase>& info) {
                             return std::string(info.param.user) + "_" + info.param.plan + "_" + info.param.press;
                         });

}  // namespace
}  // namespace rightstest
