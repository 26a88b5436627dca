// The decimals an account keeps of a kind of figure (quantities "AA" 19, prices 20 ...): a figure a
// person types or a workbook brings is taken only when it has no more decimals than that, so that
// what is stored is what every window and print shows; a figure the program works out is rounded
// to them. Windows and prints show at most six decimals, so more than six keep six.
#pragma once

#include <string>
#include <string_view>

#include "suite/base/decimal.h"

namespace suite {

// The account's count as figures are kept and shown: 0 to 6.
int KeptPlaces(int places);

// Why `value` cannot be taken as typed with the `places` the account keeps of `what` ("数量"): a
// sentence naming those places, or empty text when it can. A negative count keeps any figure.
std::string PlacesFault(const Decimal& value, int places, std::string_view what);

// A worked-out figure as it is kept: rounded to the places, half up unless told (a negative count
// keeps it).
Decimal KeptFigure(const Decimal& value, int places, Rounding mode = Rounding::HalfUp);

}  // namespace suite
