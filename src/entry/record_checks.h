// Existence and timestamp checks, record browsing and error-text translation shared by the card
// and list windows. Database errors reach the caller.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "entry/hand_overs.h"
#include "entry/session.h"

namespace entry {

// Whether some row of `table` holds `value` in `field` (among the rows meeting `extraCondition`,
// which starts with " and " and binds its own values).
bool RecordExists(Session& session, const std::string& value, const std::string& table, const std::string& field,
                  const std::string& extraCondition = {}, const suite::Params& extraParams = {});
bool RecordExistsOn(suite::Connection& conn, const std::string& value, const std::string& table,
                    const std::string& field, const std::string& extraCondition = {},
                    const suite::Params& extraParams = {});
// Whether some row matches every (field, value) pair: joined codes are compared column by column.
bool RecordExistsAll(suite::Connection& conn, const std::string& table,
                     const std::vector<std::pair<std::string, std::string>>& fieldValues,
                     const std::string& extraCondition = {}, const suite::Params& extraParams = {});

// Whether the row with `id` still carries `timestamp` in `timestampField` (trimmed when stored).
bool IsRowUnchanged(Session& session, long long id, const std::string& timestamp, const std::string& table,
                    const std::string& keyField, const std::string& timestampField);

enum BrowseDirection { BrowseFirst = 0, BrowsePrevious = 1, BrowseNext = 2, BrowseLast = 3, BrowseExact = 4 };
// Fills `out` anew with the first, previous, next or last row by key, or the rows with that key.
void BrowseRecord(Session& session, const std::string& keyValue, const std::string& table, const std::string& keyField,
                  pugi::xml_document& out, int direction);

// The text shown for a database error: the translations of every known fragment it contains,
// or the text itself.
std::string TranslateDbError(const ErrorTexts& texts, const std::string& text);

}  // namespace entry
