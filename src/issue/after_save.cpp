// After the host wrote a document: what it requests or issues goes back into the plan lines its
// lines point to (cdefine30). A document saved for the first time adds its lines; one saved again
// recomputes each touched plan line from the stored documents and itself. Purchase receipts run
// the receipt procedure here when the host applies them at save.
#include <algorithm>
#include <map>
#include <vector>

#include "db/option_registry.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/callback_steps.h"
#include "issue/values.h"
#include "suite/base/line_key.h"
#include "suite/db/receipt_timing.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

struct Sums {
    suite::Decimal quantity, pieces;
};

// The document's own lines: the keys of its stored lines (added ones as 0) and, per plan line,
// what its lines not being deleted request or issue.
struct DocumentLines {
    std::vector<suite::Param> keys{0LL};
    std::map<std::string, Sums> tally;
};

suite::Param NumberParam(const suite::Decimal& d) {
    if (d.Round(0) == d) return d.Truncate();
    return d;
}

// The plan line a host line points to.
suite::Param PlanLine(const pugi::xml_node& row) { return NumberParam(ValNumber(suite::AttributeText(row, "cdefine30"))); }

// The same as the stored lines spell it: the number it names however it was typed, so that the
// lines of "1" and "01" add up as one plan line's.
std::string PlanLink(const pugi::xml_node& row) {
    const std::string typed = entry::Trim(suite::AttributeText(row, "cdefine30"));
    const std::optional<long long> key = suite::LineKey(typed);
    return key ? std::to_string(*key) : typed;
}

// A line added and removed again before the save: the host hands it over as deleted, but it
// never gave the plan line anything to take back.
bool NeverStored(const pugi::xml_node& row) {
    return suite::AttributeText(row, "editprop") == "D" && entry::Trim(suite::AttributeText(row, "autoid")).empty();
}

suite::Decimal Quantity(const pugi::xml_node& row) { return ValNumber(suite::AttributeText(row, "iquantity")); }

suite::Decimal Pieces(const pugi::xml_node& row) {
    return suite::HasAttribute(row, "inum") ? ValNumber(suite::AttributeText(row, "inum")) : suite::Decimal();
}

DocumentLines Prepare(pugi::xml_document& body) {
    DocumentLines lines;
    for (pugi::xml_node row : suite::SelectRows(body)) {
        // Added lines have no stored version of their own before this save.
        if (suite::AttributeText(row, "editprop") == "A") suite::SetAttribute(row, "autoid", "");
        lines.keys.push_back(NumberParam(ValNumber(suite::AttributeText(row, "autoid"))));
        if (entry::Trim(suite::AttributeText(row, "editprop")) == "D") continue;
        Sums& s = lines.tally[PlanLink(row)];
        s.quantity += ValNumber(entry::Trim(suite::AttributeText(row, "iquantity")));
        s.pieces += ValNumber(entry::Trim(suite::AttributeText(row, "inum")));
    }
    return lines;
}

std::string Marks(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += i ? ",?" : "?";
    return out;
}

// What the stored lines of other documents, and the stored lines of this one that its copy does
// not carry, request or issue for the plan line. Of the stock documents only material outbound
// documents issue.
Sums Stored(HostReads& reads, const char* table, const suite::Param& docId, const DocumentLines& lines,
            bool ownLinesToo, const std::string& link) {
    std::string sql = std::string("select sum(coalesce(iquantity,0)), sum(coalesce(inum,0)) from ") + table;
    suite::Params params{docId};
    if (ownLinesToo) {
        sql += " where (id<>? or (id=? and autoid not in (" + Marks(lines.keys.size()) + "))) and cdefine30=?";
        params.push_back(docId);
        params.insert(params.end(), lines.keys.begin(), lines.keys.end());
    } else {
        sql += " where id<>? and cdefine30=?";
    }
    params.push_back(link);
    if (std::string(table) == "rdrecords") sql += " and id in (select h.id from rdrecord h where h.cvouchtype='11')";
    suite::Recordset rs = reads.Conn().Query(sql, params);
    return {rs.Field(0).DecOrZero(), rs.Field(1).DecOrZero()};
}

void Recompute(HostReads& reads, const char* table, const char* quantityColumn, const char* piecesColumn,
               const suite::Param& docId, const DocumentLines& lines, bool ownLinesToo, const pugi::xml_node& row) {
    const std::string link = PlanLink(row);
    Sums stored = Stored(reads, table, docId, lines, ownLinesToo, link);
    auto found = lines.tally.find(link);
    Sums own = found == lines.tally.end() ? Sums{} : found->second;
    reads.Host().Execute(std::string("update qv_MaterialAppVouchs set ") + quantityColumn + "=?," + piecesColumn +
                             "=? where autoid=?",
                         {stored.quantity + own.quantity, stored.pieces + own.pieces, PlanLine(row)});
}

