// Conditions that must travel as text (filter conditions, rights lists). Every value in them goes
// through QuoteSql, and every such condition is bracketed before it is combined with another.
// Statements themselves bind their values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite {

// The value between apostrophes, apostrophes inside doubled: O'Neil -> 'O''Neil'.
std::string QuoteSql(const std::string& value);
// A name between double quotes, double quotes inside doubled (a table or schema of our own).
std::string QuoteIdent(const std::string& name);
// The name with A-Z in lower case, as the server folds a name that is not quoted.
std::string FoldedName(std::string name);
// "(condition)"; empty stays empty.
std::string Bracket(const std::string& condition);
// Each value quoted, joined with ",": 'a','b'.
std::string QuoteSqlList(const std::vector<std::string>& values);
// True for a column reference we accept in a condition: name or schema.name / table.name, made
// of letters, digits and '_'. Definitions read from tables are checked with it before use.
bool IsColumnReference(const std::string& text);

// The file engine's NOCASE order of two texts: bytes compared with A-Z taken as a-z, then the
// shorter first. Negative, zero or positive.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace suite
