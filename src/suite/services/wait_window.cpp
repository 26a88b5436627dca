/*
 * Records the start and end of a wait, keeping the last text even after mQuit clears the flag.
 */
#include "suite/services/wait_window.h"

namespace suite {

void RecordingWaitWindow::mStart(const std::string& text) {
    showing_ = true;
    text_ = text;
    log_.Append("WaitWindow", "mStart", {text});
    if (console_) *console_ << text << '\n';
}

void RecordingWaitWindow::mQuit() {
    showing_ = false;
    log_.Append("WaitWindow", "mQuit");
}

}  // namespace suite
