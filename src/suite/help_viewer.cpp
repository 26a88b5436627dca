/*
 * Reads a help topic's text from a folder and shows it: RecordingHelpViewer stores and logs the
 * request, then, if it has a console, prints the text or a note that there is none.
 */
#include "help_viewer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace suite {
namespace {

// Cuts at the last dot: "a.b.htm" gives "a.b", and a topic without a dot stays whole.
std::string TopicName(const std::string& topic) {
    const size_t dot = topic.rfind('.');
    return dot == std::string::npos ? topic : topic.substr(0, dot);
}

}  // namespace

std::optional<std::string> HelpTopicText(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty()) return std::nullopt;
    std::ifstream text(std::filesystem::path(folder) / (name + ".txt"), std::ios::binary);
    if (!text) return std::nullopt;
    std::ostringstream body;
    body << text.rdbuf();
    std::string shown = "帮助: " + name + "\n" + body.str();
    // The heading line keeps shown non-empty, so back() is valid even for an empty file.
    if (shown.back() != '\n') shown += '\n';
    return shown;
}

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
