// Control characters at the console, on the account of either engine: a line that holds one is
// refused before any window reads it, a tab between words is said, and what an older version
// stored with controls in it reaches the terminal escaped.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console.h"
#include "app/demo_documents.h"
#include "suite/services/clock.h"
#include "support/control_texts.h"
#include "support/table_snapshot.h"
#include "support/temp_account.h"

namespace consoletest {
namespace {

class ConsoleControls : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), date, err)) << err;
    }
    // The console's whole output for these lines, and its exit code.
    std::string Run(const std::vector<std::string>& lines, int& rc) {
        suite::ScriptLineSource in(lines);
        std::ostringstream out;
        {
            app::StationOptions options;
            options.folder = account.Folder().string();
            options.userId = "demo";
            options.date = date;
            app::Console console(options, in, out);
            rc = console.Run();
        }
        return out.str();
    }
    static bool Raw(const std::string& screen) { return testsupport::HoldsRawControl(screen); }

    testsupport::TempAccount account{true};
    const std::string date = suite::SystemClock().Today();
};

TEST_F(ConsoleControls, ALineWithAControlCharacterIsRefusedAndATabIsSaid) {
    for (const testsupport::ControlText& c : testsupport::ControlTexts()) {
        SCOPED_TRACE(c.name);
        const std::string before = testsupport::TableSnapshot(account.Db());
        int rc = 0;
        const std::string out = Run({"menu KY15 1", "press edit", "head cmemo " + c.bytes, "press save"}, rc);
        EXPECT_FALSE(Raw(out)) << out;
        if (std::string(c.refusal) == "含有制表符") {
            // Typed with a tab, saved with a blank: said before anything reads the line.
            EXPECT_EQ(rc, 0) << out;
            EXPECT_NE(out.find("> head cmemo 0101 001\n注意: 输入行中的制表符已换成空格\n"), std::string::npos) << out;
            EXPECT_EQ(account.Db().Scalar("select cmemo from qv_MaterialAppVouch where id=1")->Text(), "0101 001");
        } else {
            EXPECT_EQ(rc, 1) << out;
            EXPECT_NE(out.find(std::string("错误: 输入行: ") + c.refusal + "\n"), std::string::npos) << out;
            EXPECT_EQ(testsupport::TableSnapshot(account.Db()), before);
        }
    }
}

// The attack of the report: a memo stored by an older version sets the approver's terminal title
// and clears his screen when he opens the plan list or the plan.
TEST_F(ConsoleControls, AMemoStoredWithControlsReachesTheTerminalEscaped) {
    account.Db().Execute("update qv_MaterialAppVouch set cmemo=? where id=1", {std::string("X\x1b]0;pwned\x07\x1b[2JY")});
    int rc = 0;
    const std::string out = Run({"menu KY16", "filter ok", "close", "menu KY15 1"}, rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_FALSE(Raw(out)) << out;
    EXPECT_NE(out.find("备注: X\\x1b]0;pwned\\x07\\x1b[2JY\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace consoletest
