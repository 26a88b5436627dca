// The balance of stock and supply over the loaded balance list: per item, the unoccupied on-hand
// quantity and the available supply are handed to the item's balanced rows in list order (the
// earliest demand first); what a row does not get becomes its planned purchase, raised to the
// item's minimum supply and to a whole multiple of its supply multiple. Rows of requirement types
// outside the balance plan their whole approved quantity. Subtotal rows receive the item's sums.
// Where the list shows a column with a number format, its figures are taken and worked out at the
// decimals shown, so that lines stored with more decimals than the account keeps are balanced and
// subtotalled as the screen and the paper show them. Only the list changes, nothing in the
// database.
#pragma once

#include <cstddef>

#include "suite/base/decimal.h"
#include "suite/controls/list_control.h"

namespace balance {

// The purchase for a shortfall above 0: at least the minimum supply, then the smallest whole
// multiple of the supply multiple not below it (a multiple of 0 leaves it). A shortfall not
// above 0 plans nothing.
suite::Decimal PlannedPurchase(const suite::Decimal& shortfall, const suite::Decimal& minSupply,
                               const suite::Decimal& supplyMultiple);

// The bytes a list row is made with beyond its texts: the walk below writes up to four figures to
// a row, most of them longer than the texts they replace, and a row without room is made anew.
inline constexpr std::size_t kBalancedRowRoom = 8;

// Balances every row of the list from top to bottom (rows and columns of the summary) and styles
// the body grid so that the item's figures read as one block.
void BalanceRows(suite::ListControl& list);

}  // namespace balance
