// The function rights of the stock and purchasing documents: opening the window, adding or
// changing a document, deleting one, verifying or unverifying one; each kind its own ids.
#pragma once

namespace suite {

struct HostVoucherRights {
    const char* open;
    const char* edit;    // add, change and save
    const char* remove;
    const char* verify;  // verify and unverify
};

constexpr HostVoucherRights kMaterialRequisitionRights = {"ST041300", "ST041301", "ST041302", "ST041303"};
constexpr HostVoucherRights kMaterialOutboundRights = {"ST041200", "ST041201", "ST041202", "ST041203"};
constexpr HostVoucherRights kPurchaseReceiptRights = {"ST002400", "ST002401", "ST002402", "ST002403"};
constexpr HostVoucherRights kPurchaseRequisitionRights = {"PU002700", "PU002701", "PU002702", "PU002703"};
// The purchase order the purchasing window makes from a requisition: made under its edit right.
constexpr HostVoucherRights kPurchaseOrderRights = {"PU002800", "PU002801", "PU002802", "PU002803"};

}  // namespace suite
