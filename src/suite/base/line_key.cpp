/*
 * Reads a key by its numeric value, so "1e2" and "100.0" both give 100, while "1.5", "0" and "-3"
 * give none.
 */
#include "suite/base/line_key.h"

#include "suite/base/decimal.h"
#include "suite/base/error.h"

namespace suite {

std::optional<long long> LineKey(std::string_view typed) {
    try {
        const std::optional<Decimal> number = Decimal::Parse(typed);
        if (!number || number->Round(0) != *number || number->Sign() <= 0) return std::nullopt;
        return number->Truncate();
    } catch (const Error&) {
        return std::nullopt;  // beyond any key
    }
}

}  // namespace suite
