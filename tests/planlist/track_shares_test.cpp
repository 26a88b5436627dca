// Plan tracking of a requisition line that stands for several plan lines: each plan line shows its
// own share of the requisition and of the contracts, orders, arrivals and receipts made from it,
// filled in plan-line order up to each line's share, the last line with a share taking the rest.
// The shares of one requisition line add up to it; the pane still lists the whole documents.
#include "planlist/planlist_fixture.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/document_builder.h"

namespace planlisttest {
namespace {

using testsupport::DocumentBuilder;
using testsupport::DocumentLine;

const char* const kDrill = "6901234500017";

struct ShareLine {
    long long autoid;
    const char* approved;
    const char* share;  // what the balance gave the line; nullptr: none kept (an older requisition)
};

// The figures of one requisition line: requisitioned, in contracts, ordered, arrived, received.
struct LineFigures {
    const char *requisition, *contract, *order, *arrival, *receipt;
};

struct Case {
    const char* name;
    std::vector<ShareLine> lines;
    LineFigures figures;
    std::vector<const char*> shown;  // per plan line: 请购, 合同, 订单, 到货, 入库
};

class TrackSharesTest : public PlanListTest {
protected:
    TrackSharesTest() {
        account.Db().Execute("insert into inventory (cinvcode, cinvname) values (?, '硬质合金麻花钻头十二毫米直柄加长型')",
                             {std::string(kDrill)});
    }

    // Plan `n` with the case's lines, all on requisition line 300 + n, with its documents.
    void StoreCase(int n, const Case& c) {
        suite::Connection& db = account.Db();
        const long long reqLine = 300 + n, orderLine = 600 + n;
        const std::string req = "000000010" + std::to_string(n), order = "PO2026120" + std::to_string(n);
        Plan plan{n, "000000000" + std::to_string(n), "0101", true, false, {}};
        for (const ShareLine& l : c.lines) {
            plan.lines.push_back({l.autoid, kDrill, l.approved, l.approved, req, "", "", "", "", std::to_string(reqLine)});
            if (l.share)
                db.Execute("insert into qv_pushare (qvautoid, cpautoid, iquantity) values (?, ?, ?)",
                           {l.autoid, reqLine, std::string(l.share)});
        }
        Store(plan);
        DocumentBuilder(db, testsupport::kPurchaseRequisition)
            .Id(n).Code(req).Date("2026-12-05")
            .Line(DocumentLine(reqLine).Item(kDrill).Quantity(c.figures.requisition))
            .Insert();
        db.Execute("insert into CM_Contract_Item_B (strContractID, dblquantity, cappcode, strInvoiceID, iappids)"
                   " values (?, ?, ?, ?, ?)",
                   {"HT-" + req, std::string(c.figures.contract), req, std::string(kDrill), reqLine});
        DocumentBuilder(db, testsupport::kPurchaseOrder)
            .Id(n).Code(order).Date("2026-12-06")
            .Line(DocumentLine(orderLine).Item(kDrill).Quantity(c.figures.order).Set("iappids", reqLine))
            .Insert();
        DocumentBuilder(db, testsupport::kArrival)
            .Id(n).Code("DH" + req).Date("2026-12-07")
            .Line(DocumentLine().Item(kDrill).Quantity(c.figures.arrival).Set("cordercode", order).Set("iposid", orderLine))
            .Insert();
        DocumentBuilder(db, testsupport::kStockRecord)
            .Id(n).Code("RK" + req).Date("2026-12-08").Set("cvouchtype", "01").Set("cordercode", order)
            .Line(DocumentLine(800 + n).Item(kDrill).Quantity(c.figures.receipt).Set("iposid", orderLine))
            .Insert();
    }

