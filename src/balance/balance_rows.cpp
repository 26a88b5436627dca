#include "balance/balance_rows.h"

#include "balance/balance_support.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/base/kept_places.h"
#include "suite/base/number_format.h"

namespace balance {
namespace {

constexpr long kSubtotalColour = 0xC7F3F7;  // RGB(247, 243, 199) in the grid's blue-green-red order

// The item's figures, equal on all its rows, shown once across them.
const char* const kMergedColumns[] = {"xciquantity", "cuiquantity", "fsupplymulti", "fminsupply",
                                      "iwrkquantity", "iwckquantity", "isafenum"};

// A column of the list by key, found once, with the decimals the list shows it with (-1: as it
// comes); writing to a column the list lacks fails as SetCell does.
struct Column {
    Column(const suite::ListControl& list, const char* key)
        : key(key), index(list.ColIndex(key)), places(suite::FormatDigits(list.ColumnFormat(key))) {}
    const char* key;
    int index;
    int places;
};

// The summed figures a subtotal row holds that the balance does not work out: the sums of the
// figures as the rows show them, so that a printed subtotal is the sum of the printed rows even
// where a line was stored with more decimals than the account keeps.
const char* const kShownSums[] = {"iquantity", "pfiquantity", "pprice", "tprice"};

// Whether a cell's text holds more decimals than shown, read from the text alone so that the
// rows that hold none (nearly all) cost no number read; a text with an exponent counts as holding
// more.
bool MoreDecimalsThanShown(const std::string& text, int places) {
    if (text.find_first_of("eE") != std::string::npos) return true;
    const size_t point = text.find('.');
    if (point == std::string::npos) return false;
    size_t end = text.size();
    while (end > point + 1 && (text[end - 1] == '0' || text[end - 1] == ' ')) --end;  // "2.500000" as a server spells it
    return end - point - 1 > static_cast<size_t>(places);
}

struct ShownSum {
    Column column;
    bool resum = false;  // a row of the open item holds more decimals than shown
};

class ItemWalk {
public:
    explicit ItemWalk(suite::ListControl& list) : list_(list) {
        for (const char* key : kShownSums) {
            const Column column(list_, key);
            if (column.index >= 0 && column.places >= 0) shownSums_.push_back({column});
        }
    }

    void Subtotal(int row) {
        Write(row, supply_, supplied_);
        Write(row, purchase_, purchased_);
        Write(row, toRequisition_, requisitioned_);
        for (ShownSum& shown : shownSums_) {
            if (shown.resum) {
                suite::Decimal sum;
                for (int r = itemFirstRow_; r > 0 && r < row; ++r) sum += Read(r, shown.column);
                Write(row, shown.column, sum);
            }
            shown.resum = false;
        }
        itemFirstRow_ = 0;
        started_ = false;
        supplied_ = purchased_ = requisitioned_ = suite::Decimal();
        suite::FlexGrid& grid = list_.GridObject().GetGridBody();
        if (grid.Cols() > 1) grid.SetCell(suite::gridCellBackColor, row, 1, row, grid.Cols() - 1, kSubtotalColour);
    }

    void Balanced(int row) {
        AddShown(row);
        const suite::Decimal demand = Read(row, demand_);
        const bool first = !started_;
        if (first) {
            remainingSupply_ = Read(row, supply_);
            remainingOnHand_ = Read(row, onHand_);
            started_ = true;
        }
        // The item's first row takes a negative supply as it comes: its purchase then covers the
        // deficit too. Later rows never get less than 0, and no row occupies less than nothing.
        suite::Decimal onHand = demand <= remainingOnHand_ ? demand : remainingOnHand_;
        if (onHand.Sign() < 0) onHand = 0;
        Write(row, onHand_, onHand);
        remainingOnHand_ -= onHand;

        suite::Decimal supply = demand <= remainingSupply_ ? demand : remainingSupply_;
        if (!first && supply.Sign() < 0) supply = 0;
        Write(row, supply_, supply);
        supplied_ += supply;
        remainingSupply_ -= supply;

        // A multiple with more decimals than shown still gives a purchase that covers the need.
        const suite::Decimal purchase = Kept(
            PlannedPurchase(demand - supply, ReadAsStored(row, minSupply_), ReadAsStored(row, supplyMultiple_)),
            purchase_, suite::Rounding::Up);
        Write(row, purchase_, purchase);
        Write(row, toRequisition_, purchase);
        purchased_ += purchase;
        requisitioned_ += purchase;
        if (!first && supply > demand) Write(row, supply_, demand);
    }

    void OutsideBalance(int row) {
        AddShown(row);
        const suite::Decimal demand = Read(row, demand_);
        Write(row, purchase_, demand);
        Write(row, toRequisition_, demand);
        Write(row, supply_, 0);
        Write(row, onHand_, 0);
        purchased_ += demand;
        requisitioned_ += demand;
    }

private:
    // A figure as the row shows it: the balance hands out what the person sees, not decimals the
    // list hides.
    suite::Decimal Read(int row, const Column& c) const { return Kept(ReadAsStored(row, c), c); }
    suite::Decimal ReadAsStored(int row, const Column& c) const {
        return c.index < 0 ? Number(std::string()) : Number(list_.CellText(row, c.index));
    }
    static suite::Decimal Kept(const suite::Decimal& value, const Column& c,
                               suite::Rounding mode = suite::Rounding::HalfUp) {
        return suite::KeptFigure(value, c.places, mode);
    }
    void Write(int row, const Column& c, const suite::Decimal& value) {
        if (c.index < 0) throw suite::Error(9, std::string("列不存在: ") + c.key);
        list_.SetCellText(row, c.index, value.ToString());
    }
    // Notes the row of the open item whose figures stand as stored with more decimals than shown.
    void AddShown(int row) {
        if (itemFirstRow_ == 0) itemFirstRow_ = row;
        for (ShownSum& shown : shownSums_)
            shown.resum = shown.resum ||
                          MoreDecimalsThanShown(list_.CellText(row, shown.column.index), shown.column.places);
    }

    suite::ListControl& list_;
    const Column demand_{list_, "pfiquantity"}, supply_{list_, "fpiquantity"}, onHand_{list_, "iusecurrent"};
    const Column purchase_{list_, "puiquantity"}, toRequisition_{list_, "tziquantity"};
    const Column minSupply_{list_, "fminsupply"}, supplyMultiple_{list_, "fsupplymulti"};
    bool started_ = false;
    suite::Decimal remainingSupply_, remainingOnHand_;
    suite::Decimal supplied_, purchased_, requisitioned_;
    std::vector<ShownSum> shownSums_;
    int itemFirstRow_ = 0;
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
    const Column code(list, "cinvcode"), mark(list, "jh");
    auto text = [&](int row, const Column& c) { return c.index < 0 ? std::string() : list.CellText(row, c.index); };
    for (int row = 1; row < list.RowCount(); ++row) {
        if (EndsWith(entry::Trim(text(row, code)), kSubtotalSuffix))
            walk.Subtotal(row);
        else if (text(row, mark) == "是")
            walk.Balanced(row);
        else
            walk.OutsideBalance(row);
    }
}

}  // namespace balance
