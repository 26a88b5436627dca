// The help texts kept as files beside the program, one per kind of window or dialog. Every help
// the person sees (F1, `help`, a window's help button) is looked up here.
#pragma once

#include <optional>
#include <string>

namespace suite {

// The help file's name for a kind of window or dialog: a window's caption, a dialog's kind, or a
// help topic a window names ("选项.htm"); kinds that share a text name the same file.
std::string HelpTopicOf(const std::string& kind);

// The help text of a kind from the help folder (NAME.txt), headed "帮助: NAME"; nullopt when the
// folder has none for it.
std::optional<std::string> HelpTopicText(const std::string& folder, const std::string& kind);

// The help text of a kind, or a sentence that says there is none and where it would stand.
std::string HelpTextOrSay(const std::string& folder, const std::string& kind);

}  // namespace suite
