// How a voucher window (a plan, an expense quota) is opened, handed to the window by whoever
// opens it: a stored voucher by id, or no voucher at all.
#pragma once

#include <string>

namespace entry {

// The mode of an opening by id: the list, tracking, the portal's command line.
inline const std::string kOpenById = "申请";

struct VoucherOpening {
    std::string voucherId;
    // kOpenById: the stored voucher of voucherId. Empty: the window's own menu, nothing stored
    // shown. Any other: browsing from another module's menu.
    std::string mode;

    bool ById() const { return mode == kOpenById; }
    static VoucherOpening OfId(std::string id) { return {std::move(id), kOpenById}; }
};

}  // namespace entry
