// A print or an export that cannot be written, at the console of either engine: into an output
// folder the station may not write, or onto a full disk. Nothing stands under the output's name
// afterwards, and the person is told in a sentence that names the file and the cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "app/console.h"
#include "app/demo_documents.h"
#include "suite/db/database.h"
#include "suite/services/clock.h"
#include "support/temp_account.h"
#include "support/unwritable_folder.h"

namespace consoletest {
namespace {

namespace fs = std::filesystem;

class OutputFailures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), date, err)) << err;
        fs::create_directories(output);
    }
    // The console's whole output for these lines, on the account in `folder`.
    std::string Run(suite::LineSource& in, const fs::path& folder) {
        std::ostringstream out;
        app::StationOptions options;
        options.folder = folder.string();
        options.userId = "demo";
        options.date = date;
        app::Console(options, in, out).Run();
        return out.str();
    }
    std::string Run(const std::vector<std::string>& lines) {
        suite::ScriptLineSource in(lines);
        return Run(in, account.Folder());
    }
    // The print, preview and export of the plan list, of a plan and of a quota, each told in the one
    // sentence that names its file and cause, straight after the command.
    void ExpectEachOutputRefused(const std::string& cause) {
        const std::vector<std::string> lines = {
            "menu KY16",   "filter ok",     "press print",     "press export",    "close",
            "menu KY15 1", "press print",   "press printview", "press export",    "close",
            "menu KY33",   "press lastpage", "press print",    "press printview", "press export"};
        const std::string out = Run(lines);
        for (const char* stem : {"plan-list-print-", "plan-list-export-", "plan-print-", "plan-preview-", "plan-export-",
                                 "quota-print-", "quota-preview-", "quota-export-"}) {
            const size_t at = out.find(std::string("无法写入文件 output/") + stem);
            ASSERT_NE(at, std::string::npos) << stem << "\n" << out;
            const size_t end = out.find('\n', at);
            EXPECT_TRUE(out.substr(at, end - at).ends_with(": " + cause)) << out.substr(at, end - at);
        }
        // Each output command is answered by its failure under the notice's title, nothing before it.
        for (size_t at = out.find("> press "); at != std::string::npos; at = out.find("> press ", at + 1)) {
            const std::string command = out.substr(at, out.find('\n', at) - at);
            if (command != "> press print" && command != "> press printview" && command != "> press export") continue;
            const size_t said = at + command.size() + 1;
            const std::string told = out.substr(said, out.find('\n', said) - said);
            const size_t title = told.find(": ");
            EXPECT_TRUE(title != std::string::npos && told.compare(title + 2, 26, "无法写入文件 output/") == 0)
                << command << " -> " << told;
        }
        EXPECT_EQ(out.find("单据读取数据错误"), std::string::npos) << out;
        EXPECT_EQ(out.find("已写入文件"), std::string::npos) << out;
        EXPECT_EQ(out.find("xlsx file"), std::string::npos) << out;
    }

    testsupport::TempAccount account{true};
    const std::string date = suite::SystemClock().Today();
    const fs::path output = account.Folder() / "output";
};

TEST_F(OutputFailures, AnOutputFolderWithoutTheRightToWriteGetsNoFile) {
    testsupport::FolderWithoutWriteRight readOnly(output);
    ExpectEachOutputRefused("没有写入文件夹 output 的权限, 请管理员开放权限或换一个文件夹");
    EXPECT_EQ(testsupport::NamesIn(output), "");
}

TEST_F(OutputFailures, AFullDiskGetsNoFile) {
    testsupport::SmallDisk disk(output, 64 * 1024);
    if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
    disk.Fill();
    ExpectEachOutputRefused("磁盘已满, 请腾出磁盘空间后再试");
    EXPECT_EQ(testsupport::NamesIn(output), "filler");
}

// A line source that fills the disk just before it gives `at`.
class FillingLines : public suite::LineSource {
public:
    FillingLines(std::vector<std::string> lines, const std::string& at, const testsupport::SmallDisk& disk)
        : lines_(std::move(lines)), at_(at), disk_(disk) {}
    std::optional<std::string> NextLine() override {
        if (next_ >= lines_.size()) return std::nullopt;
        if (lines_[next_] == at_) disk_.Fill();
        return lines_[next_++];
    }
    bool Interactive() const override { return false; }

private:
    std::vector<std::string> lines_;
    std::string at_;
    const testsupport::SmallDisk& disk_;
    size_t next_ = 0;
};

// The account's own disk fills while a plan is typed: the save says the disk is full, from the
// first word on, stores nothing, and the plan typed stays in the window.
TEST_F(OutputFailures, AFullDiskDuringASaveIsToldAsAFullDisk) {
    if (account.Db().GetDialect() == suite::Dialect::Server) GTEST_SKIP() << "a server account's disk is the server's";
    const long long plans = account.Db().Scalar("select count(*) from qv_MaterialAppVouch")->Int();
    const fs::path small = account.Folder() / "small-disk";
    uintmax_t size = 0;
    for (const auto& entry : fs::directory_iterator(account.Folder()))
        if (entry.is_regular_file()) size += entry.file_size();
    testsupport::SmallDisk disk(small, size + 4 * 1024 * 1024);  // room for the engine's log and shared memory
    if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
    account.Db().Close();
    for (const auto& entry : fs::directory_iterator(account.Folder()))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), small / entry.path().filename());
    FillingLines in({"menu KY15", "press add", "head 部门编码 0102", "head 需求类型编码 01", "cell 1 存货编码 0201004",
                     "cell 1 数量 40", "press save", "expect cell 1 数量 40.00"},
                    "press save", disk);
    const std::string said = Run(in, small);
    const size_t save = said.find("> press save\n");
    ASSERT_NE(save, std::string::npos) << said;
    const std::string told = said.substr(save + 14, said.find('\n', save + 14) - save - 14);
    EXPECT_NE(told.find("磁盘已满"), std::string::npos) << said;
    EXPECT_EQ(said.find("单据读取数据错误"), std::string::npos) << said;
    EXPECT_EQ(said.find("expect 失败"), std::string::npos) << said;
    suite::Connection after;
    after.Open(suite::ConnectionText::ForFolder(small.string(), "001").ToString());
    EXPECT_EQ(after.Scalar("select count(*) from qv_MaterialAppVouch")->Int(), plans);
}

}  // namespace
}  // namespace consoletest
