/*
 * Holds the plain parts that the prompts share: the words for answers and prompt kinds, the rules
 * for which answers fit, and the two line sources. A source only delivers raw lines;
 * CheckConsoleLine then decides whether a line is refused, or passed on with its tabs made blanks.
 */
#include "suite/console/interaction.h"

#include <strings.h>

#include <algorithm>

#include "suite/base/text_encoding.h"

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
    // A limited item with an empty `offered` list accepts no value at all.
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
    // getline removes only the '\n', so a line with a CRLF ending would keep a '\r' on its last
    // word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

ConsoleLine CheckConsoleLine(std::string line) {
    ConsoleLine out;
    const TextFault fault = FaultOfText(line);
    // A refused line leaves `text` empty, so callers must look at `refusal` first.
    if (fault != TextFault::None && fault != TextFault::Tab) {
        out.refusal = TextRefusal("输入行", line);
        return out;
    }
    if (fault == TextFault::Tab) {
        // Tabs around the line are blanks like any other, and say nothing.
        const size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t");
        // Only a tab between the first and last non-blank character gives a notice. "find\ta" has
        // its tab at 4, before the last character at 5, and is noticed; "\tfind a" is not.
        if (first != std::string::npos && line.find('\t', first) < last)
            out.notice = "注意: 输入行中的制表符已换成空格";
        std::replace(line.begin(), line.end(), '\t', ' ');
    }
    out.text = std::move(line);
    return out;
}

std::optional<std::string> ScriptLineSource::NextLine() {
    // Past the end each further call gives nullopt again and `next_` stays put, so Remaining()
    // cannot drop below 0.
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

}  // namespace suite
