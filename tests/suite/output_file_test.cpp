// Outputs are whole or absent: every writer (the printed page, the page written row by row, the
// workbook, the workbook written row by row, a text file) writes under a temporary name and takes
// the output's name only when whole; a full disk, a folder without the right to write and a file
// past the process's size limit leave nothing in the folder and say why in a sentence that names
// the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <fstream>
#include <functional>
#include <sstream>

#include "suite/base/error.h"
#include "suite/files/html_table.h"
#include "suite/files/output_file.h"
#include "suite/files/temporary_name.h"
#include "suite/files/table_writer.h"
#include "suite/files/xlsx_table.h"
#include "support/unwritable_folder.h"
#include "support/workbook_file.h"

namespace {

namespace fs = std::filesystem;

// A list of plan lines of real length: 13-digit item codes, names, quantities.
suite::TablePage PlanLines(int rows) {
    suite::TablePage page;
    page.title = "Tavrel单列表";
    page.head = {{suite::TableCell("存货编码"), suite::TableCell("存货名称"), suite::TableCell("数量")}};
    for (int r = 0; r < rows; ++r) {
        const std::string code = std::to_string(6901234500000LL + r * 7919LL);
        page.body.push_back({suite::TableCell(code), suite::TableCell("平垫圈 M" + std::to_string(r % 97) + "×" + code),
                             suite::NumberCell(std::to_string(r * 13 % 1000) + ".25", 2)});
    }
    return page;
}

// Each writer, writing `page` as the file `path`.
struct Writer {
    const char* name;
    const char* extension;
    std::function<void(const suite::TablePage&, const fs::path&)> write;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"printed page", ".html", [](const suite::TablePage& p, const fs::path& path) {
             suite::WriteTextFile(path, suite::RenderHtmlPage(p));
         }},
        {"page row by row", ".html", [](const suite::TablePage& p, const fs::path& path) {
             auto writer = suite::OpenHtmlWriter(p, path);
             for (const suite::TableRow& row : p.body) writer->Row(row);
             writer->Finish(p);
         }},
        {"workbook", ".xlsx", [](const suite::TablePage& p, const fs::path& path) {
             suite::WriteWorkbook(p, path.string(), "列表");
         }},
        {"workbook row by row", ".xlsx", [](const suite::TablePage& p, const fs::path& path) {
             auto writer = suite::OpenWorkbookWriter(p, path, "列表");
             for (const suite::TableRow& row : p.body) writer->Row(row);
             writer->Finish(p);
         }},
    };
    return writers;
}

std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const suite::Error& e) {
        EXPECT_EQ(e.Number(), suite::kOutputFailed);
        return e.what();
    }
    return "no failure";
}

class OutputFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    const fs::path home = fs::temp_directory_path() / ("plenmor-output-" + std::to_string(::getpid()));
    const fs::path output = home / "output";
};

TEST_F(OutputFileTest, EachWriterLeavesTheWholeFileUnderItsNameAndNothingElse) {
    const suite::TablePage page = PlanLines(40);
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        fs::create_directories(output);
        const fs::path path = output / (std::string("list-print-0001") + w.extension);
        w.write(page, path);
        EXPECT_EQ(testsupport::NamesIn(output), path.filename().string());
        if (std::string(w.extension) == ".xlsx")
            EXPECT_FALSE(workbooktest::Workbook(path.string()).Find("6901234500000").empty());
        else
            EXPECT_GT(fs::file_size(path), 0u);
        fs::remove_all(output);
    }
}

// What was under the name before stays until the new file is whole: the print control's files
// keep one name from print to print.
TEST_F(OutputFileTest, AFailedWriteLeavesTheFileThatWasUnderTheName) {
    fs::create_directories(output);
    const fs::path path = output / "print-style.xml";
    suite::WriteTextFile(path, "old");
    {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit saved = limit;
        limit.rlim_cur = 1024;
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string failure = FailureOf([&] { suite::WriteTextFile(path, std::string(64 * 1024, 'x')); });
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(failure, "无法写入文件 output/print-style.xml: 文件超出允许的大小, 请缩小范围后再试");
    }
    EXPECT_EQ(testsupport::NamesIn(output), "print-style.xml");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "old");
}

