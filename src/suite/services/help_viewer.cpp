#include "suite/services/help_viewer.h"

namespace suite {
namespace {

std::string TopicName(const std::string& topic) {
    const size_t dot = topic.rfind('.');
    return dot == std::string::npos ? topic : topic.substr(0, dot);
}

}  // namespace

void RecordingHelpViewer::ShowTopic(const void*, const std::string& file, int command, const std::string& topic) {
    shown_.push_back(Shown{file, topic});
    log_.Append("HelpViewer", "ShowTopic", {file, std::to_string(command), topic});
    if (!console_) return;
    const std::string name = TopicName(topic);
    if (std::optional<std::string> text = HelpTopicText(folder_, name))
        *console_ << *text;
    else
        *console_ << "帮助: 没有 " << name << " 的帮助文本 (help/" << name << ".txt)\n";
}

}  // namespace suite
