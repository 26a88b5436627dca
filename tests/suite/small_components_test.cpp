/*
 * Exercises small services one at a time, each test building its own objects in memory; only the
 * trace test writes a file, in the test temp folder. Where a call log is used, it is handed to the
 * trace, viewer, window, login or report service at construction, and the call must outlast none
 * of them. The recording tests then check the same call from several sides: the service's own list
 * or state, the console text and the log's count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "suite/services/clock.h"
#include "suite/services/debug_trace.h"
#include "suite/base/error.h"
#include "suite/services/guid.h"
#include "suite/services/help_viewer.h"
#include "suite/services/install_location.h"
#include "suite/services/login_local.h"
#include "suite/services/report_service.h"
#include "suite/base/session.h"
#include "suite/services/wait_window.h"

namespace {

TEST(CallLogTest, ConnectionTextsNeverReachTheLog) {
    const std::string cnn =
        "account=/data/a b/account.db;system=/data/s.db;workflow=/data/w.db;meta=/data/m.db;acc=001";
    // A match needs an account key, in either case and not as the tail of a longer word, so
    // "myaccount=3" and a lone acc=001 stay. The blank inside "/data/a b/account.db" does not end
    // the match, but the one after acc=001 does, which keeps " now".
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {cnn, "<connection>"},
        {"open " + cnn + " now", "open <connection> now"},
        {"cnn='" + cnn + "'", "cnn='<connection>'"},
        {"ACCOUNT=/x.db", "<connection>"},
        {"system=/only/system.db", "system=/only/system.db"},  // no account file: not a connection text
        {"myaccount=3", "myaccount=3"},
        {"金额=3; acc=001", "金额=3; acc=001"},
    };
    suite::CallLog log;
    for (const auto& c : cases) {
        EXPECT_EQ(suite::RedactConnectionTexts(c.in), c.out) << c.in;
        // The text goes in as argument and as result because both are kept in the entry and both
        // must be masked.
        log.Append("X", "Y", {c.in}, c.in);
        EXPECT_EQ(log.Entries().back().arguments[0], c.out);
        EXPECT_EQ(log.Entries().back().result, c.out);
    }
    // A registered secret is masked by its literal text, with the same mark, even inside a longer
    // argument.
    log.AddSecret("token-42");
    log.Append("X", "Y", {"with token-42 inside"});
    EXPECT_EQ(log.Entries().back().arguments[0], "with <connection> inside");
}

TEST(DebugTraceTest, MasksConnectionTextsInMemoryAndInTheFile) {
    suite::CallLog log;
    suite::MemoryTrace trace(log);
    const std::string file = testing::TempDir() + "/plenmor-trace.txt";
    // Only the first line is read back below, so a file left by an earlier run must not supply it.
    std::remove(file.c_str());
    trace.SetFile(file);
    trace.WriteTrace("AfterSave cnn=account=/d/a.db;acc=001");
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"AfterSave cnn=<connection>"}));
    // The trace is still open here, so the line must have reached the file by the time WriteTrace
    // returns.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "AfterSave cnn=<connection>");
    std::remove(file.c_str());
}

TEST(GuidTest, VersionFourInTheSuitesLayoutAndFormat) {
    // The first three groups are stored low byte first: 78 56 34 12 is written 12345678, BC 9A as
    // 9ABC and F0 4E as 4EF0. The last eight bytes are written in their stored order.
    suite::GuidBytes known = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0x4E,
                              0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0A};
    EXPECT_EQ(suite::FormatGuid(known), "123456789ABC4EF0810203040506070A");

    suite::RandomGuidSource source(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string text = suite::FormatGuid(source.NewGuid());
        ASSERT_EQ(text.size(), 32u);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        // Through that swap, digit 12 is the high half of byte 7. Digit 16 is the high half of
        // byte 8, whose top bits 10 leave only 8, 9, A or B.
        EXPECT_EQ(text[12], '4') << text;                                          // version
        EXPECT_NE(std::string("89AB").find(text[16]), std::string::npos) << text;  // variant
        seen.insert(text);
    }
    // The set drops duplicates, so 200 entries mean that no value came twice.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(ClockTest, FixedClockIsSetAndAdvanced) {
    suite::FixedClock clock("2024-02-28");
    EXPECT_EQ(clock.Now(), "2024-02-28 00:00:00");
    // 172799 seconds from midnight on the 28th end one second before March 1.
    clock.AdvanceSeconds(2 * 86400 - 1);  // through a leap day
    EXPECT_EQ(clock.Now(), "2024-02-29 23:59:59");
    clock.AdvanceSeconds(1);
    EXPECT_EQ(clock.Today(), "2024-03-01");
    // Set also takes a T between date and time, while Now writes a blank.
    clock.Set("2024-12-31T23:59:59");
    clock.AdvanceSeconds(1);
    EXPECT_EQ(clock.Now(), "2025-01-01 00:00:00");
    for (const char* bad : {"", "2024-02-30", "2024-13-01", "2024-01-01 24:00:00", "24-01-01", "2024-01-01 1:2:3"})
        EXPECT_THROW(clock.Set(bad), suite::Error) << bad;
}

TEST(InstallLocationTest, FoldersFromTheSessionAcceptEitherSeparator) {
    suite::SessionConfig session;
    suite::SessionInstallLocation location(session);
    EXPECT_FALSE(location.InstallFolder());  // cannot be read: nothing touches a file

    // The location was built before these assignments, so it must read the session at each call
    // and not keep a copy.
    session.installFolder = "D:\\suite";
    session.componentFolder = "work\\st";
    EXPECT_EQ(location.InstallFolder(), "D:/suite");
    EXPECT_EQ(location.ComponentFolder(), "work/st");
    EXPECT_EQ(suite::JoinPath(*location.InstallFolder(), "KCGL\\STFrmBillButtonMenu.xml"),
              "D:/suite/KCGL/STFrmBillButtonMenu.xml");
    // Two separators meeting at the joint become one, and the leading one does not make the second
    // part absolute.
    EXPECT_EQ(suite::JoinPath("/opt/suite/", "/help"), "/opt/suite/help");
}

TEST(RecordingServicesTest, HelpAndWaitWindowAreRecordedAndPrinted) {
    suite::CallLog log;
    std::ostringstream console;
    suite::RecordingHelpViewer help(log, &console);
    help.ShowTopic(nullptr, "/opt/suite/help/XJ.HELP.CHM", 0, "计划跟踪.htm");
    ASSERT_EQ(help.Topics().size(), 1u);
    EXPECT_EQ(help.Topics()[0].topic, "计划跟踪.htm");

    suite::RecordingWaitWindow wait(log, &console);
    wait.mStart("正在进行费用定额校验,请稍等...");
    EXPECT_TRUE(wait.IsShowing());
    wait.mQuit();
    EXPECT_FALSE(wait.IsShowing());
    // The topic is printed without its .htm ending, and mQuit adds nothing to the console.
    EXPECT_EQ(console.str(),
              "帮助: “计划跟踪”没有帮助文本 (help/计划跟踪.txt 不在); help commands 列出全部命令\n"
              "正在进行费用定额校验,请稍等...\n");
    EXPECT_EQ(log.Count("WaitWindow", "mStart"), 1u);
    EXPECT_EQ(log.Count("WaitWindow", "mQuit"), 1u);
}

TEST(RecordingServicesTest, TheReportIsRecordedAndNamedInASentence) {
    suite::CallLog log;
    std::ostringstream console;
    suite::SessionConfig session;
    session.userId = "demo";
    suite::LocalLogin login(session, log);
    suite::RecordingReportService reports(log, &console);
    const std::string id = "ST[__]b4b841e3-0c34-4e77-a8ad-2dd45a22728c";
    EXPECT_TRUE(reports.OpenReport(id, login, "", nullptr));
    EXPECT_EQ(reports.Opened(), std::vector<std::string>{id});
    // The sentence gives the report's number and the total in place of its id.
    EXPECT_EQ(console.str(), "报表服务: 打开套件的Tavrel报表 1 (共 5 张); 报表的内容由套件给出, 本模块没有它的窗口\n");
    EXPECT_EQ(log.Count("ReportService", "OpenReport"), 1u);
}

}  // namespace
