// The plan list and tracking printed from a client's material at six and at two decimals: 18 items
// of 10 to 13 digits, a plan of 120 lines with a memo and 199 plans of one line, those of the long
// department typed without a person and not yet balanced, requested, issued or given stock, those
// of 装配车间 with all of these. No part of any print holds a column blank in every row; every
// column of the list's layout either prints or is named in the note.
#include "planlist/planlist_fixture.h"

#include "support/plan_builder.h"
#include "support/printed_parts.h"
#include "support/printing_plan.h"

namespace planlisttest {
namespace {

using testsupport::PrintedParts;

std::string Padded(int n, size_t digits) {
    const std::string text = std::to_string(n);
    return std::string(digits - text.size(), '0') + text;
}

// Nine items more beside the nine of the printed plan, their codes of 10 to 13 digits too.
const char* const kLike[] = {"0101002", "0102002", "0201003", "0101001", "0201004",
                             "0301002", "0102001", "0202001", "0301001"};

class BlankColumnsPrint : public PlanListTest, public ::testing::WithParamInterface<const char*> {
protected:
    BlankColumnsPrint() {
        suite::Connection& db = account.Db();
        testsupport::StorePrintingPlan(db, 1, Padded(1, 10));
        std::vector<std::string> items = testsupport::PrintingItemCodes();
        for (size_t i = 0; i < 9; ++i) {
            const std::string code = std::string(kLike[i]) + std::string(3 + i % 4, '0');
            testsupport::StoreItemLike(db, code, "液压油管总成DN十五耐压三十兆帕第" + std::to_string(i) + "批",
                                       "GB/T3683-2011-" + std::to_string(i) + "SN-DN15-L1500-FITTINGS-X", kLike[i]);
            items.push_back(code);
        }
        for (int n = 2; n <= 200; ++n) {
            const bool own = n % 2 == 0;  // the long department's
            const int whole = 100 + n * 1037;
            const std::string quantity = std::to_string(whole) + ".125";
            // The amount at 12.5 a unit, in ten-thousandths.
            const long long amount = whole * 125000LL + 15625;
            testsupport::PlanLineBuilder line(n * 1000 + 1, items[static_cast<size_t>(n) % items.size()]);
            line.Warehouse("01").Quantity(quantity).Approved(quantity).Due("2026-12-20").Cost("12.5").Amount(
                std::to_string(amount / 10000) + "." + Padded(static_cast<int>(amount % 10000), 4));
            if (!own)
                line.Balanced("2026" + Padded(n, 6)).Requested("12.5").Issued("10").UsedFromStock("3");
            testsupport::PlanBuilder plan(db);
            plan.Id(n).Code(Padded(n, 10)).Date("2026-12-01").VoucherType(1).Department(own ? "0101" : "0102")
                .Type("01").MadeBy().QuantitiesApproved("审核人", "2026-12-01").Line(std::move(line));
            if (!own) plan.Person("002");
            plan.Insert();
        }
        SetOption("AA", "19", GetParam());
        SetOption("AA", "20", GetParam());
    }

    // The print of the list: no part holds a column blank in every row, every column of the
    // layout prints or is named, none both.
    static PrintedParts ExpectNoBlankColumn(const suite::ListControl& list) {
        EXPECT_FALSE(list.Printed().empty());
        const PrintedParts printed = PrintedParts::OfFile(list.Printed().back().path);
        EXPECT_EQ(printed.BlankColumns(), "");
        for (int c : list.ShownColumns()) {
            if (c == list.MarkColumn()) continue;
            const std::string caption = list.CellText(0, c);
            const bool named = std::count(printed.leftOut.begin(), printed.leftOut.end(), caption) > 0;
            EXPECT_NE(printed.Prints(caption), named) << caption;
        }
        return printed;
    }
};

bool Holds(const std::vector<std::string>& captions, const std::string& caption) {
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

TEST_P(BlankColumnsPrint, NoPartOfAnyListPrintHoldsAColumnBlankInEveryRow) {
    {
        SCOPED_TRACE("the plan list of all plans");
        auto& w = OpenList();
        ASSERT_EQ(w.VL1.TotalCount, 319);
        Do(w, "press print");
        const PrintedParts printed = ExpectNoBlankColumn(w.VL1);
        for (const char* caption : {"业务员", "累计申请数量", "累计出库数量", "占用现存量", "请购单号"})
            EXPECT_TRUE(printed.Prints(caption)) << caption;
    }
    {
        SCOPED_TRACE("the long department's plan list");
        auto& w = OpenList({{"部门编码", {"0101"}}});
        ASSERT_EQ(w.VL1.TotalCount, 220);
        Do(w, "press print");
        const PrintedParts printed = ExpectNoBlankColumn(w.VL1);
        for (const char* caption : {"业务员", "累计申请数量", "累计出库数量", "占用现存量", "请购单号"})
            EXPECT_TRUE(Holds(printed.leftOut, caption)) << caption;
        EXPECT_TRUE(printed.Prints("备注"));
    }
    {
        SCOPED_TRACE("the long department's tracking");
        auto& w = OpenTrack({{"部门编码", {"0101"}}});
        Do(w, "press print");
        const PrintedParts printed = ExpectNoBlankColumn(w.VL1);
        EXPECT_TRUE(Holds(printed.leftOut, "请购单号"));
    }
}

INSTANTIATE_TEST_SUITE_P(Decimals, BlankColumnsPrint, ::testing::Values("6", "2"));

}  // namespace
}  // namespace planlisttest
