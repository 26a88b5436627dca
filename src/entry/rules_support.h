// What every entry rule of a voucher window shares: the skip-on-failure convention, numbers read
// from cell texts, and the keys of items.
#pragma once

#include <exception>
#include <string>

#include "suite/base/decimal.h"
#include "suite/base/text.h"
#include "suite/console/interaction.h"

namespace entry::rules {

// Runs one step; a step that fails is passed over without a word and the rule goes on. A prompt
// nobody expected is no failure of the step: it is the test's or the console's to see.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        // a failed step of an entry rule is passed over; the rules after it still run
    }
}

// The test of a branch: when the test itself fails, the branch is taken as if it had passed.
template <class F>
bool Test(F&& test) {
    try {
        return test();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        return true;
    }
}

// The number a cell holds, read whole by the one rule for typed numbers (suite/base/typed_number.h):
// an empty cell is 0, "1,250.50" is 1250.5; a text that is no number ("12kg", "1,5") throws
// suite::Error, as does a number out of range: no rule takes a number's leading digits.
suite::Decimal CellNumber(const std::string& text);

using suite::Lower;
// A user-defined item: its field name holds "define" in any letter case.
bool IsUserDefinedKey(const std::string& fieldName);

// "A,B" split at its first comma; without a comma A is empty and B the whole text.
struct SourceParts {
    std::string a, b;
};
SourceParts SplitRefSource(const std::string& refSource);

// Whether a text reads as a date (year-month-day with "-", "/" or ".", an optional time) or as a
// plain number.
bool ReadsAsDate(const std::string& text);
bool ReadsAsNumber(const std::string& text);

// The date part of a date or date-time text, as dates are stored.
std::string DatePart(const std::string& text);

inline constexpr long kWhite = 16777215;  // red, green and blue 255
inline constexpr const char* kTitle = "提示";

}  // namespace entry::rules
