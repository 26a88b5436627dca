// What a window's controls take from their session: where a person answers the control's own
// dialogs (locate, references), where calls are recorded, where renderings go and how many rows
// a page holds. A window hands it to its controls when it loads; a control without one asks no
// one, records nothing and refuses to render.
#pragma once

#include <cstdint>
#include <string>

namespace suite {

class CallLog;
class Services;
class Ui;

struct ControlSite {
    Ui* ui = nullptr;
    CallLog* log = nullptr;
    std::string outputFolder;
    int32_t pageSize = 50;

    static ControlSite Of(Ui& ui, Services& services);
};

}  // namespace suite
