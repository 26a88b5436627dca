// plenmor: the console portal. Creates account databases, and hosts the module on them for a
// person at a terminal (shell) or for a script (run).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/demo_documents.h"
#include "db/account_copy.h"
#include "db/account_setup.h"
#include "suite/base/number_format.h"
#include "suite/services/clock.h"
#include "suite/base/text_encoding.h"
#include "suite/console/interaction.h"
#include "suite/console/script_dates.h"

namespace {

// A name or message as the person's terminal shows it: a folder or a script named with an escape
// sequence or a directional control must not act on the terminal nor read as another name.
std::string Drawn(const std::string& text) { return suite::EscapedText(text, true); }

int Usage() {
    std::cerr << "usage: plenmor init DIR [--empty] [--server URL] [--date YYYY-MM-DD]\n"
                 "       plenmor copy FROM_DIR --server URL TO_DIR\n"
                 "       plenmor shell DIR [--user ID] [--date YYYY-MM-DD]\n"
                 "       plenmor run DIR SCRIPT [--user ID] [--date YYYY-MM-DD]\n";
    return 2;
}

// Reads "--user ID" and "--date D" from args[from...]; false on anything else.
bool ReadOptions(const std::vector<std::string>& args, size_t from, app::StationOptions& options) {
    for (size_t i = from; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return false;
        if (args[i] == "--user") options.userId = args[i + 1];
        else if (args[i] == "--date") options.date = args[i + 1];
        else return false;
    }
    return true;
}

// A script's lines; false with the cause for a path that is no readable file.
bool ReadScript(const std::string& path, std::vector<std::string>& lines, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        why = "不存在";
        return false;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "不是文件";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        why = "无法打开";
        return false;
    }
    // A script saved with CR LF line ends reads as one saved with LF; the byte order mark an
    // editor may put before the first line is no part of it.
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        lines.push_back(line);
    }
    if (file.bad()) {
        why = "读取出错";
        return false;
    }
    return true;
}

// A business date as typed: YYYY-MM-DD, a real day.
bool IsDate(const std::string& text) {
    if (text.size() != 10) return false;
    try {
        suite::FixedClock check(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// "init DIR [--empty] [--server URL] [--date YYYY-MM-DD]": the account of the date's year; the
// demo company's documents are dated that day.
int Init(const std::vector<std::string>& args) {
    bool empty = false;
    std::string server;
    std::string date;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--empty") empty = true;
        else if (args[i] == "--server" && i + 1 < args.size()) server = args[++i];
        else if (args[i] == "--date" && i + 1 < args.size()) date = args[++i];
        else return Usage();
    }
    if (date.empty()) date = suite::SystemClock().Today();
    if (!IsDate(date)) {
        std::cerr << "错误: 日期应为 YYYY-MM-DD: " << Drawn(date) << "\n";
        return 2;
    }
    const int year = std::stoi(date.substr(0, 4));
    std::string err;
    bool made = server.empty() ? db::InitAccount(args[1], empty, year, err)
                               : db::InitServerAccount(args[1], server, empty, year, err);
    if (made && !empty) made = app::MakeDemoDocuments(args[1], date, err);
    if (!made) {
        std::cerr << "错误: " << Drawn(err) << "\n";
        return 1;
    }
    std::cout << "账套已建立: " << Drawn(args[1]) << (empty ? " (空账套)" : " (演示公司, 营业日期 " + date + ", " + db::DemoUsersText() + ")")
              << (server.empty() ? "" : " (数据库服务器)") << "\n";
    return 0;
}

// "copy FROM_DIR --server URL TO_DIR": each table told as it is copied, large ones as they go.
int Copy(const std::vector<std::string>& args) {
    if (args.size() != 5 || args[2] != "--server") return Usage();
    std::string err;
    db::CopyReport report;
    auto rows = [](long long n) { return suite::ApplyNumberFormat(std::to_string(n), "#,##0"); };
    const bool copied = db::CopyAccountToServer(
        args[1], args[3], args[4], err, &report, [&](const std::string& table, long long n, bool done) {
            if (done && n == 0) return;
            std::cout << "  " << suite::EscapedText(table) << ": " << rows(n) << " 行" << (done ? "" : " …") << std::endl;
        });
    for (const std::string& notice : report.upgraded) std::cout << Drawn(args[1]) << ": " << Drawn(notice) << "\n";
    if (!copied) {
        std::cerr << "错误: " << Drawn(err) << "\n";
        return 1;
    }
    std::cout << Drawn(report.Summary(args[4])) << "\n";
    return 0;
}

int Host(app::StationOptions options, suite::LineSource& in) {
    try {
        app::Console console(std::move(options), in, std::cout);
        return console.Run();
    } catch (const std::exception& e) {
        // Drawn as the console draws: what failed may quote a stored text.
        std::cout << "错误: " << suite::EscapedText(e.what(), true) << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    const std::string& command = args[0];
    if (command == "init") return Init(args);
    if (command == "copy") return Copy(args);
    app::StationOptions options;
    options.folder = args[1];
    if (command == "shell") {
        if (!ReadOptions(args, 2, options)) return Usage();
        suite::StreamLineSource in(std::cin, true);
        return Host(options, in);
    }
    if (command == "run") {
        if (args.size() < 3 || !ReadOptions(args, 3, options)) return Usage();
        std::vector<std::string> lines;
        std::string why;
        if (!ReadScript(args[2], lines, why)) {
            std::cerr << "错误: 无法读取脚本 " << Drawn(args[2]) << " (" << why << ")\n";
            return 1;
        }
        // The script's dates follow the session's business date: {date}, {date+N}, {year}.
        const std::string date = options.date.empty() ? suite::SystemClock().Today() : options.date;
        for (size_t i = 0; i < lines.size(); ++i) {
            try {
                lines[i] = suite::ExpandScriptDates(lines[i], date);
            } catch (const std::exception& e) {
                std::cerr << "错误: 脚本 " << Drawn(args[2]) << " 第" << i + 1 << "行: " << Drawn(e.what()) << "\n";
                return 1;
            }
        }
        suite::ScriptLineSource in(std::move(lines), std::filesystem::path(args[2]).parent_path().string());
        return Host(options, in);
    }
    return Usage();
}
