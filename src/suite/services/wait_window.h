// Wait window shown around long checks. Headless: both calls are recorded; the console prints
// the text. Nothing is asked.
#pragma once

#include <ostream>
#include <string>

#include "suite/base/session.h"

namespace suite {

class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    virtual void mStart(const std::string& text) = 0;
    virtual void mQuit() = 0;
};

class RecordingWaitWindow : public WaitWindow {
public:
    explicit RecordingWaitWindow(CallLog& log, std::ostream* console = nullptr) : log_(log), console_(console) {}
    void mStart(const std::string& text) override;
    void mQuit() override;

    bool IsShowing() const { return showing_; }
    const std::string& Text() const { return text_; }

private:
    CallLog& log_;
    std::ostream* console_;
    bool showing_ = false;
    std::string text_;
};

}  // namespace suite