TEST_F(OutputFileTest, AFolderWithoutTheRightToWriteGetsNoFileAndSaysSo) {
    const suite::TablePage page = PlanLines(40);
    fs::create_directories(output);
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path path = output / (std::string("list-export-0001") + w.extension);
        std::string failure;
        {
            testsupport::FolderWithoutWriteRight readOnly(output);
            failure = FailureOf([&] { w.write(page, path); });
        }
        EXPECT_EQ(failure, "无法写入文件 output/" + path.filename().string() +
                               ": 没有写入文件夹 output 的权限, 请管理员开放权限或换一个文件夹");
        EXPECT_EQ(testsupport::NamesIn(output), "");
    }
    // A folder for outputs that cannot be made is told the same way, not in the library's words.
    std::string failure;
    {
        testsupport::FolderWithoutWriteRight readOnly(output);
        failure = FailureOf([&] { suite::NewOutputPath((output / "prints").string(), "list-print", "", ".html"); });
    }
    // The file's number counts on through the process, whatever tests wrote before.
    EXPECT_TRUE(std::regex_match(
        failure, std::regex("无法写入文件 prints/list-print-[0-9]{4,}\\.html: 没有写入文件夹 prints 的权限, 请管理员开放权限或换一个文件夹")))
        << failure;
}

// A full disk part-way through the file: nothing under the output's name, no temporary file left
// taking the room, and the sentence says the disk is full.
TEST_F(OutputFileTest, AFullDiskLeavesNoFileAndSaysTheDiskIsFull) {
    const suite::TablePage page = PlanLines(6000);  // some 200 KiB as a page, more than the disk holds
    testsupport::SmallDisk disk(output, 64 * 1024);
    if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path path = output / (std::string("list-export-0001") + w.extension);
        EXPECT_EQ(FailureOf([&] { w.write(page, path); }),
                  "无法写入文件 output/" + path.filename().string() + ": 磁盘已满, 请腾出磁盘空间后再试");
        EXPECT_EQ(testsupport::NamesIn(output), "");
    }
    // Full before the file begins: the same.
    disk.Fill();
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path path = output / (std::string("list-print-0002") + w.extension);
        EXPECT_EQ(FailureOf([&] { w.write(PlanLines(40), path); }),
                  "无法写入文件 output/" + path.filename().string() + ": 磁盘已满, 请腾出磁盘空间后再试");
        EXPECT_EQ(testsupport::NamesIn(output), "filler");
    }
}