    // A plan line's five shared figures as the list shows them, by its id.
    static std::map<std::string, std::string> Shown(const planlist::FrmTrack& w) {
        std::map<std::string, std::string> shown;
        for (int row = 1; row < w.VL1.RowCount(); ++row) {
            std::string figures;
            for (const char* key : {"ipuquantity", "dblquantity", "ipoquantity", "fvalidquantity", "iinquantity"})
                figures += (figures.empty() ? "" : " ") + Number(w.VL1.CellText(row, w.VL1.ColIndex(key)));
            shown[w.VL1.CellText(row, w.VL1.ColIndex("autoid"))] = figures;
        }
        return shown;
    }
    // A number as it reads on either engine: no trailing zeros of the decimals.
    static std::string Number(std::string text) {
        if (text.find('.') == std::string::npos) return text;
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

// The issue's own cases and their downstream documents; in every case the shares of each figure
// add up to the requisition line's.
const Case kCases[] = {
    // 20 and 30 with 30 in stock: the balance gave the first line nothing and the second 20.
    {"stock covers the first line", {{11, "20", "0"}, {12, "30", "20"}}, {"20", "20", "20", "15", "12"},
     {"0 0 0 0 0", "20 20 20 15 12"}},
    // 18, 36 and 24 bought in full: an order of 50 fills the first two lines in turn.
    {"three lines in full", {{21, "18", "18"}, {22, "36", "36"}, {23, "24", "24"}}, {"78", "78", "50", "40", "30"},
     {"18 18 18 18 18", "36 36 32 22 12", "24 24 0 0 0"}},
    // More received than requisitioned: the last line with a share takes what is over.
    {"over-delivery", {{31, "18", "18"}, {32, "36", "36"}, {33, "24", "0"}}, {"54", "54", "60", "60", "57"},
     {"18 18 18 18 18", "36 36 42 42 39", "0 0 0 0 0"}},
    // A requisition made before shares were kept: the approved quantities stand in for them.
    {"older requisition", {{41, "10", nullptr}, {42, "15", nullptr}}, {"20", "20", "20", "8", "0"},
     {"10 10 10 8 0", "10 10 10 0 0"}},
};

TEST_F(TrackSharesTest, EachPlanLineShowsItsShareAndTheSharesAddUpToTheRequisitionLine) {
    for (size_t i = 0; i < std::size(kCases); ++i) StoreCase(static_cast<int>(i) + 1, kCases[i]);
    auto& w = OpenTrack();
    const std::map<std::string, std::string> shown = Shown(w);
    for (const Case& c : kCases)
        for (size_t l = 0; l < c.lines.size(); ++l)
            EXPECT_EQ(shown.at(std::to_string(c.lines[l].autoid)), c.shown[l]) << c.name << " line " << l + 1;

    // Whatever the rule gives, a requisition line's shares add up to it, figure by figure.
    EXPECT_EQ(Value("select count(*) from (select t.cpautoid from qv_track t join pu_appvouchs b on b.AutoID = t.cpautoid"
                    " group by t.cpautoid, b.fQuantity having sum(t.ipuquantity) <> b.fQuantity) x"),
              "0");
    EXPECT_EQ(Value("select count(*) from (select t.cpautoid from qv_track t group by t.cpautoid"
                    " having sum(t.ipoquantity) <> (select sum(o.iquantity) from zpurpotail o"
                    " where o.iappids = t.cpautoid)) x"),
              "0");
}

// A server account reads tracking's rows by a statement of its own: the list holds exactly the
// tracking view's rows, whichever engine, also for lines that find their requisition by code.
TEST_F(TrackSharesTest, TheListHoldsTheTrackingViewsRows) {
    for (size_t i = 0; i < std::size(kCases); ++i) StoreCase(static_cast<int>(i) + 1, kCases[i]);
    account.Db().Execute("update qv_MaterialAppVouchs set cpautoid = null where autoid in (21, 22, 23)");
    auto& w = OpenTrack();
    const std::string columns =
        "ccode, ddate, crdcode, crdname, cdepcode, cdepname, cpersoncode, cpersonname, cinvcode, cinvname, cinvstd,"
        " cinvm_unit, dduedate, iquantity, pfiquantity, autoid, cpucode, cpautoid, ipuquantity, dblquantity,"
        " ipoquantity, fvalidquantity, iinquantity, iappquantity, ioutquantity";
    const std::string list = "select " + columns + " from temp.\"" + w.WorkTable() + "\"";
    const std::string view = "select " + columns + " from qv_track";
    suite::Connection& conn = state().Conn();
    EXPECT_EQ(conn.Scalar("select count(*) from (" + list + ") x")->Text(), "10");
    EXPECT_EQ(conn.Scalar("select count(*) from (" + list + " except " + view + ") x")->Text(), "0");
    EXPECT_EQ(conn.Scalar("select count(*) from (" + view + " except " + list + ") x")->Text(), "0");
    // By code a line finds its requisition line's quantity; its orders and contracts name the key.
    EXPECT_EQ(Shown(w).at("22"), "36    0");
}

// One requisition line of two departments' plans: the filter keeps the second plan's lines, and
// they show their own shares all the same, after the first plan's line took its own.
TEST_F(TrackSharesTest, LinesShowTheirSharesWhenTheOtherPlansLinesAreFilteredOut) {
    StoreCase(2, kCases[1]);
    Store({9, "0000000009", "0102", true, false, {}});
    account.Db().Execute("update qv_MaterialAppVouchs set id = 9 where autoid = 21");
    auto& w = OpenTrack({{"单据号", {"0000000002", "0000000002"}}});
    const std::map<std::string, std::string> shown = Shown(w);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.at("22"), "36 36 32 22 12");
    EXPECT_EQ(shown.at("23"), "24 24 0 0 0");
}

// Nothing received of a requisition line, or all that came went to the lines before: a line with
// a requisition reads 0 received either way, a line without one reads nothing.
TEST_F(TrackSharesTest, NothingReceivedReadsZeroOnALineWithARequisition) {
    StoreCase(1, kCases[0]);
    Plan plan{5, "0000000005", "0101", true, false, {}};
    plan.lines.push_back({51, kDrill, "5", "5", "0000000105", "", "", "", "", "305"});
    plan.lines.push_back({52, kDrill, "7", "7", "", "", "", "", "", ""});
    Store(plan);
    DocumentBuilder(account.Db(), testsupport::kPurchaseRequisition)
        .Id(5).Code("0000000105").Date("2026-12-05")
        .Line(DocumentLine(305).Item(kDrill).Quantity("5"))
        .Insert();
    planlist::FrmTrack& w = OpenTrack();
    const std::map<std::string, std::string> shown = Shown(w);
    EXPECT_EQ(shown.at("11"), "0 0 0 0 0");
    EXPECT_EQ(shown.at("51"), "5    0");  // nothing contracted, ordered or arrived: those stay empty
    EXPECT_EQ(shown.at("52"), "");
}

// A line the balance covered without purchase carries the mark in any of its spellings: it shows
// no requisition and no figures, and it takes nothing from the requisition line beside it.
TEST_F(TrackSharesTest, ALineBalancedWithoutPurchaseShowsNoRequisitionInAnySpelling) {
    StoreCase(1, kCases[0]);
    Plan plan{6, "0000000006", "0101", true, false, {}};
    long long autoid = 61;
    for (const char* mark : {"bsuscess", "BsUsCeSs", "参与平衡不需采购", ""})
        plan.lines.push_back({autoid++, kDrill, "1250.5", "1250.5", mark});
    Store(plan);
    planlist::FrmTrack& w = OpenTrack();
    const std::map<std::string, std::string> shown = Shown(w);
    std::map<std::string, std::string> codes;
    for (int row = 1; row < w.VL1.RowCount(); ++row)
        codes[w.VL1.CellText(row, w.VL1.ColIndex("autoid"))] = w.VL1.CellText(row, w.VL1.ColIndex("cpucode"));
    for (const char* id : {"61", "62", "63", "64"}) {
        ASSERT_TRUE(codes.count(id)) << id << " is not listed";
        EXPECT_EQ(codes.at(id), "") << id;
        EXPECT_EQ(shown.at(id), "") << id;
    }
    EXPECT_EQ(shown.at("11"), "0 0 0 0 0");
    EXPECT_EQ(shown.at("12"), "20 20 20 15 12");
}

// The pane lists the requisition line and the order whole; the list shows the line's share.
TEST_F(TrackSharesTest, ThePaneListsTheWholeDocuments) {
    StoreCase(1, kCases[1]);
    auto& w = OpenTrack();
    Do(w, "line 1");
    Do(w, "click kind 02");
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(Number(w.PT2.VL3.TextMatrix(1, 3)), "78");
    Do(w, "click kind 04");
    ASSERT_EQ(w.PT2.VL3.Rows(), 2);
    EXPECT_EQ(Number(w.PT2.VL3.TextMatrix(1, 3)), "50");
}

// The print carries each line's own share: 0.00 and 20.00 requested, not 20.00 twice.
TEST_F(TrackSharesTest, ThePrintShowsEachLinesShare) {
    StoreCase(1, kCases[0]);
    auto& w = OpenTrack();
    Do(w, "press print");
    ASSERT_FALSE(w.VL1.Printed().empty());
    std::ifstream file(w.VL1.Printed().back().path);
    std::stringstream html;
    html << file.rdbuf();
    // The printed rows, each as its cells' texts.
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> heads;
    const std::regex row("<tr[^>]*>([\\s\\S]*?)</tr>"), cell("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>"), tag("<[^>]*>");
    const std::string text = html.str();
    for (std::sregex_iterator r(text.begin(), text.end(), row), end; r != end; ++r) {
        const std::string inner = (*r)[1].str();
        rows.emplace_back();
        heads.push_back(inner.find("<th") != std::string::npos);
        for (std::sregex_iterator c(inner.begin(), inner.end(), cell); c != end; ++c)
            rows.back().push_back(std::regex_replace((*c)[1].str(), tag, ""));
    }
    // Each part of a wide print has its own columns: the column is found again under each head.
    int requested = -1;
    std::vector<std::string> shares;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        if (heads[r] && std::find(cells.begin(), cells.end(), "行") != cells.end()) requested = -1;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == "请购数量") requested = static_cast<int>(i);
        if (requested >= 0 && static_cast<int>(cells.size()) > requested &&
            std::find(cells.begin(), cells.end(), kDrill) != cells.end())
            shares.push_back(cells[static_cast<size_t>(requested)]);
    }
    EXPECT_EQ(shares, (std::vector<std::string>{"0.00", "20.00"})) << text.substr(0, 2000);
}

}  // namespace
}  // namespace planlisttest
