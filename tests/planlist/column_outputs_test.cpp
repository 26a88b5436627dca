// The plan list's print and export follow what the column dialog made of its layout: the columns
// it hid are left out, the one it moved comes first, the one it widened is wider on paper and in
// the workbook.
#include "planlist/planlist_fixture.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "support/printed_parts.h"
#include "support/workbook_file.h"

namespace planlisttest {
namespace {

bool Holds(const std::vector<std::string>& captions, const std::string& caption) {
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

// The printed table's captions with the width each column takes (in ems of the table's font).
// A table too wide for the paper prints in parts, each led by the row numbers ("行") and the
// repeated key columns: those are read once.
struct PrintedColumns {
    std::vector<std::string> captions;
    std::vector<double> shares;
    std::vector<std::vector<std::string>> parts;  // each part's captions, the row number left out
    std::vector<std::string> unprinted;           // columns empty in every row the note names

    explicit PrintedColumns(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string page = text.str();
        const std::regex col(R"(<col style="width:([0-9.]+)em")"), th(R"(<th[^>]*>((?:[^<]|<wbr>)*)</th>)");
        unprinted = testsupport::PrintedParts(page).leftOut;
        bool first = true;
        for (size_t table = page.find("<table class=\"lines"); table != std::string::npos;
             table = page.find("<table class=\"lines", table + 1)) {
            const std::string head = page.substr(table, page.find("</thead>", table) - table);
            std::vector<std::string> partCaptions;
            std::vector<double> partShares;
            for (std::sregex_iterator it(head.begin(), head.end(), col), end; it != end; ++it)
                partShares.push_back(std::stod((*it)[1].str()));
            for (std::sregex_iterator it(head.begin(), head.end(), th), end; it != end; ++it)
                partCaptions.push_back(std::regex_replace((*it)[1].str(), std::regex("<wbr>"), ""));
            // The row number, and in later parts the columns repeated from the first, once.
            const size_t skip = !partCaptions.empty() && partCaptions.front() == "行" ? 1 : 0;
            parts.emplace_back(partCaptions.begin() + static_cast<long>(skip), partCaptions.end());
            for (size_t i = skip; i < partCaptions.size() && i < partShares.size(); ++i) {
                if (!first && Holds(captions, partCaptions[i])) continue;
                captions.push_back(partCaptions[i]);
                shares.push_back(partShares[i]);
            }
            first = false;
        }
    }
    double ShareOf(const std::string& caption) const {
        for (size_t i = 0; i < captions.size() && i < shares.size(); ++i)
            if (captions[i] == caption) return shares[i];
        return -1;
    }
};

// The exported sheet's captions in row order of their columns, and each column's width.
struct ExportedColumns {
    std::vector<std::string> captions;
    std::vector<double> widths;

    explicit ExportedColumns(const std::string& path) {
        workbooktest::Workbook book(path);
        const std::string first = book.Find("单据编号");
        const std::string row = first.substr(first.find_first_of("0123456789"));
        for (int col = 0; col < 26; ++col) {
            const std::string text = book.Text(std::string(1, char('A' + col)) + row);
            if (text.empty()) break;
            captions.push_back(text);
            widths.push_back(book.ColumnWidth(col));
        }
    }
    double WidthOf(const std::string& caption) const {
        for (size_t i = 0; i < captions.size(); ++i)
            if (captions[i] == caption) return widths[i];
        return -1;
    }
};

class ColumnOutputsTest : public PlanListTest {
protected:
    ColumnOutputsTest() { Store({1, "P001", "0101", true, false, {{11, "0101001"}, {12, "0201001"}}}); }
    // Prints and exports the list; the paths of the page and the workbook.
    std::pair<std::string, std::string> Outputs(planlist::FrmVouchList& w) {
        Do(w, "press print");
        Do(w, "press export");
        const auto& printed = w.VL1.Printed();
        EXPECT_GE(printed.size(), 2u);
        return {printed[printed.size() - 2].path, printed.back().path};
    }
};

TEST_F(ColumnOutputsTest, PrintAndExportFollowTheDialogsWidthOrderAndVisibility) {
    auto& w = OpenList();
    const auto [pageBefore, bookBefore] = Outputs(w);
    const PrintedColumns printedBefore(pageBefore);
    const ExportedColumns exportedBefore(bookBefore);
    ASSERT_TRUE(Holds(printedBefore.captions, "规格型号"));
    ASSERT_TRUE(Holds(exportedBefore.captions, "规格型号"));
    ASSERT_NE(printedBefore.captions.front(), "存货名称");

    ui.ExpectColumnDialog("7201", [](suite::ColumnLayout l) -> std::optional<suite::ColumnLayout> {
        l.Find("cinvstd")->shown = false;
        l.Find("ccode")->width = 4000;
        // 存货名称 moved to the front: every other column one place on.
        suite::LayoutColumn* name = l.Find("cinvname");
        for (suite::LayoutColumn& c : l.columns)
            if (c.order < name->order) ++c.order;
        name->order = 0;
        return l;
    });
    Do(w, "press column");
    ui.VerifyDone();

    const auto [page, book] = Outputs(w);
    const PrintedColumns printed(page);
    const ExportedColumns exported(book);
    ASSERT_EQ(printed.captions.size(), printed.shares.size());
    EXPECT_EQ(printed.captions.front(), "存货名称");
    EXPECT_EQ(exported.captions.front(), "存货名称");
    EXPECT_FALSE(Holds(printed.captions, "规格型号"));
    EXPECT_FALSE(Holds(exported.captions, "规格型号"));
    // A column empty in every row is left out and named in the note.
    EXPECT_EQ(printed.captions.size() + printed.unprinted.size() + 1,
              printedBefore.captions.size() + printedBefore.unprinted.size());
    // Every column once. The sheet leads with the columns that name a row (the first, here
    // 存货名称, and 存货编码), which it repeats on every printed page; the others stand in the
    // dialog's order, as each part prints them.
    std::vector<std::string> inOrder = printed.captions;
    auto at = [&](const std::string& caption) {
        return std::find(exported.captions.begin(), exported.captions.end(), caption) - exported.captions.begin();
    };
    std::sort(inOrder.begin(), inOrder.end(), [&](const std::string& a, const std::string& b) { return at(a) < at(b); });
    std::vector<std::string> printable = exported.captions;
    std::erase_if(printable, [&](const std::string& c) { return Holds(printed.unprinted, c); });
    EXPECT_EQ(inOrder, printable);
    ASSERT_GE(exported.captions.size(), 2u);
    EXPECT_EQ(exported.captions[1], "存货编码");
    for (std::vector<std::string> part : printed.parts) {
        std::erase_if(part, [](const std::string& c) { return c == "存货名称" || c == "存货编码"; });
        EXPECT_TRUE(std::is_sorted(part.begin(), part.end(),
                                   [&](const std::string& a, const std::string& b) { return at(a) < at(b); }));
    }
    EXPECT_GT(printed.ShareOf("单据编号"), printedBefore.ShareOf("单据编号"));
    EXPECT_GT(exported.WidthOf("单据编号"), exportedBefore.WidthOf("单据编号"));
}

}  // namespace
}  // namespace planlisttest
