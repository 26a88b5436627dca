// The inventory item of a line: a typed code or name is looked up among the items that can be
// purchased and are still in use at the plan's date, and the found item fills the line (names,
// units and rate, default warehouse, the item's user-defined items, current stock, and the demand
// date of the line above); a text that names no such item is refused with the reason. Items
// chosen in the reference fill the edited line and the ones below it, one item per line.
#include "entry/rules_support.h"
#include "plan/rules/entry_refusals.h"
#include "plan/rules/plan_entry_rules.h"
#include "suite/db/typed_item.h"

namespace plan {

using namespace entry::rules;

namespace {

// The cells a new entry clears first; cassunit is not among them.
constexpr const char* kClearedCells[] = {
    "cinvaddcode", "cinvname",     "cinvstd",      "cinvccode",    "cinvm_unit",   "iinvexchrate", "cwhcode",
    "cwhname",     "cinva_unit",   "cmassunit",    "imassdate",    "cinvdefine1",  "cinvdefine2",  "cinvdefine3",
    "cinvdefine4", "cinvdefine5",  "cinvdefine6",  "cinvdefine7",  "cinvdefine8",  "cinvdefine9",  "cinvdefine10",
    "cinvdefine11", "cinvdefine12", "cinvdefine13", "cinvdefine14", "cinvdefine15", "cinvdefine16", "icurreq",
};

// Line cells filled from the look-up row, by its column positions.
struct FilledCell {
    const char* cell;
    int column;
};
constexpr FilledCell kFilledCells[] = {
    {"cinvaddcode", 1}, {"cinvname", 2},  {"cinvstd", 3},    {"cinvccode", 4},
    {"cinvm_unit", 5},  {"iinvexchrate", 6}, {"cassunit", 7}, {"cinva_unit", 8},
    {"cmassunit", 9},   {"imassdate", 10}, {"cwhcode", 11},  {"cwhname", 12},
};

constexpr const char* kItemSql =
    "select t.cinvcode, t.cinvaddcode, t.cinvname, t.cinvstd, t.cinvccode,"
    " c.ccomunitname as a, d.ichangrate, t.cstcomunitcode, d.ccomunitname as b,"
    " t.cmassunit, t.imassdate, t.cdefwarehouse, w.cwhname,"
    " t.cinvdefine1, t.cinvdefine2, t.cinvdefine3, t.cinvdefine4, t.cinvdefine5, t.cinvdefine6, t.cinvdefine7,"
    " t.cinvdefine8, t.cinvdefine9, t.cinvdefine10, t.cinvdefine11, t.cinvdefine12, t.cinvdefine13,"
    " t.cinvdefine14, t.cinvdefine15, t.cinvdefine16"
    " from inventory t left join computationunit c on t.ccomunitcode=c.ccomunitcode"
    " left join computationunit d on d.ccomunitcode=t.cstcomunitcode"
    " left join warehouse w on t.cdefwarehouse=w.cwhcode"
    " where t.cinvcode=? and (t.dedate>? or t.dedate is null) and (t.bpurchase=1)";

}  // namespace

PlanEntryRules::ItemReadsKept::ItemReadsKept(PlanEntryRules& rules) : rules_(rules) {
    rules_.kept_ = std::make_unique<ItemReads>();
}

PlanEntryRules::ItemReadsKept::~ItemReadsKept() { rules_.kept_.reset(); }

std::optional<suite::Recordset> PlanEntryRules::FindItem(const std::string& text) {
    if (!kept_) return ReadItem(text);
    return ReadOnce(kept_->found, text, [&] { return ReadItem(text); });
}

std::optional<suite::Recordset> PlanEntryRules::ReadItem(const std::string& text) {
    // The plan's date as the control holds it; a date-time text compares by its date.
    const std::string date = DatePart(ctl_.headerText("ddate"));
    // A name several items share names none of them.
    const suite::NamedItem named = suite::ItemNamedBy(Conn(), text);
    if (named.code.empty()) return std::nullopt;
    suite::Recordset rs = Conn().Query(kItemSql, {named.code, date});
    if (rs.Eof()) return std::nullopt;
    return rs;
}

void PlanEntryRules::FillLineFromItem(int row, suite::Recordset& item) {
    for (const FilledCell& f : kFilledCells) Step([&] { ctl_.SetBodyText(row, f.cell, item.Field(f.column)); });
    for (int i = 1; i <= 16; ++i) {
        const std::string cell = "cinvdefine" + std::to_string(i);
        Step([&] { ctl_.SetBodyText(row, cell, item.Field(cell)); });
    }
}

void PlanEntryRules::FillFoundItem(int line, suite::Recordset& item) {
    FillLineFromItem(line, item);
    Step([&] { ctl_.SetBodyText(line, "icurreq", GetCurrentStock(item.Text("cinvcode"))); });
    // A line that takes another item takes its costs: none of the item it replaced stays. The
    // found code, not the cell: a name typed into the cell stands there until the event ends.
    FillAmountsOfItem(line, item.Text("cinvcode"));
    // The pieces and the rate open or close by the unit group of the item just filled.
    JudgeLineLocks(line);
}

bool PlanEntryRules::FillLineItem(int line) {
    std::optional<suite::Recordset> item;
    Step([&] { item = FindItem(ctl_.bodyText(line, "cinvcode")); });
    if (!item) return false;
    FillFoundItem(line, *item);
    return true;
}

std::string PlanEntryRules::ItemRefusalFor(const std::string& code) {
    if (FindItem(code)) return {};
    auto read = [&] { return ItemRefusal(Conn(), code, DatePart(ctl_.headerText("ddate"))); };
    return kept_ ? ReadOnce(kept_->refusals, code, read) : read();
}

void PlanEntryRules::TakeOverDueDate(int row) {
    if (row > 1) Step([&] { ctl_.SetBodyText(row, "dduedate", ctl_.bodyText(row - 1, "dduedate")); });
}

bool PlanEntryRules::RefuseUnknownItem(int row, std::string& value) {
    std::string refusal;
    Step([&] {
        const std::string text = ctl_.bodyText(row, "cinvcode");
        if (text.empty()) return;
        if (std::optional<suite::Recordset> item = FindItem(text))
            refusal = CostRefusalFor(item->Text("cinvcode"));
        else
            refusal = ItemRefusal(Conn(), text, DatePart(ctl_.headerText("ddate")));
    });
    return RefuseItemEntry(refusal, value);
}

// Items chosen in the reference whose costs cannot be read leave the lines as they were.
bool PlanEntryRules::RefuseChosenItems(suite::Recordset& chosen, std::string& value) {
    std::string refusal;
    const size_t first = chosen.Position();
    Step([&] {
        for (; refusal.empty() && !chosen.Eof(); chosen.MoveNext()) refusal = CostRefusalFor(chosen.Text("cinvcode"));
    });
    chosen.MoveTo(first);
    return RefuseItemEntry(refusal, value);
}

bool PlanEntryRules::RefuseItemEntry(const std::string& refusal, std::string& value) {
    if (refusal.empty()) return false;
    Notify(refusal);
    value = ctl_.PreviousCellValue();
    return true;
}

void PlanEntryRules::InventoryEdited(int row, std::string& value, suite::ReferArgs& args) {
    // A typed text that names no usable item leaves the line as it was, with the reason.
    if (!args.chosenRows && RefuseUnknownItem(row, value)) return;
    if (args.chosenRows && RefuseChosenItems(*args.chosenRows, value)) return;
    for (const char* cell : kClearedCells) Step([&] { ctl_.SetBodyText(row, cell, ""); });
    m_Row = row;

    auto fill = [&](int line, std::optional<suite::Recordset>& item) {
        FillFoundItem(line, *item);
        TakeOverDueDate(line);
    };

    if (!args.chosenRows) {
        // A query that cannot run goes on as if an item was found whose columns cannot be read.
        bool found = true;
        std::optional<suite::Recordset> item;
        Step([&] {
            item = FindItem(ctl_.bodyText(row, "cinvcode"));
            found = item.has_value();
        });
        if (found) {
            Step([&] { value = item.value().Text("cinvcode"); });
            if (item) {
                fill(row, item);
            } else {
                TakeOverDueDate(row);
            }
        } else {
            value.clear();
            Step([&] { ctl_.SetBodyText(row, "cinvcode", ""); });
            Step([&] { ClearLineCosts(ctl_, row); });
        }
    } else {
        suite::Recordset& chosen = *args.chosenRows;
        if (chosen.Eof()) {
            value.clear();
            Step([&] { ctl_.SetBodyText(row, "cinvcode", ""); });
            Step([&] { ClearLineCosts(ctl_, row); });
        } else {
            Step([&] { ctl_.AddLine(); });
            // The first chosen item goes into the edited line, each further one into a new line
            // at the end: a line below keeps its own item with its quantities and costs.
            for (bool first = true; !chosen.Eof(); chosen.MoveNext(), first = false) {
                if (!first) {
                    m_Row = ctl_.BodyRowCount();  // the empty line at the end
                    Step([&] { ctl_.AddLine(); });
                }
                Step([&] { ctl_.SetBodyText(m_Row, "cinvcode", chosen.Field("cinvcode")); });
                std::optional<suite::Recordset> item;
                Step([&] { item = FindItem(ctl_.bodyText(m_Row, "cinvcode")); });
                if (item)
                    fill(m_Row, item);
                else
                    Step([&] { ClearLineCosts(ctl_, m_Row); });
            }
        }
    }
    TakeOverDueDate(row);
}

}  // namespace plan
