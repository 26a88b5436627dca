// Help topics. Headless: the file and topic are recorded (and printed by the console).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "session.h"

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

    explicit RecordingHelpViewer(CallLog& log, std::ostream* console = nullptr) : log_(log), console_(console) {}
    void ShowTopic(const void* window, const std::string& file, int command, const std::string& topic) override;
    const std::vector<Shown>& Topics() const { return shown_; }

private:
    CallLog& log_;
    std::ostream* console_;
    std::vector<Shown> shown_;
};

}  // namespace suite
