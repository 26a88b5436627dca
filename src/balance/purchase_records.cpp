/*
 * Writes purchase requisitions over the connection conn_. The caller takes a number and keys, then
 * InsertHeader and InsertLine build lists of column names and values that Insert turns into one
 * statement each. SetDemandDepartments and SetUnit change a line by its AutoID, so they must come
 * after its insert. Nothing here begins or commits a transaction; that is up to the caller.
 */
#include "balance/purchase_records.h"

#include "db/workflow_states.h"
#include "suite/base/error.h"
#include "suite/db/requisition_codes.h"
#include "suite/db/sql_text.h"

namespace balance {

// Just the empty text and exactly "0" become null; "0.00" is kept as it is.
suite::Param SqlValue(const std::string& value) {
    if (value.empty() || value == "0") return suite::Null{};
    return value;
}

suite::Param SqlValue(long long value) {
    if (value == 0) return suite::Null{};
    return value;
}

// The first value is the number in the form RecordNumber takes, the second its code as text.
std::pair<long long, std::string> PurAppWriter::TakeNumber() {
    const suite::RequisitionNumber next = suite::NextFreeRequisitionNumber(conn_);
    return {next.number, next.code};
}

// The aggregate gives a row even for an empty table, where the first key is 1. The key is not
// reserved: a second call before the header is inserted returns the same one.
long long PurAppWriter::NewHeaderKey() { return conn_.Scalar("select coalesce(max(ID), 0) + 1 from pu_appvouch")->Int(); }

// Follows the same rule as NewHeaderKey, so each line must be inserted before the next key is
// asked for.
long long PurAppWriter::NewLineKey() {
    return conn_.Scalar("select coalesce(max(AutoID), 0) + 1 from pu_appvouchs")->Int();
}

suite::Decimal PurAppWriter::TaxRate(const std::string& invCode) {
    auto rate = conn_.Scalar("select coalesce(iimptaxrate, 0) from inventory where cinvcode = ?", {invCode});
    // An item without a rate gives 0 through the coalesce; no result at all means the item does
    // not exist, which is an error.
    if (!rate) throw suite::Error(3021, "存货[" + invCode + "]不存在");
    return rate->DecOrZero();
}

// Values are bound, but table and column names go into the statement as text, so they must be real
// names and no column may occur twice. Columns a and b give "(a, b) values (?, ?)".
void PurAppWriter::Insert(const std::string& table, const Columns& columns) {
    std::string names, marks;
    suite::Params params;
    for (const auto& [name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(value);
    }
    conn_.Execute("insert into " + table + " (" + names + ") values (" + marks + ")", params);
}

void PurAppWriter::InsertHeader(const PurAppHeader& h) {
    // The department decides for three things: without it the person is written as null and the
    // defines are left out, even if the header carries them.
    const bool withDepartment = !h.department.empty();
    const suite::Param null = suite::Null{};
    const long long notSubmitted = db::flow::kNotSubmitted;
    // Any flag other than "1", an empty one included, counts as free.
    const long long controlled = h.workflowFlag == "1" ? db::flow::kControlled : db::flow::kFree;
    // Columns without a value are named with null, so a default of the table does not apply to
    // them.
    Columns c = {{"iVTid", h.templateId},
                 {"ID", h.id},
                 {"cCode", h.code},
                 {"dDate", h.date},
                 {"cDepCode", withDepartment ? suite::Param(h.department) : null},
                 {"cPersonCode", withDepartment ? h.person : null},
                 {"cPTCode", SqlValue(h.purchaseType)},
                 {"cBusType", h.busType},
                 {"cMaker", h.maker},
                 {"cVerifier", null},
                 {"cCloser", null},
                 {"cMemo", null},
                 {"cLocker", null},
                 {"iverifystateex", notSubmitted},
                 {"ireturncount", null},
                 {"IsWfControlled", controlled},
                 {"cMakeTime", h.makeTime},
                 {"cModifyTime", null},
                 {"cAuditTime", null},
                 {"cAuditDate", null},
                 {"cModifyDate", null},
                 {"cReviser", null}};
    if (withDepartment) c.insert(c.end(), h.defines.begin(), h.defines.end());
    Insert("pu_appvouch", c);
}

// Builds the line from a fixed set of columns and adds others by the flags of `l`. The demand date
// serves as both required and arrival date, null when empty.
void PurAppWriter::InsertLine(const PurAppLine& l) {
    const suite::Param null = suite::Null{};
    Columns c = {{"ID", l.id},
                 {"AutoID", l.autoId},
                 {"cVenCode", null},
                 {"cInvCode", l.invCode},
                 {"fQuantity", l.quantity},
                 {"fUnitPrice", null},
                 {"iPerTaxRate", l.taxRate},
                 {"fTaxPrice", null},
                 {"fMoney", null},
                 {"dRequirDate", l.demandDate.empty() ? null : suite::Param(l.demandDate)},
                 {"dArriveDate", l.demandDate.empty() ? null : suite::Param(l.demandDate)},
                 {"iReceivedQTY", 0LL},
                 {"bTaxCost", 1LL},
                 {"iReceivedNum", 0LL}};
    // When the flag is off the column is not named here, which lets `extra` supply it without
    // naming it twice.
    if (l.cdefine33Null) c.emplace_back("cdefine33", null);
    c.emplace_back("fnum", l.fnum);
    c.insert(c.end(), l.extra.begin(), l.extra.end());
    if (l.longSet) {
        c.emplace_back("cexch_name", std::string("人民币"));
        c.emplace_back("iexchrate", 1LL);
    }
    c.emplace_back("cdepcodeexec", l.exeDepartment.empty() ? null : suite::Param(l.exeDepartment));
    c.emplace_back("cpersoncodeexec", l.purchaser);
    // The long set always carries the project columns; the short set does so only when its own
    // flag asks for them.
    if (l.longSet || l.projectInShortSet) {
        c.emplace_back("citem_class", l.projectClass);
        c.emplace_back("citemcode", l.projectCode);
        c.emplace_back("citemname", l.projectName);
    }
    Insert("pu_appvouchs", c);
}

void PurAppWriter::SetDemandDepartments(long long lineKey, const std::string& field, const std::string& text) {
    // A column name cannot be bound as a parameter, so it is checked before it joins the
    // statement. Names with a table in front are refused, since `set` needs the bare column.
    if (!suite::IsColumnReference(field) || field.find('.') != std::string::npos)
        throw suite::Error(5, "无效的表体项目: " + field);
    conn_.Execute("update pu_appvouchs set " + field + " = ? where AutoID = ?", {text, lineKey});
}

// If the item is not found the inner select gives null, and the line's unit is set to null without
// an error.
void PurAppWriter::SetUnit(long long lineKey, const std::string& invCode) {
    conn_.Execute("update pu_appvouchs set cunitid = (select cpucomunitcode from inventory where cinvcode = ?)"
                  " where AutoID = ?",
                  {invCode, lineKey});
}

// Uses the connection of the inserts, so the recorded number stands or falls with the caller's
// transaction.
void PurAppWriter::RecordNumber(long long number) { suite::RecordRequisitionNumber(conn_, number); }

}  // namespace balance
