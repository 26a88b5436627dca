// The console portal's command loop: one command a line, from a terminal or a script. Each
// notice is printed as "title: text" and the current window after each command that changes it.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/notice_tracker.h"
#include "app/recorded_output.h"
#include "app/station.h"
#include "suite/console/interaction.h"

namespace app {

class Console {
public:
    Console(StationOptions first, suite::LineSource& in, std::ostream& out);
    ~Console();

    // Runs commands until input ends or "quit". Returns 0, or 1 at the first failure when the
    // input is a script (a person at a terminal is told and goes on).
    int Run();

    // One row of the command table: the dispatcher runs `run` for a line of this verb (and first
    // word `sub`, when the row names one); `help` prints the rows under their groups.
    struct Command {
        const char* group;
        const char* verb;
        const char* sub;
        const char* args;
        const char* help;
        void (Console::*run)(const suite::FormAction&);
    };
    static const std::vector<Command>& Commands();
    // The row a line runs; nullptr for a verb the console does not know.
    static const Command* FindCommand(const suite::FormAction& action);
    // Every command, as `help` prints it.
    static std::string CommandsText();

private:
    // Runs one command line; throws on failure.
    void Execute(const std::string& line);
    void RunHelp(const suite::FormAction& a);
    void RunMenu(const suite::FormAction& a);
    void RunStation(const suite::FormAction& a);
    void RunTab(const suite::FormAction& a);
    void RunShow(const suite::FormAction& a);
    void RunKeys(const suite::FormAction& a);
    void RunClose(const suite::FormAction& a);
    void RunQuit(const suite::FormAction& a);
    void RunWindowAction(const suite::FormAction& a);
    void RunAnswer(const suite::FormAction& a);
    void RunDoc(const suite::FormAction& a);
    void RunFlow(const suite::FormAction& a);
    void RunTasks(const suite::FormAction& a);
    void RunDecimals(const suite::FormAction& a);
    void RunApprove(const suite::FormAction& a);
    void RunExpectScreen(const suite::FormAction& a);
    void RunExpectOutput(const suite::FormAction& a);
    void RunExpectPlanLine(const suite::FormAction& a);
    void RunExpectShown(const suite::FormAction& a);
    void RunExpectColumn(const suite::FormAction& a);
    void RunExpectNotice(const suite::FormAction& a);
    void SwitchStation(const std::string& name, const std::string& userId);
    Station& Current() { return *stations_.at(current_); }
    void ShowTabs();
    void PrintWindowIfChanged(bool always);
    // The current window's help text (F1, `help`): one text per kind of window, help_text.h.
    void ShowWindowHelp();

    StationOptions defaults_;
    suite::LineSource& in_;
    RecordedOutput out_;
    suite::ConsoleUi consoleUi_;
    NoticeTracker ui_;
    std::map<std::string, std::unique_ptr<Station>> stations_;
    std::string current_;
    std::string lastScreen_;
    std::string lastOutput_;  // what the last command other than an expectation printed
    bool quit_ = false;
};

}  // namespace app
