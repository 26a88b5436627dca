#include "suite/console/interaction.h"

#include <strings.h>

#include <algorithm>

namespace suite {

std::string ToString(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return "ok";
        case MsgAnswer::Yes:
            return "yes";
        case MsgAnswer::No:
            return "no";
        case MsgAnswer::Cancel:
            return "cancel";
    }
    return "?";
}

bool Allows(MsgButtons buttons, MsgAnswer answer) {
    switch (buttons) {
        case MsgButtons::Ok:
            return answer == MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
        case MsgButtons::YesNoCancel:
            return answer != MsgAnswer::Ok;
    }
    return false;
}

bool Offers(const FilterDialogItem& item, const std::string& value) {
    if (!item.limited) return true;
    return std::any_of(item.offered.begin(), item.offered.end(),
                       [&](const FilterOffer& o) { return strcasecmp(o.value.c_str(), value.c_str()) == 0; });
}

std::string ToString(PromptKind kind) {
    switch (kind) {
        case PromptKind::Message:
            return "MessageBox";
        case PromptKind::OpenFile:
            return "OpenFile";
        case PromptKind::Filter:
            return "FilterDialog";
        case PromptKind::FilterSetup:
            return "FilterSetup";
        case PromptKind::ChooseRows:
            return "ChooseRows";
        case PromptKind::ColumnDialog:
            return "ColumnDialog";
        case PromptKind::FindRow:
            return "FindRow";
        case PromptKind::ContextMenu:
            return "ContextMenu";
        case PromptKind::Modal:
            return "RunModal";
    }
    return "?";
}

std::optional<std::string> StreamLineSource::NextLine() {
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> ScriptLineSource::NextLine() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

}  // namespace suite
