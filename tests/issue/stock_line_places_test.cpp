// A stock document's quantity is held to the decimals the account keeps of quantities ("AA" 19), as
// the window shows them: a line typed with more is refused at save naming them, and nothing is
// written back to the plan; a line made from a plan line stored before with more decimals takes
// what it can hold of the line's remainder, never more.
#include <gtest/gtest.h>

#include "issue/issue_fixture.h"
#include "support/table_snapshot.h"

namespace issuetest {
namespace {

using Kind = suite::HostVoucherKind;

class StockLinePlacesTest : public IssueTest {
protected:
    void KeepQuantityDecimals(const std::string& places) {
        Db().Execute("update accinformation set cvalue = ? where csysid = 'AA' and cid = '19'", {places});
    }
};

TEST_F(StockLinePlacesTest, ATypedQuantityWithMoreDecimalsThanTheAccountKeepsIsRefusedAtSave) {
    StorePlan({12, "0000000012"}, {{121, "0201001", "2000"}});
    struct Case {
        const char* places;
        const char* typed;
        const char* stored;  // empty: refused
    } cases[] = {{"2", "2.125", ""},         {"2", "0.000125", ""},   {"2", "2.13", "2.13"},
                 {"2", "1,250.5", "1250.5"}, {"3", "2.125", "2.125"}, {"0", "2.5", ""},
                 {"0", "3", "3"}};
    for (Kind kind : {Kind::MaterialRequisition, Kind::MaterialOutbound, Kind::PurchaseReceipt,
                      Kind::PurchaseRequisition}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(suite::InfoOf(kind).caption) + " " + c.places + " [" + c.typed + "]");
            KeepQuantityDecimals(c.places);
            const bool stock = kind == Kind::MaterialRequisition || kind == Kind::MaterialOutbound;
            auto w = Window(kind);
            NewDocument(*w, {{"0101001", "3", "", ""},
                             {"0201001", c.typed, stock ? "0000000012" : "", stock ? "121" : ""}});
            const std::string before = testsupport::TableSnapshot(Db());
            const std::string column = kind == Kind::PurchaseRequisition ? "fquantity" : "iquantity";
            if (!*c.stored) {
                const std::string places = c.places;
                const std::string fault = places == "0" ? "不是整数: 本账套的数量不保留小数"
                                                        : "多于" + places + "位小数: 本账套的数量保留" + places + "位小数";
                SaveExpecting(*w, std::string("第2行 存货[0201001] 数量[") + c.typed + "]" + fault + ", 不能保存!");
                EXPECT_EQ(testsupport::TableSnapshot(Db()), before);
                EXPECT_EQ(w->ctlVoucher.bodyText(2, column), c.typed);
                continue;
            }
            ASSERT_TRUE(SaveExpecting(*w));
            const suite::HostVoucherInfo& info = suite::InfoOf(kind);
            EXPECT_EQ(suite::Decimal::FromText(Value("select " + column + " from " + info.lineTable + " where " +
                                                         info.headKey + " = ? and cinvcode = '0201001'",
                                                     {std::stoll(w->DocumentId())}))
                          .ToString(),
                      c.stored);
            if (kind == Kind::MaterialRequisition) {
                EXPECT_EQ(suite::Decimal::FromText(LineValue(121, "fkoutquantity")).ToString(), c.stored);
            }
            Db().Execute(std::string("delete from ") + info.lineTable + " where cinvcode = '0201001'");
            Db().Execute("update qv_MaterialAppVouchs set fkoutquantity = NULL, foutquantity = NULL");
        }
    }
}

// Lines approved with three decimals before the account kept two: the document made from them by
// the reference takes the remainder cut to two (10.125 requested 3 leaves 7.125: 7.12, never more
// than is left), is saved as shown, and the plan line's requested quantity is what the document
// holds.
TEST_F(StockLinePlacesTest, ADocumentMadeFromALineStoredWithMoreDecimalsTakesWhatItCanHoldOfIt) {
    StorePlan({12, "P12"}, {{121, "0101001", "10.125", "PR0001", "", "3"}, {122, "0101002", "8.0049"}});
    KeepQuantityDecimals("2");
    auto w = MadeFromPlans(Kind::MaterialRequisition);
    ASSERT_EQ(w->ctlVoucher.BodyRowCount(), 2);
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "7.12");
    EXPECT_EQ(w->ctlVoucher.bodyText(2, "iquantity"), "8");
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(suite::Decimal::FromText(LineValue(121, "fkoutquantity")).ToString(), "7.12");
    EXPECT_EQ(suite::Decimal::FromText(LineValue(122, "fkoutquantity")).ToString(), "8");
}

}  // namespace
}  // namespace issuetest
