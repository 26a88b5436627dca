// Small helpers of the balance window's procedures: cells of the balance list by column key,
// numbers read from cell texts, the clock of the session and UTF-8 aware cutting of texts.
#pragma once

#include <string>

#include "entry/module_state.h"
#include "suite/base/decimal.h"
#include "suite/controls/list_control.h"

namespace balance {

inline constexpr const char* kSubtotalSuffix = "小计";

// A cell by column key; empty text when the list has no such column.
std::string Cell(const suite::ListControl& list, int row, const std::string& key);
// Writes a cell by column key; throws suite::Error when the list has no such column.
void SetCell(suite::ListControl& list, int row, const std::string& key, const std::string& text);

// A cell text as a number, read whole by the one rule for typed numbers: an empty cell counts 0,
// a text that is no number throws suite::Error; quantities keep six decimals.
suite::Decimal Number(const std::string& text);

// A subtotal row: its item code, trimmed, ends in "小计".
bool IsSubtotalRow(const suite::ListControl& list, int row);
bool EndsWith(const std::string& text, const std::string& suffix);

// The first `count` characters of a UTF-8 text.
std::string LeftChars(const std::string& text, size_t count);

// The session's current date and time "YYYY-MM-DD HH:MM:SS"; throws suite::Error without services.
std::string NowText(const entry::Session& session);
// The date part of NowText.
std::string TodayText(const entry::Session& session);

}  // namespace balance