void AddToPlanLine(HostReads& reads, const char* quantityColumn, const char* piecesColumn, const pugi::xml_node& row,
                   bool takeBack) {
    suite::Decimal quantity = Quantity(row), pieces = Pieces(row);
    if (takeBack) quantity = -quantity, pieces = -pieces;
    std::string q = quantityColumn, n = piecesColumn;
    reads.Host().Execute("update qv_MaterialAppVouchs set " + q + "=round(coalesce(" + q + ",0)+?,6)," + n +
                             "=round(coalesce(" + n + ",0)+?,6) where autoid=?",
                         {quantity, pieces, PlanLine(row)});
}

std::string OccupiedRefusal(const pugi::xml_node& row, const suite::Decimal& quantity) {
    return "存货[" + entry::GetAttrValue(row, "cinvname") + "]数量大于Tavrel单占用现存量" + quantity.Fixed(6) + "!";
}

// The stored quantity of a host line as it stood before this save; 0 for a line not yet stored.
suite::Decimal StoredQuantity(HostReads& reads, const pugi::xml_node& row) {
    auto stored = reads.Conn().Scalar("select coalesce(iquantity,0) from rdrecords where autoid=?",
                                      {NumberParam(ValNumber(suite::AttributeText(row, "autoid")))});
    return stored ? stored->DecOrZero() : suite::Decimal();
}

// A first-time outbound document holds the lines of each plan line against what that plan line
// occupies, then consumes each line's quantity from it.
std::string ConsumeOccupied(HostReads& reads, const std::vector<pugi::xml_node>& rows, const pugi::xml_node& row,
                            std::vector<std::string>& heldLinks) {
    const std::string link = entry::GetAttrValue(row, "cdefine30");
    if (std::find(heldLinks.begin(), heldLinks.end(), link) == heldLinks.end()) {
        heldLinks.push_back(link);
        suite::Decimal total;
        for (const pugi::xml_node& other : rows)
            if (!NeverStored(other) && entry::GetAttrValue(other, "cdefine30") == link) total += Quantity(other);
        auto occupied = reads.Conn().Scalar("select coalesce(iusecurrent,0) from qv_materialappvouchs where autoid=?",
                                            {PlanLine(row)});
        if (!occupied) NoCurrentRecord();
        suite::Decimal available = occupied->DecOrZero();
        if ((available - total).Sign() < 0) return OccupiedRefusal(row, available);
    }
    int decimals = std::clamp(reads.GetAaOption(db::option::kQuantityDecimals), 0, 6);
    reads.Host().Execute("update qv_materialappvouchs set iusecurrent=round(iusecurrent-?,6) where autoid=?",
                         {Quantity(row).Round(decimals), PlanLine(row)});
    return {};
}

// A document saved again holds what its lines of a plan line now take against what the plan line
// occupies plus what those lines took before, then moves the occupied quantity by each line's
// change only: an unchanged line takes nothing more.
std::string ReholdOccupied(HostReads& reads, const std::vector<pugi::xml_node>& rows, const pugi::xml_node& row,
                           std::vector<std::string>& heldLinks) {
    const std::string link = entry::GetAttrValue(row, "cdefine30");
    if (std::find(heldLinks.begin(), heldLinks.end(), link) != heldLinks.end()) return {};
    heldLinks.push_back(link);

    struct Change {
        pugi::xml_node row;
        suite::Decimal before, after;
    };
    std::vector<Change> changes;
    suite::Decimal before, after;
    for (const pugi::xml_node& other : rows) {
        if (NeverStored(other) || entry::GetAttrValue(other, "cdefine30") != link) continue;
        Change c{other, StoredQuantity(reads, other), {}};
        const std::string mark = suite::AttributeText(other, "editprop");
        // An unchanged line keeps what it took; a deleted one takes nothing any more.
        c.after = mark == "D" ? suite::Decimal() : mark == "A" || mark == "M" ? Quantity(other) : c.before;
        before += c.before;
        after += c.after;
        changes.push_back(c);
    }
    auto occupied = reads.Conn().Scalar("select coalesce(iusecurrent,0) from qv_materialappvouchs where autoid=?",
                                        {PlanLine(row)});
    if (!occupied) NoCurrentRecord();
    suite::Decimal held = occupied->DecOrZero() + before;
    if ((held - after).Sign() < 0) return OccupiedRefusal(row, held);

    for (const Change& c : changes) {
        if (c.before == c.after) continue;
        reads.Host().Execute("update qv_materialappvouchs set iusecurrent=round(coalesce(iusecurrent,0)+?,6) where autoid=?",
                             {c.before - c.after, PlanLine(c.row)});
    }
    return {};
}

