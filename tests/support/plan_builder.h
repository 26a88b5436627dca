// Plans written straight to the account, as a save (and later steps) would have left them, for
// tests that start from a stored plan. Only the two keys are always written (the plan's id and
// code, a line's autoid and plan id); every other column is NULL unless a setter names it. Setters
// taking a text leave the column NULL for an empty text.
//
//   PlanBuilder(db).Id(1).Code("P001").Department("0101").Verified()
//       .Line(PlanLineBuilder(11, "0101001").Quantity("10").Approved("10")).Insert();
#pragma once

#include <optional>
#include <string>

#include "support/document_builder.h"

namespace testsupport {

inline constexpr DocumentTables kPlan{"qv_MaterialAppVouch", "id", "ccode", "ddate", "qv_MaterialAppVouchs",
                                      "autoid", "id", "cinvcode", "iquantity", "P"};

// A line of a plan (qv_MaterialAppVouchs).
class PlanLineBuilder {
public:
    // autoid 0: the next free one when inserted.
    explicit PlanLineBuilder(long long autoid = 0, const std::string& inv = {});

    PlanLineBuilder& Item(const std::string& inv);                // cinvcode
    PlanLineBuilder& Warehouse(const std::string& wh);            // cwhcode
    PlanLineBuilder& Quantity(const std::string& quantity);       // iquantity, as asked for
    PlanLineBuilder& Approved(const std::string& quantity);       // pfiquantity
    PlanLineBuilder& Pieces(const std::string& pieces);           // inum
    PlanLineBuilder& Cost(const std::string& cost);               // pcost
    PlanLineBuilder& Amount(const std::string& amount);           // pprice
    PlanLineBuilder& Due(const std::string& date);                // dduedate
    // cpcode: the requisition the balance made of it, or its mark of needing no purchase.
    PlanLineBuilder& Balanced(const std::string& requisitionCode);
    PlanLineBuilder& RequisitionLine(std::optional<long long> autoid);  // cpautoid
    PlanLineBuilder& Requested(const std::string& quantity);      // fkoutquantity
    PlanLineBuilder& Issued(const std::string& quantity);         // foutquantity
    PlanLineBuilder& UsedFromStock(const std::string& quantity);  // iusecurrent
    PlanLineBuilder& ClosedBy(const std::string& closer);         // cbcloser
    PlanLineBuilder& Set(const std::string& column, suite::Param value);

private:
    friend class PlanBuilder;
    PlanLineBuilder& SetText(const std::string& column, const std::string& text);
    DocumentLine line_;
};

// A plan's header (qv_MaterialAppVouch) and its lines.
class PlanBuilder {
public:
    explicit PlanBuilder(suite::Connection& db);

    PlanBuilder& Id(long long id);                    // default: the next free id
    PlanBuilder& Code(const std::string& code);       // default: "P" and the id
    PlanBuilder& Date(const std::string& date);       // ddate
    PlanBuilder& VoucherType(long long vtId);         // vt_id
    PlanBuilder& Department(const std::string& dep);  // cdepcode
    PlanBuilder& Person(const std::string& person);   // cpersoncode
    PlanBuilder& Type(const std::string& type);       // crdcode, the requirement type
    // cmaker, and bappend 0: typed in the window, not added by a later step.
    PlanBuilder& MadeBy(const std::string& maker = "制单人");
    PlanBuilder& QuantitiesApproved(const std::string& by = "批复人", const std::string& date = {});  // cperf
    PlanBuilder& Verified(const std::string& by = "审核人", const std::string& date = {});  // chandler
    PlanBuilder& Closed(const std::string& by = "关闭人");                                  // ccloser
    // iverifystate and iswfcontrolled by their names (db/workflow_states.h); nullopt: NULL.
    PlanBuilder& Flow(std::optional<int> state, std::optional<int> controlled);
    PlanBuilder& Returns(int returns);  // ireturncount
    PlanBuilder& Set(const std::string& column, suite::Param value);

    PlanBuilder& Line(PlanLineBuilder line);

    // Writes the header, then its lines in the order given; gives the plan's id.
    long long Insert() { return doc_.Insert(); }

private:
    PlanBuilder& SetText(const std::string& column, const std::string& text);
    DocumentBuilder doc_;
};

}  // namespace testsupport
