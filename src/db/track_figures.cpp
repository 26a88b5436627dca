// Tracking's figures: where each one's document lines are, what is summed, and how it reaches a
// plan line; and the place rule that shares a requisition line's figures out among its plan lines.
#include "db/track_figures.h"

namespace db::track_detail {
namespace {

// A requisition without line keys is found by its header's code and its lines' item.
struct RequisitionHeaders {
    const char* table;
    const char* key;   // the header's key, which its lines name by the same column
    const char* code;  // the requisition's code
    const char* item;  // the line's item
};
constexpr RequisitionHeaders kRequisitionHeaders{"pu_appvouch", "ID", "cCode", "cInvCode"};

}  // namespace

const OrderLineTable kOrderLines{"zpurpotail", "id", "iappids"};

const std::vector<TrackFigure>& TrackFigures() {
    using enum LineValue;
    static const std::vector<TrackFigure> figures = {
        // The requisition line's own quantity.
        {"ipuquantity", "ipuline", Reach::RequisitionLine, "pu_appvouchs", "fQuantity", {{"AutoID", RequisitionKey}}},
        // Contracts name the requisition's code and line and the item.
        {"dblquantity", "dblline", Reach::RequisitionOfLine, "CM_Contract_Item_B", "dblquantity",
         {{"cappcode", RequisitionCode}, {"iappids", RequisitionKey}, {"strInvoiceID", Item}}},
        {"ipoquantity", "ipoline", Reach::OrderLines, kOrderLines.table, "iquantity", {{"iappids", RequisitionKey}}},
        // Arrivals and receipts name their order line.
        {"fvalidquantity", "fvalidline", Reach::ThroughOrders, "pu_ArrBody", "fvalidquantity", {{"iposid", OrderLine}}},
        // Nothing received reads 0 on a line with a requisition, whether its requisition line has no
        // receipt yet or the lines before took all of it: one reading, by item or by line.
        {"iinquantity", "iinline", Reach::ThroughOrders, "zpurRkdList", "iquantity", {{"iposid", OrderLine}}, true},
        // Material requisitions and outbound lines name the plan line itself.
        {"iappquantity", "iappquantity", Reach::PlanLine, "kcmaterialapplist", "iquantity",
         {{"cdefine29", PlanCode}, {"cdefine30", LineKeyText}, {"cinvcode", Item}}},
        {"ioutquantity", "ioutquantity", Reach::PlanLine, "RecordOutsQ", "iquantity",
         {{"cdefine30", LineKeyText}, {"cinvcode", Item}}},
    };
    return figures;
}

std::string ValueText(LineValue value, const std::string& x, const std::string& plan, const std::string& orderLine) {
    switch (value) {
        case LineValue::PlanCode: return plan + ".ccode";
        case LineValue::LineKeyText: return "CAST(" + x + ".autoid AS VARCHAR(20))";
        case LineValue::Item: return x + ".cinvcode";
        case LineValue::RequisitionCode: return x + ".cpucode";
        case LineValue::RequisitionKey: return x + ".cpautoid";
        case LineValue::OrderLine: return orderLine;
    }
    return {};
}

std::string MatchText(const TrackFigure& f, const std::string& d, const std::string& x, const std::string& plan,
                      const std::string& orderLine) {
    std::string out;
    for (const Match& m : f.match) {
        const std::string value = ValueText(m.value, x, plan, orderLine);
        const bool set = value.starts_with("(SELECT ");
        out += (out.empty() ? "" : " AND ") + d + "." + m.column + (set ? " IN " : " = ") + value;
    }
    return out;
}

std::string ByKeyOrCode(const TrackFigure& f, const std::string& x, const std::string& byKey) {
    const RequisitionHeaders& h = kRequisitionHeaders;
    return "CASE WHEN " + x + ".cpautoid IS NOT NULL THEN " + byKey + " WHEN " + x + ".cpucode IS NOT NULL\n" +
           "            THEN (SELECT sum(d." + f.quantity + ") FROM " + h.table + " a JOIN " + f.table + " d ON d." +
           h.key + " = a." + h.key + "\n                  WHERE a." + h.code + " = " + x + ".cpucode AND d." +
           h.item + " = " + x + ".cinvcode) END";
}

std::string RequisitionLine(const std::string& x) {
    return x + ".cpautoid, CASE WHEN " + x + ".cpautoid IS NULL THEN " + x + ".cpucode END COLLATE NOCASE," +
           " CASE WHEN " + x + ".cpautoid IS NULL THEN " + x + ".cinvcode END COLLATE NOCASE";
}

std::string LinesBefore(const std::string& x) {
    return "ORDER BY " + x + ".autoid ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING";
}

std::string SharesBefore(const std::string& x, const std::string& over) {
    return "coalesce(sum(" + x + ".ishare) OVER " + over + ", 0)";
}

std::string LastWithShare(const std::string& x, const std::string& g) {
    return "coalesce(max(CASE WHEN " + x + ".ishare > 0 THEN " + x + ".autoid END) OVER " + g + ", max(" + x +
           ".autoid) OVER " + g + ")";
}

std::string ShareOfP() {
    return "coalesce(CASE WHEN sh.cpautoid = p.cpautoid THEN sh.iquantity END,"
           " CASE WHEN p.pfiquantity > 0 THEN p.pfiquantity ELSE 0 END)";
}

// What is left after the lines before took theirs, up to the line's share; the last line with a
// share takes all that is left (a figure below zero all of it).
std::string ShareOf(const std::string& whole) {
    const std::string f = "u." + whole;
    const std::string left = "(" + f + " - u.ibefore)";
    return "CASE WHEN " + f + " IS NULL THEN NULL\n"
           "            WHEN u.autoid = u.ilast THEN " + f + " - (CASE WHEN " + f + " < 0 THEN 0 WHEN " + f +
           " < u.ibefore THEN " + f + " ELSE u.ibefore END)\n"
           "            WHEN " + left + " <= 0 THEN 0\n"
           "            WHEN " + left + " < u.ishare THEN " + left + "\n"
           "            ELSE u.ishare END";
}

}  // namespace db::track_detail
