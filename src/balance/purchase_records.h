// Purchase requisitions written straight into the purchasing module's tables: the code from the
// requisitions' one counter (suite/db/requisition_codes.h), new keys, the header in pu_appvouch,
// the line in pu_appvouchs and the follow-up updates of a new line. Every statement runs on the
// given connection inside the generation's transaction, with its values bound.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "suite/db/database.h"
#include "suite/base/decimal.h"

namespace balance {

inline constexpr const char* kShortLineVersion = "8710";  // the suite version with the short line

// The SQL value of a text: NULL for empty text or "0", else the text.
suite::Param SqlValue(const std::string& value);
// A key: NULL for 0.
suite::Param SqlValue(long long value);

using Columns = std::vector<std::pair<std::string, suite::Param>>;

struct PurAppHeader {
    std::string templateId;  // iVTid
    long long id = 0;
    std::string code;
    std::string date;          // the business date
    std::string department;    // empty: the header without department, person and user items
    suite::Param person;       // cPersonCode of a header with department
    std::string purchaseType;  // cPTCode through SqlValue
    std::string busType;
    std::string maker;
    std::string workflowFlag;  // "1" or "0"
    std::string makeTime;
    Columns defines;  // cDefine1..16 of a header with department
};

struct PurAppLine {
    long long id = 0;
    long long autoId = 0;
    std::string invCode;
    suite::Decimal quantity;  // already cut to the quantity decimals
    suite::Decimal taxRate;
    std::string demandDate;   // dRequirDate and dArriveDate
    suite::Decimal fnum;
    std::string exeDepartment;  // empty: NULL
    std::string purchaser;      // written also when empty
    bool longSet = true;        // currency, rate (and in the summary mode the project) columns
    bool projectInShortSet = false;
    std::string projectClass, projectCode, projectName;
    bool cdefine33Null = true;  // the summary mode writes cdefine33 NULL; the detail mode its own
    Columns extra;              // further columns of the detail mode
};

class PurAppWriter {
public:
    explicit PurAppWriter(suite::Connection& conn) : conn_(conn) {}

    // The next number of the requisitions' counter whose code no stored requisition bears, and
    // that code.
    std::pair<long long, std::string> TakeNumber();
    long long NewHeaderKey();
    long long NewLineKey();
    // The item's import tax rate (0 when empty); an item missing from inventory raises suite::Error.
    suite::Decimal TaxRate(const std::string& invCode);

    void InsertHeader(const PurAppHeader& header);
    void InsertLine(const PurAppLine& line);
    // Writes the demand departments into the line item named by option 7237; a name that is no
    // column name raises suite::Error.
    void SetDemandDepartments(long long lineKey, const std::string& field, const std::string& text);
    // The line's unit becomes the item's purchase unit.
    void SetUnit(long long lineKey, const std::string& invCode);
    // Records the number as the counter's last.
    void RecordNumber(long long number);

private:
    void Insert(const std::string& table, const Columns& columns);

    suite::Connection& conn_;
};

}  // namespace balance
