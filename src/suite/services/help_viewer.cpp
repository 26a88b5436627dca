#include "suite/services/help_viewer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
    std::ifstream text(std::filesystem::path(folder_.empty() ? "." : folder_) / (name + ".txt"), std::ios::binary);
    if (folder_.empty() || !text) {
        *console_ << "帮助: 没有 " << name << " 的帮助文本 (help/" << name << ".txt)\n";
        return;
    }
    std::ostringstream body;
    body << text.rdbuf();
    *console_ << "帮助: " << name << "\n" << body.str();
    if (!body.str().empty() && body.str().back() != '\n') *console_ << '\n';
}

}  // namespace suite
