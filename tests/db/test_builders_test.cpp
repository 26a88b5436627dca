// The builders the tests store plans and documents with: keys they are not given follow the
// stored ones, and a row holds what its setters named and nothing else, on files and on a server.
#include <gtest/gtest.h>

#include "support/flow_columns.h"
#include "support/plan_builder.h"
#include "support/temp_account.h"

namespace {

using testsupport::DocumentBuilder;
using testsupport::DocumentLine;
using testsupport::PlanBuilder;
using testsupport::PlanLineBuilder;
namespace flow = db::flow;

// Rows are joined with ";" and fields with "|". A NULL shows as "-" while an empty text adds
// nothing, so the two can be told apart in the expected strings.
std::string Row(suite::Connection& db, const std::string& sql) {
    suite::Recordset rs = db.Query(sql);
    std::string out;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!out.empty()) out += ";";
        for (int i = 0; i < rs.FieldCount(); ++i)
            out += (i ? "|" : "") + (rs.Field(i).IsNull() ? std::string("-") : rs.Field(i).Text());
    }
    return out;
}

TEST(TestBuilders, APlanWithoutKeysTakesTheNextOnesAndOnlyWhatItsSettersName) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    // These explicit keys are the highest stored, so the plan built next without keys must
    // continue from 41 and its lines from 907.
    PlanBuilder(db).Id(41).Code("JH-2026-12-0041").Line(PlanLineBuilder(907, "0101001")).Insert();
    const long long id = PlanBuilder(db)
                             .Department("0101")
                             .MadeBy()
                             .Verified("审核人", "2026-12-02")
                             .Flow(flow::kApproved, flow::kControlled)
                             .Line(PlanLineBuilder().Item("0101003").Quantity("12.5").Approved("12.5"))
                             .Line(PlanLineBuilder(0, "0102001").Quantity("3").Balanced("bsuscess").Issued(""))
                             .Insert();
    EXPECT_EQ(id, 42);
    // With no Code given, the code is made from the key: 42 gives P42. chandler is filled by
    // Verified, while cperf and ccloser, which no setter named, stay NULL.
    EXPECT_EQ(Row(db, "select ccode, cdepcode, cmaker, CAST(bappend AS INTEGER), cperf, chandler, ccloser"
                      " from qv_MaterialAppVouch where id = 42"),
              "P42|0101|制单人|0|-|审核人|-");
    EXPECT_EQ(testsupport::ReadFlowColumns(db, 42),
              (testsupport::FlowColumns{flow::kApproved, flow::kControlled, 0, "审核人", "2026-12-02"}));
    // A line key of 0 counts as not given, just like no key: the lines get 907 + 1 = 908 and then
    // 909. Issued("") leaves foutquantity NULL, not an empty text.
    EXPECT_EQ(Row(db, "select autoid, cinvcode, iquantity, pfiquantity, cpcode, foutquantity from qv_MaterialAppVouchs"
                      " where id = 42 order by autoid"),
              "908|0101003|12.5|12.5|-|-;909|0102001|3|-|bsuscess|-");
}

TEST(TestBuilders, DocumentLinesGoUnderTheirHeaderOrAloneUnderAStoredOne) {
    testsupport::TempAccount account;
    suite::Connection& db = account.Db();
    DocumentBuilder(db, testsupport::kPurchaseRequisition)
        .Id(7)
        .Code("QG0007")
        .Line(DocumentLine(70).Item("0101001").Quantity("15"))
        .Insert();
    // InsertLines stores only the line, since header 7 is already there. Without a key the line
    // takes 70 + 1 = 71, and without Quantity its fQuantity stays NULL.
    DocumentBuilder(db, testsupport::kPurchaseRequisition).Id(7).Line(DocumentLine().Item("0101002")).InsertLines();
    EXPECT_EQ(Row(db, "select ID, AutoID, cInvCode, fQuantity from pu_appvouchs order by AutoID"),
              "7|70|0101001|15;7|71|0101002|-");
    // Arrival lines have no key of their own.
    DocumentBuilder(db, testsupport::kArrival)
        .Id(70)
        .Code("DH001")
        .Line(DocumentLine().Item("0101001").Quantity("6").Set("iposid", 601LL))
        .Insert();
    // The same Quantity setter fills fvalidquantity here but fQuantity on a requisition, so the
    // column depends on the kind of document. Set reaches a column by its name.
    EXPECT_EQ(Row(db, "select id, cinvcode, fvalidquantity, iposid from pu_ArrBody"), "70|0101001|6|601");
}

}  // namespace
