// The suite's standard references by reference id: which rows a reference offers, which column
// it returns, and which pair of voucher items a choice fills. Shared by every component that opens
// a reference by id (voucher control, reference box, stand-alone reference service). Ids compare
// without regard to case.
//
// The statement of a reference is
//   select <columns> from <source> [where (<filter>) and (<extra condition>) and <rights>]
//   order by <return column>
// The filter and the extra condition are the module's own condition texts, each bracketed before
// it is combined; "#FN[col]" in them stands for the column col. The rights condition binds the
// department codes the user may use.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"

namespace suite {

class CallLog;
class Ui;

struct ReferenceColumn {
    std::string name;
    std::string caption;
};

// The voucher items a choice fills: the code item takes the return column, the name item the
// name column. Either may be the item the reference was opened from.
struct ReferenceItemPair {
    std::string codeItem;
    std::string nameItem;
};

struct ReferenceDefinition {
    std::string id;
    std::string title;                     // the choice's title
    std::string source;                    // the from clause
    std::vector<ReferenceColumn> columns;  // offered, in this order
    std::string returnColumn;              // the code
    std::string nameColumn;                // empty: the reference returns the code alone
    std::vector<ReferenceItemPair> items;
    std::string rightsColumn;              // column restricted by department rights; empty: none
    bool multiSelect = false;              // several rows may be chosen when asked for
    bool fromDataSource = false;           // reference boxes take the rows from the module's data source
};

// Every standard reference, and one by id (nullptr when unknown).
const std::vector<ReferenceDefinition>& StandardReferences();
const ReferenceDefinition* FindReference(const std::string& refId);

// The settings text of a reference: "<Ref><RefSet bAuth="1" bMultiSel='1' /></Ref>".
struct ReferenceSettings {
    bool auth = false;                // restrict to the user's department rights
    std::optional<bool> multiSelect;  // absent: as the caller asks
};
// A malformed or empty text gives the defaults.
ReferenceSettings ParseReferenceSettings(const std::string& settingsXml);

// "#FN[col]" replaced by col.
std::string ExpandFieldMarkers(const std::string& condition);

// The statement and its parameters. `rightCodes` nullopt: no rights condition; an empty list
// matches no row.
struct ReferenceQuery {
    std::string sql;
    Params params;
};
ReferenceQuery BuildReferenceQuery(const ReferenceDefinition& def, const std::string& filter,
                                   const std::string& extraCondition,
                                   const std::optional<std::vector<std::string>>& rightCodes);

struct ReferenceRequest {
    std::string refId;
    std::string filter;
    std::string extraCondition;
    std::string settings;  // XML settings text
    bool multiSelect = false;
    std::string userId;    // whose department rights apply when the settings ask for them
};

// Runs the reference on `conn` and lets the person choose through `ui`. The chosen rows, in the
// order chosen and positioned on the first; nullptr when the person cancelled. An unknown id
// throws suite::Error.
std::shared_ptr<Recordset> OpenStandardReference(Connection& conn, Ui& ui, const ReferenceRequest& request,
                                                 CallLog* log = nullptr);

}  // namespace suite
