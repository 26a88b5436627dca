// Small text helpers shared by the module's procedures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/base/decimal.h"
#include "suite/base/text.h"

namespace entry {

using suite::Lower;
using suite::Trim;
using suite::Upper;

// Formats a number with a pattern of the form "0", "0.00", "0.": as many decimals as zeros
// after the point, rounded half up.
std::string FormatNumber(const suite::Decimal& value, const std::string& format);
// A text quoted for SQL: the value between apostrophes, apostrophes inside doubled. Only for
// conditions that must travel as text; statements bind their values.
std::string QuoteSql(const std::string& value);
// A pattern for "like ? escape '\'" that matches every text beginning with `prefix`: the
// wildcards % and _ inside a code match only themselves.
std::string LikePrefix(const std::string& prefix);
// The codes of a list of quoted texts as the data-rights service gives it ("'D01','O''B'"):
// nullopt for any other form.
std::optional<std::vector<std::string>> ParseQuotedList(const std::string& text);

}  // namespace entry