// Where the kernel says why, that is said; where a library lost it, the folder tells.
// A process that begins an export into `folder` and stops inside it; killed, it leaves its
// temporary file behind as a station killed while it wrote does.
class StoppedWriter {
public:
    explicit StoppedWriter(const fs::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            suite::OutputFile file(folder / "plan-list-export-0002.xlsx");
            std::ofstream(file.Temporary()) << "PK half a workbook";
            const std::string name = file.Temporary().filename().string();
            if (::write(ready[1], name.data(), name.size()) != static_cast<ssize_t>(name.size())) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char name[256];
        const ssize_t length = pid_ > 0 ? ::read(ready[0], name, sizeof name) : -1;
        if (length > 0) temporary_.assign(name, static_cast<size_t>(length));
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~StoppedWriter() { Kill(); }
    pid_t Pid() const { return pid_; }
    // Its temporary file's name, empty when it could not begin.
    const std::string& Temporary() const { return temporary_; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
    std::string temporary_;
};

// The next output into a folder removes what writers that are gone left there; a running
// writer's file, this process's own and files of other names stay.
TEST_F(OutputFileTest, TheNextOutputRemovesTheTemporaryFilesOfWritersThatAreGone) {
    fs::create_directories(output);
    StoppedWriter killed(output), running(output);
    const std::string killedFile = killed.Temporary(), runningFile = running.Temporary();
    ASSERT_NE(killedFile.find("." + std::to_string(killed.Pid()) + "-"), std::string::npos) << killedFile;
    ASSERT_NE(runningFile.find("." + std::to_string(running.Pid()) + "-"), std::string::npos) << runningFile;
    ASSERT_TRUE(fs::exists(output / killedFile));
    const std::string folderOfKilled = ".folder." + std::to_string(killed.Pid()) + "-1.part";
    killed.Kill();
    const std::string own = ".plan-export-0001-0000000003.xlsx." + std::to_string(::getpid()) + "-90.part";
    const std::vector<std::string> others = {own, "plan.part", ".plan.xlsx.part", ".plan.xlsx.x12-1.part",
                                             ".plan.xlsx.12-.part", "plan-list-export-0002.xlsx.99999999-1.part"};
    for (const std::string& name : others) std::ofstream(output / name) << "kept";
    fs::create_directory(output / folderOfKilled);

    suite::WriteTextFile(output / "plan-print-0001.html", "<html></html>");
    EXPECT_FALSE(fs::exists(output / killedFile));
    EXPECT_TRUE(fs::exists(output / runningFile));
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(output / name)) << name;
    EXPECT_TRUE(fs::is_directory(output / folderOfKilled));

    // Once its writer is gone too, the next output takes it away.
    running.Kill();
    suite::WriteTextFile(output / "plan-print-0002.html", "<html></html>");
    EXPECT_FALSE(fs::exists(output / runningFile));
    EXPECT_TRUE(fs::exists(output / "plan-print-0001.html"));
}

// Writes a page into `folder` from a process in a PID namespace of its own, as a station in a
// container sharing the account folder does: it sees none of this namespace's processes. Returns
// the writer's exit (0 written, 1 failed), or 77 where the system makes no namespace.
int WriteFromAnotherNamespace(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(77);
        const pid_t writer = ::fork();  // the first process of the new namespace
        if (writer == 0) {
            try {
                suite::WriteTextFile(file, "<html></html>");
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
        int status = 0;
        ::waitpid(writer, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// A station in another PID namespace or on another machine cannot see whether a writer lives:
// it leaves the temporary files of other stations alone until they are older than any output
// takes, and takes away only what gone processes of its own namespace left.
TEST_F(OutputFileTest, AStationInAnotherNamespaceLeavesOtherStationsTemporariesAlone) {
    fs::create_directories(output);
    StoppedWriter running(output);
    ASSERT_FALSE(running.Temporary().empty());
    const std::string otherMachine = ".plan-list-export-0003.xlsx.0123456789abcdefn4026531836.999999-1.part";
    const std::string oldOfOtherMachine = ".plan-list-export-0004.xlsx.0123456789abcdefn4026531836.999999-2.part";
    std::ofstream(output / otherMachine) << "PK another machine's half workbook";
    std::ofstream(output / oldOfOtherMachine) << "PK left long ago";
    fs::last_write_time(output / oldOfOtherMachine,
                        fs::file_time_type::clock::now() - suite::kTemporaryOutputLifetime - std::chrono::hours(1));
    for (int round = 1; round <= 10; ++round) {
        const fs::path page = output / ("plan-print-" + std::to_string(round) + ".html");
        const int written = WriteFromAnotherNamespace(page);
        if (written == 77) GTEST_SKIP() << "no PID namespace can be made here";
        ASSERT_EQ(written, 0) << round;
        EXPECT_TRUE(fs::exists(page)) << round;
        EXPECT_TRUE(fs::exists(output / running.Temporary())) << "a live writer's file taken in round " << round;
        EXPECT_TRUE(fs::exists(output / otherMachine)) << round;
    }
    EXPECT_FALSE(fs::exists(output / oldOfOtherMachine));
    // In its own namespace the writer's end is seen, and its file goes with the next output.
    running.Kill();
    suite::WriteTextFile(output / "plan-print-0011.html", "<html></html>");
    EXPECT_FALSE(fs::exists(output / running.Temporary()));
}

// An output whose temporary file another program took away while it was written says so, not
// that its folder is missing.
TEST_F(OutputFileTest, ATemporaryFileTakenAwayIsSaid) {
    fs::create_directories(output);
    suite::OutputFile file(output / "plan-export-0001-0000000003.xlsx");
    std::ofstream(file.Temporary()) << "PK a whole workbook";
    fs::remove(file.Temporary());
    EXPECT_EQ(FailureOf([&] { file.Keep(); }),
              "无法写入文件 output/plan-export-0001-0000000003.xlsx: 写入中的临时文件被其他程序删除, 请再试一次");
    EXPECT_EQ(testsupport::NamesIn(output), "");
}

TEST_F(OutputFileTest, TheCauseIsSaidInThePersonsWords) {
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {ENOSPC, "磁盘已满, 请腾出磁盘空间后再试"},
        {EDQUOT, "磁盘配额已用完, 请腾出空间或请管理员加大配额后再试"},
        {EFBIG, "文件超出允许的大小, 请缩小范围后再试"},
        {EACCES, "没有写入文件夹 output 的权限, 请管理员开放权限或换一个文件夹"},
        {EPERM, "没有写入文件夹 output 的权限, 请管理员开放权限或换一个文件夹"},
        {EROFS, "文件夹 output 所在的磁盘只读, 请换一个文件夹"},
        {ENOENT, "文件夹 output 不存在或不是文件夹"},
        {EIO, "磁盘读写出错, 请检查磁盘"},
        {EBADF, "写入出错 (错误号 9)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suite::OutputFailure(fs::path("plans/output/voucher-export-0007-P0001.xlsx"), c.error),
                  std::string("无法写入文件 output/voucher-export-0007-P0001.xlsx: ") + c.words)
            << c.error;
    fs::create_directories(output);
    EXPECT_EQ(suite::CauseOfWriteFailure(output, EIO), EIO) << "a folder that takes writes does not explain it";
    EXPECT_EQ(suite::CauseOfWriteFailure(output / "missing", 0), ENOENT);
    testsupport::FolderWithoutWriteRight readOnly(output);
    EXPECT_EQ(suite::CauseOfWriteFailure(output, 0), EACCES);
    EXPECT_EQ(suite::CauseOfWriteFailure(output, ENOSPC), ENOSPC) << "the kernel's word first";
}

}  // namespace
