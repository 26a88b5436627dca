// How the stock and purchasing windows lay out their documents: the header items and line columns a
// person sees, with their captions, types, whether they can be typed and their references, and
// the decimals of quantities, pieces, rates and amounts. Columns of the tables that the layout
// leaves out (ids, user-defined items, the template id) stay in the documents, unseen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "suite/controls/voucher_control.h"
#include "suite/db/database.h"

namespace suite {

enum class HostVoucherKind;
struct HostDecimals;

std::vector<TemplateItem> HostVoucherLayout(HostVoucherKind kind);

// Gives the control the account's decimals (quantities, prices, pieces, rates) for the layout's
// numbers.
void SetHostVoucherDecimals(const HostDecimals& decimals, VoucherControl& ctl);

// Fills what a stored document shows by name beside its codes (item, units, department,
// warehouse, person), straight into the documents so that nothing counts as changed.
void FillShownNames(Connection& conn, pugi::xml_document& head, pugi::xml_document& body);

// The toolbar drawn for the keys that can be pressed: "[增加 tlbAdd] [打印 tlbPrint] …"; a key
// of the account's custom buttons has the caption `customCaptions` gives it.
std::string HostToolbarLine(const std::vector<std::string>& keys,
                            const std::vector<std::pair<std::string, std::string>>& customCaptions);

}  // namespace suite
