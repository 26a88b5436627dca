// The rows every account has from its set-up on: the module never inserts them.
#include <cstdio>
#include <string>

#include "db/option_registry.h"
#include "db/setup_rows.h"
#include "suite/services/data_rights.h"
#include "suite/services/function_rights.h"
#include "suite/services/general_filter.h"
#include "suite/services/numbering.h"

namespace db::setup_detail {
namespace {

// The suite's version: anything but "8710" gives the long requisition line.
constexpr const char* kSuiteVersion = "8900";

// Suite dictionaries the pickers read: business types of purchase receipts, and the user-defined
// items (header 1-16, body 22-37 with the suite's types and lengths, free items 51-60).
constexpr const char* kDictionaries = R"sql(
INSERT INTO VouchTypeDic (cvtchname, cbtchname) VALUES
    ('采购入库单', '普通采购'), ('采购入库单', '代管采购'), ('采购入库单', '直运采购'),
    ('材料出库单', '领料'), ('领料申请单', '领料');

INSERT INTO UserDef_Base (cid, cdicdbname, cclass, ctype, imaxlen) VALUES
    (1, 'cdefine1', '单据头', '文本', 20), (2, 'cdefine2', '单据头', '文本', 20),
    (3, 'cdefine3', '单据头', '文本', 20), (4, 'cdefine4', '单据头', '日期', NULL),
    (5, 'cdefine5', '单据头', '数值', NULL), (6, 'cdefine6', '单据头', '日期', NULL),
    (7, 'cdefine7', '单据头', '数值', NULL), (8, 'cdefine8', '单据头', '文本', 4),
    (9, 'cdefine9', '单据头', '文本', 8), (10, 'cdefine10', '单据头', '文本', 60),
    (11, 'cdefine11', '单据头', '文本', 120), (12, 'cdefine12', '单据头', '文本', 120),
    (13, 'cdefine13', '单据头', '文本', 120), (14, 'cdefine14', '单据头', '文本', 120),
    (15, 'cdefine15', '单据头', '数值', NULL), (16, 'cdefine16', '单据头', '数值', NULL),
    (22, 'cdefine22', '单据体', '文本', 60), (23, 'cdefine23', '单据体', '文本', 60),
    (24, 'cdefine24', '单据体', '文本', 60), (25, 'cdefine25', '单据体', '文本', 60),
    (26, 'cdefine26', '单据体', '数值', NULL), (27, 'cdefine27', '单据体', '数值', NULL),
    (28, 'cdefine28', '单据体', '文本', 120), (29, 'cdefine29', '单据体', '文本', 120),
    (30, 'cdefine30', '单据体', '文本', 120), (31, 'cdefine31', '单据体', '文本', 120),
    (32, 'cdefine32', '单据体', '文本', 120), (33, 'cdefine33', '单据体', '文本', 120),
    (34, 'cdefine34', '单据体', '数值', NULL), (35, 'cdefine35', '单据体', '数值', NULL),
    (36, 'cdefine36', '单据体', '日期', NULL), (37, 'cdefine37', '单据体', '日期', NULL),
    (51, 'cfree1', '存货', '文本', 20), (52, 'cfree2', '存货', '文本', 20),
    (53, 'cfree3', '存货', '文本', 20), (54, 'cfree4', '存货', '文本', 20),
    (55, 'cfree5', '存货', '文本', 20), (56, 'cfree6', '存货', '文本', 20),
    (57, 'cfree7', '存货', '文本', 20), (58, 'cfree8', '存货', '文本', 20),
    (59, 'cfree9', '存货', '文本', 20), (60, 'cfree10', '存货', '文本', 20);

INSERT INTO UserDef (cID, cdicdbname, cItemName) SELECT cid, cdicdbname, NULL FROM UserDef_Base;

INSERT INTO UserDef_Lang (cid, citemname, citemlang, localeid)
SELECT cid,
       CASE WHEN cid < 20 THEN '表头自定义项' || cid
            WHEN cid < 50 THEN '表体自定义项' || (cid - 21)
            ELSE '存货自由项' || (cid - 50) END,
       CASE WHEN cid < 20 THEN '自定义项' || cid
            WHEN cid < 50 THEN '自定义项' || (cid - 21)
            ELSE '自由项' || (cid - 50) END,
       'zh-cn'
FROM UserDef_Base;
)sql";

// Year first and zero-padded, so the texts sort in date order: 2024, 2, 1 gives "2024-02-01".
std::string DateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// Gregorian leap years: February has 29 days in 2024 and 2000, but 28 in 1900. The month must be 1
// to 12, as it indexes the table less one.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Fills the tables of a newly made account, so the schema, hxsystem included, must exist first.
// The inserts here do not look for rows already present, so this is meant to run once per account.
// No transaction is begun or committed in this function; a caller that wants all rows or none has
// to hold one around it.
void InsertAccountRows(suite::Connection& conn, const std::string& accId, int year) {
    InsertOptionRows(conn);

    // The counter of row versions starts at 0 in the row with id 1, the same row
    // CopyAccountToServer reads to carry the count over to a server.
    conn.Execute("INSERT INTO qv_rowversion (id, v) VALUES (1, 0)");
    conn.Execute("INSERT INTO ky_menu (cmenu_id, cmenu_name, csub_id) VALUES ('KY12', '选项', 'ST')");

    // Accounting periods: the calendar months of the account's year.
    for (int month = 1; month <= 12; ++month)
        conn.Execute("INSERT INTO hxsystem.ky_period (cacc_id, iyear, iid, dbegin, dend) VALUES (?, ?, ?, ?, ?)",
                     {accId, static_cast<long long>(year), static_cast<long long>(month), DateText(year, month, 1),
                      DateText(year, month, DaysInMonth(year, month))});
    conn.Execute("INSERT INTO hxsystem.ky_version (iver) VALUES (?)", {std::string(kSuiteVersion)});

    // The user "demo": the administrator, who may run every function, not restricted by data
    // rights, so every department is granted.
    suite::SetUserRestricted(conn, "demo", "演示用户", false);
    // The flag here has another sense than the one above: true makes the user an administrator,
    // while false there lifts the data restriction. Both calls must name the same user.
    suite::RegisterUser(conn, "demo", "演示用户", true);

    suite::SeedNumberingRules(conn);
    suite::SeedFilterDefinitions(conn);
    // The order inside the script matters: UserDef and UserDef_Lang are filled by selecting from
    // UserDef_Base, so its rows must come first. The captions number each group from 1 by taking
    // an offset off the cid: 22 becomes body item 1 (22 - 21), 37 becomes 16, and 51 becomes free
    // item 1 (51 - 50), while header items keep their cid. A new cid must therefore fall in the
    // range of its group: below 20, below 50, or above.
    conn.ExecuteScript(kDictionaries);
}

}  // namespace db::setup_detail
