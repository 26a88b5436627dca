// The work of the guarded callbacks past the guard. Each gives a refusal's message, or empty text
// to let the host go on; an unexpected failure is thrown as suite::Error for the frame to answer.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "issue/host_reads.h"

namespace issue {

// The header mark (cvouchtype) of a purchase receipt.
inline constexpr const char* kReceiptVouchType = "01";

// On a server account, first in the host's transaction: locks the plans the document's save may
// change or is held against (those of its lines' plan lines and plan codes, and those of the plan
// lines a generated purchase requisition was made from).
void LockDocumentPlans(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body);
// Before the host writes a document: generated purchase requisitions, material requisitions and
// outbound documents against their plan lines.
std::string CheckSave(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body);
// With department rights on (option 7241): a document whose lines name a plan of a department the
// host's user may not write is refused, the write-back (or the undo at delete) would change that
// plan's lines. At a save lines marked deleted are left out; a delete takes back every line.
std::string CheckPlanDepartments(HostReads& reads, const pugi::xml_document& body, bool wholeDocument = false);
// The same for one plan, by its code (a plan typed by hand).
std::string CheckPlanDepartment(HostReads& reads, const std::string& code);
// The plan lines a generated purchase requisition, or one of its lines, was made for: a condition
// on the plan line columns (no table alias) with its values.
struct RequisitionLink {
    std::string condition;
    suite::Params params;
    suite::Param line;  // the requisition line's key; NULL for the whole requisition
};
// By the keys of the requisition's lines, never by its code alone: a plan line holding a code
// without a line key (written before lines were kept) is the requisition's by that code, which is
// the account's alone.
RequisitionLink LinesOfRequisition(const std::string& id, const std::string& code);
RequisitionLink LinesOfRequisitionLine(const suite::Param& line);
// The same for a generated purchase requisition: deleting it, or one of its lines, releases the plan
// lines it was made from.
std::string CheckReleasedPlanDepartments(HostReads& reads, const RequisitionLink& link);
// Opens those plan lines for the next balance again, without their occupied stock and their shares
// of the requisition (qv_pushare); refused with `usedRefusal` when material was already requested
// or issued against them, or by the departments.
std::string ReleasePlanLines(HostReads& reads, const RequisitionLink& link, const std::string& usedRefusal);
// The first line that names a plan by its code but none of that plan's lines by its plan line,
// named with what to type; empty when every such line names one.
std::string CheckPlanLinks(suite::Connection& conn, const pugi::xml_document& body);
// After the host wrote a generated purchase requisition (by its id): the plan lines' shares of each
// of its lines are shared out anew, so that they add up to the line's quantity as it now stands.
void ReshareRequisitionLines(HostReads& reads, const std::string& requisitionId);
// The plans the document's lines name, by code or by plan line (lines being deleted left out),
// as stored on `conn`: the first whose state does not allow issuing refuses, named with its state;
// then the first closed plan line one of them draws on, named with its plan and its line.
std::string CheckPlanStates(suite::Connection& conn, const pugi::xml_document& body);
// After the host wrote it: requested and issued quantities, occupied quantities, receipts.
std::string WriteBackAfterSave(HostReads& reads, const pugi::xml_document& head, pugi::xml_document& body);
// When the host deletes it.
std::string UndoAtDelete(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body);
// A purchase receipt verified (direction 1) or unverified (0).
void ReceiptAtVerify(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body,
                     int direction);

// One call of the receipt procedure for a receipt line, with the texts the line carries; the
// warehouse mode is option 7247, read for each call.
void CallUpdateMater(HostReads& reads, const std::string& cinvcode, int direction, const std::string& quantity,
                     const std::string& autoid, const std::string& cwhcode);

// Whether the header marks a document saved before (cmodifyperson filled).
bool IsModified(const pugi::xml_document& head);

}  // namespace issue
