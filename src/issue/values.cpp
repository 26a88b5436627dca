/*
 * Turns document text into numbers, keys and comparable codes; the converters differ in whether
 * blank, fractional or non-numeric text is accepted, refused or passed on.
 */
#include "issue/values.h"

#include <strings.h>

#include "entry/text.h"
#include "suite/base/typed_number.h"

namespace issue {

suite::Decimal ValNumber(const std::string& text) { return suite::TypedNumberValue(text); }

suite::Decimal DecimalNumber(const std::string& text) {
    auto d = suite::ParseTypedNumber(text);
    if (!d) throw suite::Error(13, "类型不匹配");
    return *d;
}

suite::Decimal LineQuantity(const std::string& text) {
    const std::string trimmed = entry::Trim(text);
    if (trimmed.empty()) return {};
    auto d = suite::ParseTypedNumber(trimmed);
    if (!d) throw suite::Error(13, "单据行的数量[" + trimmed + "]不是数字, 请修改单据后再操作!");
    return *d;
}

long long WholeNumber(const std::string& text) {
    suite::Decimal d = DecimalNumber(text);
    // A value that rounding changes has a fraction: 12.5 is refused, 12 passes.
    if (d.Round(0) != d) throw suite::Error(13, "类型不匹配");
    return d.Truncate();
}

suite::Param KeyParam(const std::string& text) {
    auto d = suite::Decimal::Parse(entry::Trim(text));
    // Text that is no whole number is returned untrimmed, as it came.
    if (d && d->Round(0) == *d) return d->Truncate();
    return text;
}

bool SameCode(const std::string& a, const std::string& b) {
    // For an all-blank code npos + 1 wraps to 0, leaving an empty string.
    auto cut = [](const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
    return strcasecmp(cut(a).c_str(), cut(b).c_str()) == 0;
}

}  // namespace issue
