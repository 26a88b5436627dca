// The console portal's command loop: one command a line, from a terminal or a script. Each
// notice is printed as "title: text" and the current window after each command that changes it.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>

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

private:
    // Runs one command line; throws on failure.
    void Execute(const std::string& line);
    void SwitchStation(const std::string& name, const std::string& userId);
    Station& Current() { return *stations_.at(current_); }
    void ShowTabs();
    void PrintWindowIfChanged(bool always);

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
