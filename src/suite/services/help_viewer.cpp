/*
 * Keeps requests in call order and logs them with their command, which does not affect the text
 * printed.
 */
#include "suite/services/help_viewer.h"

namespace suite {

void RecordingHelpViewer::ShowTopic(const void*, const std::string& file, int command, const std::string& topic) {
    shown_.push_back(Shown{file, topic});
    log_.Append("HelpViewer", "ShowTopic", {file, std::to_string(command), topic});
    if (console_) *console_ << HelpTextOrSay(folder_, topic);
}

}  // namespace suite
