// How a printed table's columns share A4 landscape: widths from captions and values, the type
// between 7 and 9 pt, and parts led by the row number and the key column where the columns do
// not fit at 7 pt.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "suite/files/html_columns.h"

namespace {

using suite::ColumnNeeds;
using suite::TableCell;
using suite::TableRow;

constexpr double kA4LandscapeMm = 297 - 20, kMmPerPoint = 0.3528;

ColumnNeeds Needs(size_t columns, const std::string& value) {
    ColumnNeeds needs;
    TableRow caption, row;
    for (size_t c = 0; c < columns; ++c) {
        caption.emplace_back("领料申请数量");
        row.emplace_back(value);
    }
    needs.Caption(caption);
    needs.Value(row);
    return needs;
}

std::vector<size_t> All(size_t columns) {
    std::vector<size_t> shown;
    for (size_t c = 0; c < columns; ++c) shown.push_back(c);
    return shown;
}

TEST(HtmlColumns, CodesDatesAndNumbersKeepTheirWholeWidthTextsWrap) {
    TableCell number("1,000,000.00");
    number.number = true;
    EXPECT_TRUE(suite::OneLine(number));
    EXPECT_TRUE(suite::OneLine(TableCell("0000000001")));
    EXPECT_FALSE(suite::OneLine(TableCell("机加车间")));
    ColumnNeeds needs;
    needs.Caption({TableCell("单据编号"), TableCell("备注")});
    needs.Value({TableCell("0000000001"), TableCell("机加车间第四季度设备检修用备件请按月分批到货并通知领用人签收逾期请联系计划员再说")});
    // Ten digits are wider than a caption of four wide characters taking two lines.
    EXPECT_GT(needs.Ems(0), suite::TextEms("0000000"));
    EXPECT_GE(needs.Ems(0), suite::TextEms("0000000001"));
    // A text wraps within a bounded width, a long model without blanks too; a model of forty
    // letters and digits keeps one line.
    EXPECT_LE(needs.Ems(1), 28);
    EXPECT_GE(needs.Ems(1), 20);
    ColumnNeeds model;
    model.Value({TableCell("GB/T702-2017-D40x6000-Q235B-HOT-ROLLED-X")});
    EXPECT_GE(model.Ems(0), suite::TextEms("GB/T702-2017-D40x6000-Q235B-HOT-ROLLED-X"));
    model.Value({TableCell("GB/T5782-2000-M12X50-8.8-HDG-ZINC-PLATED-A-GRADE-BOLTS-WITH-NUTS")});
    EXPECT_LE(model.Ems(0), 28);
    needs.Least(1, 20000);  // widened by a person beyond its text
    EXPECT_GT(needs.Ems(1), 100);
}

TEST(HtmlColumns, ColumnsThatFitShareOnePartAtTheLargestSizeUpToNinePoints) {
    const ColumnNeeds few = Needs(5, "0000000001");
    const suite::ColumnPlan plan = suite::PlanColumns(few, {All(5)}, 129, kA4LandscapeMm);
    ASSERT_EQ(plan.parts.size(), 1u);
    EXPECT_FALSE(plan.Numbered());
    EXPECT_EQ(plan.points, 9);

    const ColumnNeeds more = Needs(14, "1,000,000.00");
    const suite::ColumnPlan squeezed = suite::PlanColumns(more, {All(14)}, 129, kA4LandscapeMm);
    ASSERT_EQ(squeezed.parts.size(), 1u);
    EXPECT_LT(squeezed.points, 9);
    EXPECT_GE(squeezed.points, 7);
}

TEST(HtmlColumns, ColumnsThatDoNotFitAtSevenPointsPrintInPartsEachLedByTheKey) {
    const size_t columns = 40;
    const ColumnNeeds needs = Needs(columns, "1,000,000.00");
    const suite::ColumnPlan plan = suite::PlanColumns(needs, {All(columns)}, 129, kA4LandscapeMm);
    ASSERT_GT(plan.parts.size(), 1u);
    EXPECT_TRUE(plan.Numbered());
    EXPECT_GE(plan.points, 7);
    std::multiset<size_t> printed;
    for (const auto& part : plan.parts) {
        ASSERT_GE(part.size(), 2u);
        EXPECT_EQ(part.front(), 0u);
        double ems = plan.numberEms;
        for (size_t c : part) ems += plan.ems[c];
        EXPECT_LE(ems * plan.points * kMmPerPoint, kA4LandscapeMm);
        printed.insert(part.begin() + 1, part.end());
    }
    for (size_t c = 1; c < columns; ++c) EXPECT_EQ(printed.count(c), 1u) << c;
}

// The plan list's columns: the plan code first, the item code sixth, its quantities far right of
// it; the part that holds the item holds its quantities, and every later part repeats both codes.
TEST(HtmlColumns, TheFirstPartHoldsTheRowsCodeAndItsLeadingFiguresInTheOrderShown) {
    const size_t columns = 27, item = 5;
    const ColumnNeeds needs = Needs(columns, "1,000,000.00");
    suite::ColumnChoice choice{All(columns), {0, item}, {20, 9, 10}};
    const suite::ColumnPlan plan = suite::PlanColumns(needs, choice, 205, kA4LandscapeMm);
    ASSERT_GT(plan.parts.size(), 1u);
    EXPECT_TRUE(plan.Numbered());
    const std::vector<size_t>& first = plan.parts.front();
    for (size_t c : {size_t{0}, item, size_t{9}, size_t{10}, size_t{20}})
        EXPECT_NE(std::find(first.begin(), first.end(), c), first.end()) << c;
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    std::multiset<size_t> printed;
    for (const auto& part : plan.parts) {
        EXPECT_TRUE(std::is_sorted(part.begin(), part.end()));
        EXPECT_EQ(std::count(part.begin(), part.end(), 0u) + std::count(part.begin(), part.end(), item), 2);
        double ems = plan.numberEms;
        for (size_t c : part) ems += plan.ems[c];
        EXPECT_LE(ems * plan.points * kMmPerPoint, kA4LandscapeMm);
        for (size_t c : part)
            if (c != 0 && c != item) printed.insert(c);
    }
    for (size_t c = 1; c < columns; ++c) EXPECT_EQ(printed.count(c), c == item ? 0u : 1u) << c;
}

// The balance's first part holds an item's name, model, department, demand and planned purchase
// beside its code whatever it takes: the widths a person gave dropped, the texts wrapped, then
// the type smaller down to 7 pt; where even that does not do, they print as other leads.
TEST(HtmlColumns, TheBoundColumnsShareTheFirstPartWithTheKeysWhateverItTakes) {
    const size_t kFigures = 12, columns = 5 + kFigures;
    ColumnNeeds needs;
    TableRow caption{TableCell("单据编号"), TableCell("存货编码"), TableCell("存货名称"), TableCell("规格型号"),
                     TableCell("部门")};
    TableRow row{TableCell("0000000001"), TableCell("0101001000000"), TableCell("热轧圆钢棒料Q235B第0批次用料"),
                 TableCell("GB/T702-2017-D40x6000-Q235B-HOT-ROLLED-A"), TableCell("第一机械加工车间设备维修保障班组甲")};
    for (size_t f = 0; f < kFigures; ++f) {
        caption.emplace_back(f == 0 ? "需求数量" : f + 1 == kFigures ? "计划采购量" : "已请未入量");
        TableCell figure("249,999.123456");
        figure.number = true;
        row.push_back(figure);
    }
    needs.Caption(caption);
    needs.Value(row);
    needs.Least(2, 20000);  // the name's column widened by a person
    const std::vector<size_t> bound{2, 3, 4, 5, columns - 1};
    struct Case {
        double paperMm;
        bool held;
        const char* why;
    };
    for (const Case& c : {Case{kA4LandscapeMm, true, "A4 landscape"}, Case{210 - 20, true, "A4 upright"},
                          Case{148 - 20, true, "A5 upright: wrapped and smaller"},
                          Case{60, false, "narrower than the code and two figures"}}) {
        SCOPED_TRACE(c.why);
        suite::ColumnChoice choice{All(columns), {1}, {}, false, bound};
        const suite::ColumnPlan plan = suite::PlanColumns(needs, choice, 422, c.paperMm);
        ASSERT_GT(plan.parts.size(), 1u);
        EXPECT_EQ(plan.boundHeld, c.held);
        EXPECT_GE(plan.points, suite::kLeastPoints);
        std::set<size_t> printed;
        for (const auto& part : plan.parts) {
            double ems = plan.numberEms;
            for (size_t col : part) ems += plan.ems[col];
            if (c.held) {
                EXPECT_LE(ems * plan.points * kMmPerPoint, c.paperMm + 0.01);
            }
            printed.insert(part.begin(), part.end());
        }
        EXPECT_EQ(printed.size(), columns) << "every column prints";
        if (!c.held) continue;
        EXPECT_GE(plan.boundStep, 1) << "the person's width of the name gives way";
        for (size_t col : bound)
            EXPECT_NE(std::find(plan.parts[0].begin(), plan.parts[0].end(), col), plan.parts[0].end()) << col;
    }
}

// A voucher's own line number leads every part; no second number is added.
TEST(HtmlColumns, AnOwnRowNumberColumnLeadsEveryPartInsteadOfAnAddedOne) {
    const size_t columns = 30;
    const ColumnNeeds needs = Needs(columns, "1,000,000.00");
    suite::ColumnChoice choice{All(columns), {1}, {29}, true};
    const suite::ColumnPlan plan = suite::PlanColumns(needs, choice, 120, kA4LandscapeMm);
    ASSERT_GT(plan.parts.size(), 1u);
    EXPECT_FALSE(plan.Numbered());
    for (const auto& part : plan.parts) {
        ASSERT_GE(part.size(), 3u);
        EXPECT_EQ(part[0], 0u);
        EXPECT_EQ(part[1], 1u);
    }
    EXPECT_EQ(plan.parts.front().back(), 29u);
}

// A balance row: the item's code, its name of 17 wide characters, a model of 40, a department of
// 17, then nine figures that lead and seven that do not. The name, model and department wrap onto
// more lines (measured where the browser breaks them) so that the code's part holds every lead; a
// code never narrows.
TEST(HtmlColumns, LeadTextsWrapSoThatTheFirstPartHoldsEveryLead) {
    const size_t columns = 20;
    ColumnNeeds needs;
    TableRow captions{TableCell("存货编码"), TableCell("存货名称"), TableCell("规格型号"), TableCell("部门")};
    TableRow row{TableCell("0101000000101"), TableCell("热轧圆钢棒料Q235B第一批次用料甲"),
                 TableCell("GB/T702-2017-D40x6000-Q235B-HOT-ROLLED-A"), TableCell("第一机械加工车间设备维修保障班组甲")};
    for (size_t c = 4; c < columns; ++c) {
        captions.emplace_back("已请未入量");
        row.push_back(suite::NumberCell("654321.123456", 2));
    }
    needs.Caption(captions);
    needs.Value(row);
    std::vector<size_t> leads{1, 2, 3};
    for (size_t c = 4; c < 13; ++c) leads.push_back(c);
    const suite::ColumnPlan plan = suite::PlanColumns(needs, {All(columns), {0}, leads}, 422, kA4LandscapeMm);
    ASSERT_GT(plan.parts.size(), 1u);
    const std::vector<size_t>& first = plan.parts.front();
    for (size_t c = 0; c < 13; ++c) EXPECT_NE(std::find(first.begin(), first.end(), c), first.end()) << c;
    double ems = plan.numberEms;
    for (size_t c : first) ems += plan.ems[c];
    EXPECT_LE(ems * plan.points * kMmPerPoint, kA4LandscapeMm);
    EXPECT_GE(plan.ems[0], suite::TextEms("0101000000101"));
    for (size_t c : {1, 2, 3}) {
        EXPECT_LT(plan.ems[c], needs.Ems(c)) << c;
        EXPECT_GE(plan.ems[c] * 4, needs.Ems(c)) << c << ": more than four lines";
    }
}

}  // namespace

