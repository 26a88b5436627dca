// The hot keys of a voucher window: those every voucher window knows, and the window's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/controls/command_toolbar.h"

namespace entry {

// One hot key of a voucher window: the key, the shift state (kAnyShift, kNotCtrlAlone or exactly
// this mask) and its command.
struct VoucherHotKey {
    int code;
    int shift;
    const char* command;
};
inline constexpr int kAnyShift = -1, kNotCtrlAlone = -2;

// The command a key stroke runs, or nullopt: the window's own keys first, then those every
// voucher window knows. F1 always; Del while browsing a stored voucher, whatever its button;
// every other key only while its button is enabled. `meant`, when given, gets the command the key
// stands for whether or not it runs now ("" for a key that stands for none).
std::optional<std::string> VoucherHotKeyCommand(int keyCode, int shift, const suite::CommandToolbar& toolbar,
                                                bool browsingStoredVoucher, const std::vector<VoucherHotKey>& own,
                                                std::string* meant = nullptr);

}  // namespace entry
