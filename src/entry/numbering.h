// Voucher codes of a card from the suite's numbering service: the prefix parts of the card's rule
// are seeded from the voucher's header row, then the next code is previewed or taken. The rule's
// two switches go into the module state's numbering (manual editing allowed, re-take on a
// duplicate).
//
// The service is handed in by the caller, a new instance for each call.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "entry/module_state.h"
#include "suite/services/numbering.h"

namespace entry {

// Seeds the rule from `head` (the header voucher document), and sets `code` to the next code:
// previewed when `take` is false, taken for good when it is true. Parts of kind 5 and the part
// named "远程号" keep their seeds; a part fed by a column whose name ends in "date" gets the date
// without its time. Returns false with `errText` set on any failure, leaving `code` alone.
bool GetVoucherNO(ModuleState& m, suite::Numbering& service, suite::Connection& conn,
                  const pugi::xml_document& head, const std::string& cardNumber, std::string& errText,
                  std::string& code, bool take);

// As GetVoucherNO on the shared connection, which it opens when it is closed.
bool GetNewVoucherNO(ModuleState& m, suite::Numbering& service, const pugi::xml_document& head,
                     const std::string& cardNumber, std::string& errText, std::string& code, bool take);
// What a window says when no code could be had for a voucher it begins: "单据读取数据错误!" and
// why, but a full disk as what it is.
void TellNoCode(ModuleState& m, const std::string& errText);

// The same with a new numbering service of the session.
bool GetNewVoucherNO(ModuleState& m, const pugi::xml_document& head, const std::string& cardNumber,
                     std::string& errText, std::string& code, bool take);

}  // namespace entry
