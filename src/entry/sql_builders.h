// Turn one row of a voucher document into an INSERT or UPDATE of a table. Which attributes
// become columns, and how each value is written, is decided by the table's own field metadata;
// values are bound, never pasted into the text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "entry/session.h"
#include "entry/sql_statement.h"

namespace entry {

// headRow -1: header row (gets headId in headIdField); 0: line row (lineId in lineIdField, headId
// in headIdField); any other value puts no id in. The key columns always take part, whether or
// not the row carries them. On failure: empty statement, errText set, and the person is told.
SqlStatement BuildInsertSql(const Session& session, suite::Connection& conn, pugi::xml_node row, int16_t headRow,
                            const std::string& table, const std::string& headIdField,
                            const std::string& lineIdField, long long headId, long long lineId,
                            std::string& errText);

// Any non-zero headRow is a header row keyed by headKeyField, else a line keyed by lineKeyField.
// A row carrying hxts/bhxts updates only while the stored version still matches it: the caller
// sees 0 rows affected otherwise. On failure: empty statement and errText set, no message.
SqlStatement BuildUpdateSql(suite::Connection& conn, pugi::xml_node row, int16_t headRow, const std::string& table,
                            const std::string& headKeyField, const std::string& lineKeyField, std::string& errText);

// Whether a field of the set has this name (any case).
bool FieldExists(const std::string& name, const std::vector<suite::FieldInfo>& fields);

// The largest value of `field` in `table` (among rows meeting `extraCondition`), formatted with
// `format` ("0", "0.00"); 0 so formatted when there is none. Errors reach the caller.
std::string GetTheLastID(suite::Connection& conn, const std::string& table, const std::string& field,
                         const std::string& format, const std::string& extraCondition = {},
                         const suite::Params& params = {});

// Throws suite::Error unless `name` is a plain identifier, optionally schema-qualified:
// table and field names come from the module's own code, never from input.
const std::string& CheckIdentifier(const std::string& name);
// Inside a transaction: the fields of `tables` that the insert and update builders read, read now
// in one go for the rest of the transaction.
void ReadTableFields(suite::Connection& conn, const std::vector<std::string>& tables);

}  // namespace entry
