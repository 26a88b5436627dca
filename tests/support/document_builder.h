// Vouchers of a header and lines written straight to the account, as their windows would have
// saved them: the stock and purchase documents of the other modules (material requisitions,
// outbound documents and receipts, purchase requisitions, orders and arrivals), and underneath the
// builders of plans and quotas. Only the keys are always written (a line's key is given or the
// next free one; arrival lines have none); every other column is NULL unless a setter names it.
//
//   DocumentBuilder(db, kStockRecord).Id(51).Code("CK51").Set("cvouchtype", "11")
//       .Line(DocumentLine(511).Item("0101001").Quantity("4").ForPlanLine("P12", "121")).Insert();
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/row_values.h"

namespace testsupport {

// The two tables of a kind of document and the names its columns go by there.
struct DocumentTables {
    const char* header;
    const char* headerKey;
    const char* code;
    const char* date;
    const char* lines;
    const char* lineKey;  // nullptr: the lines have no key of their own
    const char* lineParent;
    const char* item;      // the columns Item and Quantity set; nullptr: the lines have none
    const char* quantity;
    const char* codePrefix = nullptr;  // the code when none is set: the prefix and the id
};

inline constexpr DocumentTables kMaterialRequisition{
    "MaterialAppVouch", "id", "ccode", "ddate", "MaterialAppVouchs", "autoid", "id", "cinvcode", "iquantity"};
// Outbound documents ('11') and purchase receipts ('01'), told apart by cvouchtype.
inline constexpr DocumentTables kStockRecord{
    "rdrecord", "id", "ccode", "ddate", "rdrecords", "autoid", "id", "cinvcode", "iquantity"};
inline constexpr DocumentTables kPurchaseRequisition{
    "pu_appvouch", "ID", "cCode", "dDate", "pu_appvouchs", "AutoID", "ID", "cInvCode", "fQuantity"};
inline constexpr DocumentTables kPurchaseOrder{
    "zpurpoheader", "poid", "cpoid", "dpodate", "zpurpotail", "id", "poid", "cinvcode", "iquantity"};
inline constexpr DocumentTables kArrival{
    "pu_ArrHead", "id", "ccode", "ddate", "pu_ArrBody", nullptr, "id", "cinvcode", "fvalidquantity"};

// A line of a document; key 0: the next free one.
class DocumentLine {
public:
    explicit DocumentLine(long long key = 0);
    DocumentLine& Item(const std::string& inv);
    DocumentLine& Quantity(const std::string& quantity);
    DocumentLine& Pieces(const std::string& pieces);  // inum
    // cdefine29 and cdefine30: the plan and its line the document was made for.
    DocumentLine& ForPlanLine(const std::string& planCode, const std::string& planLine);
    DocumentLine& Set(const std::string& column, suite::Param value);

private:
    friend class DocumentBuilder;
    long long key_;
    std::optional<std::string> item_, quantity_;
    RowValues row_;
};

class DocumentBuilder {
public:
    DocumentBuilder(suite::Connection& db, const DocumentTables& tables);

    DocumentBuilder& Id(long long id);  // default: the next free id
    DocumentBuilder& Code(const std::string& code);
    DocumentBuilder& Date(const std::string& date);
    DocumentBuilder& Set(const std::string& column, suite::Param value);
    DocumentBuilder& Line(DocumentLine line);

    // Writes the header, then its lines in the order given; gives the document's id.
    long long Insert();
    // Writes the lines alone, of the document `Id` names (stored or not).
    void InsertLines();

private:
    void InsertLinesOf(long long id);

    suite::Connection& db_;
    const DocumentTables& tables_;
    std::optional<long long> id_;
    RowValues header_;
    std::vector<DocumentLine> lines_;
};

}  // namespace testsupport
