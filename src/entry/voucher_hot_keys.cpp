/*
 * Finds the command for a key stroke by walking two tables, the window's own rows and then the
 * common ones, and lets it through only if the toolbar or the browsing state allows it.
 */
#include "entry/voucher_hot_keys.h"

#include "suite/controls/forms.h"

namespace entry {

std::optional<std::string> VoucherHotKeyCommand(int keyCode, int shift, const suite::CommandToolbar& toolbar,
                                                bool browsingStoredVoucher, const std::vector<VoucherHotKey>& own,
                                                std::string* meant) {
    constexpr int kCtrl = suite::kCtrlMask;
    static const std::vector<VoucherHotKey> kCommon = {
        {'P', kCtrl, "august"},
        {'Q', kCtrl, "uncheck"},
        {'U', kCtrl, "check"},
        {'G', kCtrl, "back"},
        {'R', kCtrl, "refresh"},
        {suite::kKeyPageUp, kCtrl, "firstpage"},
        {suite::kKeyPageUp, kNotCtrlAlone, "prepage"},
        {suite::kKeyPageDown, kCtrl, "lastpage"},
        {suite::kKeyPageDown, kNotCtrlAlone, "nextpage"},
        {suite::kKeyF1, kAnyShift, "help"},
        {suite::kKeyF1 + 2, kAnyShift, "locate"},  // F3
        {suite::kKeyF1 + 4, kAnyShift, "add"},     // F5
        {suite::kKeyF1 + 5, kAnyShift, "save"},    // F6
        {suite::kKeyDelete, kAnyShift, "del"},
        {suite::kKeyF1 + 7, kAnyShift, "edit"},  // F8
    };
    // The first row that matches the key decides.
    for (const std::vector<VoucherHotKey>* rows : {&own, &kCommon})
        for (const VoucherHotKey& r : *rows) {
            if (r.code != keyCode) continue;
            // kNotCtrlAlone takes every state but exactly Ctrl: Page Up alone gives "prepage",
            // with Ctrl "firstpage", and with Ctrl and Shift "prepage" again.
            const bool shiftMatches =
                r.shift == kAnyShift || (r.shift == kNotCtrlAlone ? shift != kCtrl : shift == r.shift);
            if (!shiftMatches) continue;
            const std::string command = r.command;
            if (meant) *meant = command;
            if (command == "help") return command;
            if (command == "del") return browsingStoredVoucher ? std::optional<std::string>(command) : std::nullopt;
            // A matching row ends the search even when its button is disabled. An own row for
            // Ctrl+P with a disabled button therefore yields nullopt and does not fall through to
            // the common "august".
            return toolbar.Enabled(command) ? std::optional<std::string>(command) : std::nullopt;
        }
    return std::nullopt;
}

}  // namespace entry
