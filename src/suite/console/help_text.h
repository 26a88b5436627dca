// The help texts kept as files beside the program, one per window or dialog.
#pragma once

#include <optional>
#include <string>

namespace suite {

// The help text of a topic from the help folder (NAME.txt), headed "帮助: NAME"; nullopt when the
// folder has none for it.
std::optional<std::string> HelpTopicText(const std::string& folder, const std::string& name);

}  // namespace suite
