// The lists' column layouts: the layout, select fields and order of a list key from the suite's
// column-set service (optionally after its settings dialog), and changes of single columns of a
// layout before it is handed to the list control.
#pragma once

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "entry/session.h"
#include "suite/services/column_sets.h"

namespace entry {

// The three readers take a new service instance from the caller and initialise it for the
// logged-in user. A key without a layout gives empty text; a service that cannot be initialised
// raises suite::Error.
//
// The layout XML of the list key. showDialog -1: the settings dialog is shown first and
// `confirmed` tells whether the person confirmed it (-1) or not (0); any other value shows
// nothing and leaves `confirmed` alone.
std::string GetListFormat(const Session& session, suite::ColumnSets& service, const std::string& listKey,
                          int16_t showDialog, int16_t& confirmed);
// The text between "select " and " from " of the list's query.
std::string GetListSelectFields(const Session& session, suite::ColumnSets& service, const std::string& listKey,
                                int16_t showDialog);
// The order column(s) of the list, as the paging condition takes them.
std::string GetListOrderBy(const Session& session, suite::ColumnSets& service, const std::string& listKey,
                           int16_t showDialog);

// Whether a column layout text lays out any column.
bool HasColumns(const std::string& layoutXml);

// In every ColSet whose cCaption equals `caption` exactly: ReferType becomes `referType`, and
// when that reads as the number 2, cPointBit becomes `decimals`. Attributes are changed, never
// created: a matching column without one, or a kind that is no number, raises suite::Error.
void SetColRefer(pugi::xml_node layout, const std::string& caption, const std::string& referType, int32_t decimals);
// In every ColSet whose cCaption equals `caption` exactly: CanModify becomes `editable` ("1"/"0").
void SetColModify(pugi::xml_node layout, const std::string& caption, const std::string& editable);
// Every ColSet of the layout read-only (CanModify "0", created where missing), then the columns
// captioned `caption` editable.
void SetOnlyColModify(pugi::xml_node layout, const std::string& caption);

}  // namespace entry
