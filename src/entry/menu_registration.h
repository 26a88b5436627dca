// Keeps the module's plug-in menu entry in the stock module's voucher-menu file: one entry for
// the downstream document that option 7245 names ("64" material requisitions for "0", "11"
// material outbound documents for anything else). The file is rewritten whole, beside it and
// renamed over it. Every failure is absorbed: registration never fails the caller.
#pragma once

#include <string>

#include "entry/session.h"

namespace entry {

// The voucher type of the entry for an option text of 7245.
std::string MakeVouchMenuType(const std::string& option7245);

// Keeps the entry for the given voucher type ("64" or "11") and removes the module's entries of
// the other type.
void RegisterMakeVouchMenuFor(const Session& session, const std::string& wantedType);

// Reads option 7245 and keeps the entry for its type (outbound documents when it cannot be read).
void RegisterMakeVouchMenu(Session& session);

}  // namespace entry
