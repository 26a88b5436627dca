#include "suite/console/help_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace suite {

std::optional<std::string> HelpTopicText(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty()) return std::nullopt;
    std::ifstream text(std::filesystem::path(folder) / (name + ".txt"), std::ios::binary);
    if (!text) return std::nullopt;
    std::ostringstream body;
    body << text.rdbuf();
    std::string shown = "帮助: " + name + "\n" + body.str();
    if (shown.back() != '\n') shown += '\n';
    return shown;
}

}  // namespace suite
