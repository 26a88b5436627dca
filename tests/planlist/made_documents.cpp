#include "planlist/made_documents.h"

#include "support/document_builder.h"

namespace planlisttest {

void StoreMadeDocuments(suite::Connection& db) {
    using testsupport::DocumentBuilder;
    using testsupport::DocumentLine;
    DocumentBuilder(db, testsupport::kPurchaseRequisition)
        .Id(50)
        .Code("QG001")
        .Date("2026-12-05")
        .Line(DocumentLine(501).Item("0101001").Quantity("10"))
        .Insert();
    // Written with plain SQL rather than the builder. The row ties to the requisition twice, by
    // cappcode QG001 and by iappids 501, and holds the item code in strInvoiceID.
    db.Execute(
        "INSERT INTO CM_Contract_Item_B (strContractID, dblquantity, cappcode, strInvoiceID, iappids)"
        " VALUES ('HT001', 8, 'QG001', '0101001', 501)");
    DocumentBuilder(db, testsupport::kPurchaseOrder)
        .Id(60)
        .Code("PO001")
        .Date("2026-12-06")
        .Line(DocumentLine(601).Item("0101001").Quantity("8").Set("iappids", 501LL))
        .Insert();
    DocumentBuilder(db, testsupport::kPurchaseOrder).Id(61).Code("PO00").Date("2026-12-06").Insert();
    // The second arrival is of order PO00 line 1601: joined, "PO00" "1601" reads as "PO001" "601".
    const struct {
        long long id;
        const char* code;
        const char* quantity;
        const char* order;
        long long orderLine;
    } arrivals[] = {{70, "DH001", "6", "PO001", 601}, {71, "DH002", "100", "PO00", 1601}};
    for (const auto& a : arrivals)
        DocumentBuilder(db, testsupport::kArrival)
            .Id(a.id)
            .Date("2026-12-07")
            .Code(a.code)
            .Line(DocumentLine().Item("0101001").Quantity(a.quantity).Set("cordercode", a.order).Set("iposid", a.orderLine))
            .Insert();
    // The order's code sits on the header and its line id on the line, whereas the arrivals carry
    // both on the line.
    DocumentBuilder(db, testsupport::kStockRecord)
        .Id(80)
        .Code("RK001")
        .Date("2026-12-08")
        .Set("cvouchtype", "01")
        .Set("cordercode", "PO001")
        .Line(DocumentLine(801).Item("0101001").Quantity("5").Set("iposid", 601LL))
        .Insert();
    DocumentBuilder(db, testsupport::kMaterialRequisition)
        .Id(90)
        .Code("LL001")
        .Date("2026-12-09")
        .Line(DocumentLine(901).Item("0101001").Quantity("3").ForPlanLine("P001", "11"))
        .Insert();
    // Two outbound documents, the first made from the requisition; the second's line is of
    // another plan.
    DocumentBuilder(db, testsupport::kStockRecord)
        .Id(100)
        .Code("CK001")
        .Date("2026-12-10")
        .Set("cvouchtype", "11")
        .Set("cbuscode", "LL001")
        .Line(DocumentLine(1001).Item("0101001").Quantity("2").ForPlanLine("P001", "11"))
        .Insert();
    DocumentBuilder(db, testsupport::kStockRecord)
        .Id(101)
        .Code("CK002")
        .Date("2026-12-11")
        .Set("cvouchtype", "11")
        .Line(DocumentLine(1011).Item("0101001").Quantity("1").ForPlanLine("P999", "11"))
        .Insert();
}

}  // namespace planlisttest