namespace {

// A caption breaks between its words only, never leaving a character of a word on a line of its
// own: the captions of the balance and the plan list.
TEST(HtmlColumns, ACaptionBreaksBetweenItsWords) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"采购单位", {"采购", "单位"}},         {"主计量单位", {"主计量", "单位"}},
        {"计划金额", {"计划", "金额"}},         {"分配供应量", {"分配", "供应量"}},
        {"录入时现存量", {"录入时", "现存量"}}, {"需求类型编码", {"需求", "类型", "编码"}},
        {"业务员", {"业务员"}},                 {"已批未出量", {"已批未出量"}},
        {"数量29", {"数量", "29"}},             {"Unit price", {"Unit ", "price"}},
    };
    for (const auto& [caption, words] : cases) EXPECT_EQ(suite::CaptionWords(caption), words) << caption;
    // On two lines a caption takes its longer line: "主计量" over "单位".
    EXPECT_LT(suite::CaptionEms("主计量单位"), suite::TextEms("主计量单位") * 0.65);
    EXPECT_GE(suite::CaptionEms("主计量单位"), suite::TextEms("主计量"));
}

// A model of 40 letters and signs wraps where the browser breaks it (after a slash or a hyphen
// not before a digit): the width planned for two lines holds it on two.
TEST(HtmlColumns, AWrappedTextTakesTheLinesItsWidthWasPlannedFor) {
    const std::string model = "GB/T702-2017-D40x6000-Q235B-HOT-ROLLED-A";
    ASSERT_EQ(model.size(), 40u);
    ColumnNeeds needs;
    needs.Value({TableCell(model)});
    const std::vector<double> pieces = suite::BreakPieces(model);
    for (int lines = 2; lines <= 4; ++lines) {
        EXPECT_LE(suite::LinesAt(pieces, needs.WrappedEms(0, lines)), lines);
        EXPECT_GT(suite::LinesAt(pieces, needs.WrappedEms(0, lines) - 0.3), lines);  // no wider than it takes
    }
    // "T702-2017" does not break before the digit.
    EXPECT_EQ(pieces.size(), 7u);
}

}  // namespace
