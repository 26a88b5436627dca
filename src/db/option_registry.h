// The account's option rows (accinformation: csysid, cid, cName, cvalue, cCaption) declared once:
// each option's id, type, value in a new account, caption and place in the options dialog. A new
// account's rows, the rows an opened account lacks, the typed snapshot of the module's options
// and the dialog's check boxes and save are all made from this one table. Adding an option is one
// row here with its id below, and its field in the snapshot (entry/option_snapshot.h); a flag the
// dialog shows is then a check box there without more.
#pragma once

#include <string>
#include <vector>

#include "suite/db/database.h"

namespace db {

// Sub-systems that own option rows.
namespace sys {
inline constexpr const char* kStock = "ST";
inline constexpr const char* kAccount = "AA";
inline constexpr const char* kEquipment = "EQ";
inline constexpr const char* kPurchasing = "PU";
}  // namespace sys

// Option ids (cid). The module's own are of sub-system "ST".
namespace option {
inline constexpr const char* kSafeStock = "7201";               // the balance deducts safety stock
inline constexpr const char* kTotalByItem = "7205";             // requisitions sum equal items
inline constexpr const char* kPurchaseType = "7207";            // default purchase type (code)
inline constexpr const char* kSummaryDepartment = "7209";       // department of requisitions from subtotals
inline constexpr const char* kOverPlan = "7211";                // documents may exceed the plan
inline constexpr const char* kLinesPerRequisition = "7217";     // lines of one generated requisition
inline constexpr const char* kAskExecutingDepartment = "7218";  // the balance asks for it
inline constexpr const char* kAskPurchaseType = "7219";         // the balance asks for it
inline constexpr const char* kOpenSupply = "7233";              // the balance counts open supply
inline constexpr const char* kAutoApprove = "7234";             // quantities approved at save
inline constexpr const char* kMustFromPlan = "7235";            // documents must come from a plan
inline constexpr const char* kCostQuota = "7236";               // expense-quota control on
inline constexpr const char* kDemandDepartmentField = "7237";   // requisition item for demand departments
inline constexpr const char* kCostControlPoint = "7238";        // "0" at save, "1" at verify
inline constexpr const char* kAskBusinessType = "7240";         // the balance asks for it
inline constexpr const char* kDepartmentRights = "7241";        // department data rights
inline constexpr const char* kShowAvailable = "7244";           // the balance's available-quantity pane
inline constexpr const char* kOutbound = "7245";                // "0" requisitions, "1" outbound documents
inline constexpr const char* kOutboundLimit = "7246";           // upper limit of outbound quantities
inline constexpr const char* kByWarehouse = "7247";             // balance by the departments' warehouses
inline constexpr const char* kOutboundOnHand = "7248";          // outbound limited by occupied stock
inline constexpr const char* kRefuseOverdue = "7249";           // no requisition for overdue lines
inline constexpr const char* kVouchViewMode = "VouchViewMode";  // how the plan window opens
inline constexpr const char* kReceiptUpdatesPlans = "246";      // receipts' procedure at verify
// Sub-system "AA".
inline constexpr const char* kQuantityDecimals = "19";
inline constexpr const char* kPriceDecimals = "20";
inline constexpr const char* kPieceDecimals = "42";
inline constexpr const char* kRateDecimals = "43";
inline constexpr const char* kItemClassRule = "01";
inline constexpr const char* kFloatRateRule = "iFloatRateRule";
inline constexpr const char* kAccountName = "cAccName";
// Sub-system "EQ" and "PU".
inline constexpr const char* kWorkPlanLink = "603";
inline constexpr const char* kManagedPurchase = "8505";
}  // namespace option

enum class OptionType {
    Flag,    // "0" off, any other text on
    Number,  // a whole number
    Choice,  // one of a few texts, the empty one included
    Text,    // a code or a name
};

// A pair of the dialog's option buttons standing for one option: the stored "0" is the button
// `first`, "1" the button `second` (their numbers among the dialog's option buttons); `neither`
// is stored when no button of the pair is chosen.
struct ButtonPair {
    int first = -1;
    int second = -1;
    const char* neither = "";
    bool IsPair() const { return first >= 0 && second >= 0; }
};

struct OptionSpec {
    const char* sysId;
    const char* id;
    bool named;  // the row carries its id in cName too
    OptionType type;
    const char* value;    // in a new account, and in a row added to an older one
    const char* caption;  // cCaption, and the dialog's words for it
    const char* control;  // the dialog's control, nullptr when the dialog does not show it
    int saveOrder;        // place among the dialog's writes, 0 when it writes none
    ButtonPair buttons{};  // the dialog shows the option as this pair of option buttons
};

// Every option row an account has, sub-system "ST" first.
const std::vector<OptionSpec>& OptionRegistry();

// The registry's row of an option; nullptr when it has none.
const OptionSpec* FindOption(const std::string& sysId, const std::string& id);

// The options the dialog writes, in the order it writes them.
std::vector<const OptionSpec*> DialogOptions();

// The options the dialog shows as check boxes (the flags it places), in the registry's order: the
// order the dialog shows and loads them.
std::vector<const OptionSpec*> DialogCheckBoxes();

// One option's stored text (empty for NULL), found by cName for a named option; when the account
// lacks the row, the registry's new-account value (empty for an option it does not know). The
// module's own options are read together through the typed snapshot (entry/option_snapshot.h).
std::string ReadOptionText(suite::Connection& conn, const std::string& sysId, const std::string& id);

// Writes one option's text, found as ReadOptionText finds it; a row the account lacks is added with
// the registry's caption, so that what is written is what is read next. Throws for an option the
// registry does not know: its row could not be made.
void WriteOptionText(suite::Connection& conn, const std::string& sysId, const std::string& id, const std::string& value);

// Inserts every option row of the registry (a new account).
void InsertOptionRows(suite::Connection& conn);

// Inserts the rows of the registry the account lacks, with their new-account values; rows it has
// keep their values. Answers the ids added.
std::vector<std::string> AddMissingOptionRows(suite::Connection& conn);

}  // namespace db
