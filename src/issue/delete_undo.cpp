// When the host deletes a whole document: what it gave the plan lines is taken back. A generated
// purchase requisition releases its plan lines for the next balance unless material was already
// requested or issued against them.
#include "db/option_registry.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "issue/callback_steps.h"
#include "issue/values.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

// The plan line a host line addresses: its link read as a number (no link: plan line 0, which
// does not exist).
suite::Param PlanLine(const pugi::xml_node& row) {
    suite::Decimal line = ValNumber(entry::GetAttrValue(row, "cdefine30"));
    if (line.Round(0) == line) return line.Truncate();
    return line;
}

std::string LinkText(const pugi::xml_node& row) { return ValNumber(entry::GetAttrValue(row, "cdefine30")).ToString(); }

suite::Decimal Pieces(const pugi::xml_node& row) { return ValNumber(entry::GetAttrValue(row, "inum")); }

std::string PurchaseRequisition(HostReads& reads, const pugi::xml_document& head) {
    return ReleasePlanLines(reads, LinesOfRequisition(entry::GetRowValue(head, "id"), entry::GetRowValue(head, "ccode")),
                            "生成本单据的Tavrel单已进行处理,不能删除请购单!");
}

void MaterialRequisition(HostReads& reads, const pugi::xml_document& body) {
    for (const pugi::xml_node& row : suite::SelectRows(body))
        reads.Host().Execute(
            "update qv_materialappvouchs set fkoutquantity=round(coalesce(fkoutquantity,0)-?,6),"
            "fkoutnum=round(coalesce(fkoutnum,0)-?,6) where cinvcode=? and autoid=?",
            {LineQuantity(entry::GetAttrValue(row, "iquantity")), Pieces(row), entry::GetAttrValue(row, "cinvcode"),
             PlanLine(row)});
}

void PurchaseReceipt(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body) {
    const std::string warehouse = entry::GetRowValue(head, "cwhcode");
    for (const pugi::xml_node& row : suite::SelectRows(body))
        CallUpdateMater(reads, suite::AttributeText(row, "cinvcode"), 0, suite::AttributeText(row, "iquantity"),
                        suite::AttributeText(row, "autoid"), warehouse);
}

// Issued quantities go back; the occupied quantity only when the save consumed it, which it does
// while option 7248 is on; the last outbound date becomes that of the latest other outbound
// document of the plan line.
void MaterialOutbound(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body) {
    const bool consumed = reads.Options().outboundOnHand;
    for (const pugi::xml_node& row : suite::SelectRows(body)) {
        const std::string item = entry::GetAttrValue(row, "cinvcode");
        suite::Decimal quantity = LineQuantity(entry::GetAttrValue(row, "iquantity"));
        reads.Host().Execute(
            "update qv_materialappvouchs set foutquantity=round(coalesce(foutquantity,0)-?,6),"
            "foutnum=round(coalesce(foutnum,0)-?,6) where cinvcode=? and autoid=?",
            {quantity, Pieces(row), item, PlanLine(row)});
        if (consumed)
            reads.Host().Execute(
                "update qv_materialappvouchs set iusecurrent=round(coalesce(iusecurrent,0)+?,6)"
                " where cinvcode=? and autoid=?",
                {quantity, item, PlanLine(row)});
        auto latest = reads.Conn().Scalar(
            "select max(h.ddate) from rdrecord h inner join rdrecords s on h.id=s.id"
            " where h.id<>? and h.cvouchtype='11' and s.cinvcode=? and s.cdefine30=?",
            {WholeNumber(entry::GetRowValue(head, "id")), item, LinkText(row)});
        suite::Param date = suite::Null{};
        if (latest && !latest->IsNull() && latest->Text() != "NULL")
            date = suite::CanonicalDateText(latest->Text()).substr(0, 10);
        reads.Host().Execute("update qv_materialappvouchs set doutdate=? where cinvcode=? and autoid=?",
                             {date, item, PlanLine(row)});
    }
}

}  // namespace

std::string UndoAtDelete(HostReads& reads, const pugi::xml_document& head, const pugi::xml_document& body) {
    const std::string vtId = entry::GetRowValue(head, "vt_id");
    const std::string ivtId = entry::GetRowValue(head, "ivtid");
    if (vtId.empty() && ivtId.empty()) return {};
    auto card = reads.Conn().Scalar(
        "select coalesce(VT_CardNumber,'0') from vouchertemplates where VT_ID=? or VT_ID=? order by VT_ID",
        {KeyParam(ivtId), KeyParam(vtId)});
    if (!card) NoCurrentRecord();
    const std::string& kind = card->Text();
    if (kind == "27") return PurchaseRequisition(reads, head);
    if (kind == "0413" || kind == "0412") {
        std::string refusal = CheckPlanDepartments(reads, body, true);
        if (!refusal.empty()) return refusal;
    }
    if (kind == "0413") MaterialRequisition(reads, body);
    else if (kind == "24") PurchaseReceipt(reads, head, body);
    else if (kind == "0412") MaterialOutbound(reads, head, body);
    return {};
}

}  // namespace issue