std::string Outbound(HostReads& reads, const pugi::xml_document& head, pugi::xml_document& body) {
    if (std::string refusal = CheckPlanStates(reads.Host(), body); !refusal.empty()) return refusal;
    DocumentLines lines = Prepare(body);
    const bool modified = IsModified(head);
    const suite::Param docId = NumberParam(ValNumber(entry::GetRowValue(head, "id")));
    std::vector<pugi::xml_node> rows = suite::SelectRows(body);
    std::vector<std::string> held;
    for (const pugi::xml_node& row : rows) {
        if (!suite::HasAttribute(row, "cdefine30") || NeverStored(row)) continue;
        std::string refusal;
        if (!modified) {
            AddToPlanLine(reads, "foutquantity", "foutnum", row, suite::AttributeText(row, "editprop") == "D");
            if (reads.Options().outboundOnHand)
                refusal = ConsumeOccupied(reads, rows, row, held);
        } else {
            Recompute(reads, "rdrecords", "foutquantity", "foutnum", docId, lines, true, row);
            if (reads.Options().outboundOnHand)
                refusal = ReholdOccupied(reads, rows, row, held);
        }
        if (!refusal.empty()) return refusal;
    }
    return {};
}

std::string Requisition(HostReads& reads, const pugi::xml_document& head, pugi::xml_document& body) {
    if (std::string refusal = CheckPlanStates(reads.Host(), body); !refusal.empty()) return refusal;
    DocumentLines lines = Prepare(body);
    const std::string id = entry::Trim(entry::GetRowValue(head, "id"));
    const bool modified = IsModified(head);
    const suite::Param docId = NumberParam(ValNumber(id));
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        if (!suite::HasAttribute(row, "cdefine30") || NeverStored(row)) continue;
        if (id.empty())
            AddToPlanLine(reads, "fkoutquantity", "fkoutnum", row, false);
        else
            Recompute(reads, "MaterialAppVouchs", "fkoutquantity", "fkoutnum", docId, lines, modified, row);
    }
    return {};
}

void ReceiptsAtSave(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body) {
    const std::string warehouse = entry::GetRowValue(head, "cwhcode");
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        std::string mark = suite::AttributeText(row, "editprop");
        std::string item = suite::AttributeText(row, "cinvcode");
        std::string quantity = suite::AttributeText(row, "iquantity");
        std::string autoid = suite::AttributeText(row, "autoid");
        if (NeverStored(row)) continue;
        if (mark == "D") {
            CallUpdateMater(reads, item, 0, quantity, autoid, warehouse);
        } else if (mark == "A" || mark.empty()) {
            CallUpdateMater(reads, item, 1, quantity, autoid, warehouse);
        } else if (mark == "M") {
            auto before = reads.Conn().Scalar("select iquantity from rdrecords where autoid=?", {KeyParam(autoid)});
            if (before) CallUpdateMater(reads, item, 0, before->Text(), autoid, warehouse);
            CallUpdateMater(reads, item, 1, quantity, autoid, warehouse);
        }
    }
}

}  // namespace

bool IsModified(const pugi::xml_document& head) {
    try {
        return !entry::GetRowValue(head, "cmodifyperson").empty();
    } catch (const suite::Error&) {
        return false;
    }
}

std::string WriteBackAfterSave(HostReads& reads, const pugi::xml_document& head, pugi::xml_document& body) {
    if (reads.GetCardNumber(entry::GetRowValue(head, "ivtid")) == "27") {
        ReshareRequisitionLines(reads, entry::GetRowValue(head, "id"));
        return {};
    }
    const std::string type = entry::GetRowValue(head, "cvouchtype");
    if (!type.empty()) {
        if (type == kReceiptVouchType &&
            suite::ReceiptTimingOf(reads.Options().receiptTiming) == suite::ReceiptTiming::AtSave)
            ReceiptsAtSave(reads, head, body);
        if (type == "11") return Outbound(reads, head, body);
        return {};
    }
    auto card = reads.Conn().Scalar("select vt_cardnumber from VoucherTemplates where vt_id=?",
                                    {KeyParam(entry::Trim(entry::GetRowValue(head, "vt_id")))});
    if (!card) NoCurrentRecord();
    if (card->Text() == "0413") return Requisition(reads, head, body);
    return {};
}

}  // namespace issue
