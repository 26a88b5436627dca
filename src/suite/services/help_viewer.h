// Help topics. Headless: the file and topic are recorded, and the console is shown the topic's
// text from the help folder (TOPIC.txt for "TOPIC.htm"), whatever help file the window names.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "suite/base/session.h"
#include "suite/console/help_text.h"

namespace suite {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // `window` only identifies the caller; command 0 shows the topic.
    virtual void ShowTopic(const void* window, const std::string& file, int command, const std::string& topic) = 0;
};

class RecordingHelpViewer : public HelpViewer {
public:
    struct Shown {
        std::string file;
        std::string topic;
    };

    explicit RecordingHelpViewer(CallLog& log, std::ostream* console = nullptr, std::string folder = {})
        : log_(log), console_(console), folder_(std::move(folder)) {}
    void ShowTopic(const void* window, const std::string& file, int command, const std::string& topic) override;
    const std::vector<Shown>& Topics() const { return shown_; }

private:
    CallLog& log_;
    std::ostream* console_;
    std::string folder_;
    std::vector<Shown> shown_;
};

}  // namespace suite
