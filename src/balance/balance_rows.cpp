#include "balance/balance_rows.h"

#include "balance/balance_support.h"

namespace balance {
namespace {

constexpr long kSubtotalColour = 0xC7F3F7;  // RGB(247, 243, 199) in the grid's blue-green-red order

// The item's figures, equal on all its rows, shown once across them.
const char* const kMergedColumns[] = {"xciquantity", "cuiquantity", "fsupplymulti", "fminsupply",
                                      "iwrkquantity", "iwckquantity", "isafenum"};

class ItemWalk {
public:
    explicit ItemWalk(suite::ListControl& list) : list_(list) {}

    void Subtotal(int row) {
        Write(row, "fpiquantity", supplied_);
        Write(row, "puiquantity", purchased_);
        Write(row, "tziquantity", toRequisition_);
        started_ = false;
        supplied_ = purchased_ = toRequisition_ = suite::Decimal();
        suite::FlexGrid& grid = list_.GridObject().GetGridBody();
        if (grid.Cols() > 1) grid.SetCell(suite::gridCellBackColor, row, 1, row, grid.Cols() - 1, kSubtotalColour);
    }

    void Balanced(int row) {
        const suite::Decimal demand = Read(row, "pfiquantity");
        const bool first = !started_;
        if (first) {
            remainingSupply_ = Read(row, "fpiquantity");
            remainingOnHand_ = Read(row, "iusecurrent");
            started_ = true;
        }
        // The item's first row takes negative figures as they come: its purchase then covers
        // the deficit too. Later rows never get less than 0.
        suite::Decimal onHand = demand <= remainingOnHand_ ? demand : remainingOnHand_;
        if (!first && onHand.Sign() < 0) onHand = 0;
        Write(row, "iusecurrent", onHand);
        remainingOnHand_ -= onHand;

        suite::Decimal supply = demand <= remainingSupply_ ? demand : remainingSupply_;
        if (!first && supply.Sign() < 0) supply = 0;
        Write(row, "fpiquantity", supply);
        supplied_ += supply;
        remainingSupply_ -= supply;

        const suite::Decimal purchase =
            PlannedPurchase(demand - supply, Read(row, "fminsupply"), Read(row, "fsupplymulti"));
        Write(row, "puiquantity", purchase);
        Write(row, "tziquantity", purchase);
        purchased_ += purchase;
        toRequisition_ += purchase;
        if (!first && supply > demand) Write(row, "fpiquantity", demand);
    }

    void OutsideBalance(int row) {
        const suite::Decimal demand = Read(row, "pfiquantity");
        Write(row, "puiquantity", demand);
        Write(row, "tziquantity", demand);
        Write(row, "fpiquantity", 0);
        Write(row, "iusecurrent", 0);
        purchased_ += demand;
        toRequisition_ += demand;
    }

private:
    suite::Decimal Read(int row, const char* key) const { return Number(Cell(list_, row, key)); }
    void Write(int row, const char* key, const suite::Decimal& value) { SetCell(list_, row, key, value.ToString()); }

    suite::ListControl& list_;
    bool started_ = false;
    suite::Decimal remainingSupply_, remainingOnHand_;
    suite::Decimal supplied_, purchased_, toRequisition_;
};

}  // namespace

suite::Decimal PlannedPurchase(const suite::Decimal& shortfall, const suite::Decimal& minSupply,
                               const suite::Decimal& supplyMultiple) {
    if (shortfall.Sign() <= 0) return {};
    suite::Decimal q = shortfall;
    if (minSupply > q) q = minSupply;
    if (!supplyMultiple.IsZero()) {
        const suite::Decimal step = supplyMultiple.Sign() < 0 ? -supplyMultiple : supplyMultiple;
        q = q.Divide(step, 0, suite::Rounding::Up) * step;
    }
    return q;
}

void BalanceRows(suite::ListControl& list) {
    suite::FlexGrid& grid = list.GridObject().GetGridBody();
    grid.SetMergeCells(suite::gridMergeFree);
    for (const char* key : kMergedColumns)
        if (list.ColIndex(key) >= 0) grid.SetMergeCol(list.ColIndex(key), true);
    if (list.RowCount() < 2) return;

    ItemWalk walk(list);
    for (int row = 1; row < list.RowCount(); ++row) {
        if (IsSubtotalRow(list, row))
            walk.Subtotal(row);
        else if (Cell(list, row, "jh") == "是")
            walk.Balanced(row);
        else
            walk.OutsideBalance(row);
    }
}

}  // namespace balance
