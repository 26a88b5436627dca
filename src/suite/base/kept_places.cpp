/*
 * Checks typed figures and rounds computed ones through the same KeptPlaces limit, so both agree
 * on the decimals.
 */
#include "suite/base/kept_places.h"

#include <algorithm>

namespace suite {

int KeptPlaces(int places) { return std::clamp(places, 0, 6); }

std::string PlacesFault(const Decimal& value, int places, std::string_view what) {
    if (places < 0) return {};
    const int kept = KeptPlaces(places);
    // Compared by value: with one place 1.50 passes, while 1.25 rounds to 1.3 and is refused.
    if (value.Round(kept) == value) return {};
    const std::string name(what);
    if (kept == 0) return "不是整数: 本账套的" + name + "不保留小数";
    const std::string n = std::to_string(kept);
    return "多于" + n + "位小数: 本账套的" + name + "保留" + n + "位小数";
}

Decimal KeptFigure(const Decimal& value, int places, Rounding mode) {
    return places < 0 ? value : value.Round(KeptPlaces(places), mode);
}

}  // namespace suite
