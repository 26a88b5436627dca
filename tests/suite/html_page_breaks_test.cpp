// Where a printed part's pages end: a group keeps to one page only where it fits on one and the
// page it leaves is mostly full; otherwise its rows fill the page. The row groups of a part, with
// the last rows kept with the closing lines.
#include <gtest/gtest.h>

#include "suite/files/html_page_breaks.h"

namespace {

using suite::PageRoom;
using suite::PartRows;
using suite::Section;

// `before` rows of no group, then groups of these many rows, every row 1 mm high.
PartRows Rows(size_t before, const std::vector<size_t>& groups) {
    PartRows rows;
    rows.heights.assign(before, 1.0);
    for (size_t n : groups) {
        rows.groupStarts.push_back(rows.heights.size());
        rows.heights.insert(rows.heights.end(), n, 1.0);
    }
    return rows;
}

TEST(HtmlPageBreaks, AGroupKeepsToOnePageOnlyWhereThePageItLeavesIsMostlyFull) {
    struct Case {
        size_t before;
        std::vector<size_t> groups;
        std::vector<bool> kept;
        const char* why;
    };
    const PageRoom room{40, 50};
    const Case cases[] = {
        {0, {10, 10, 10}, {true, true, true}, "each fits on the rest of its page"},
        {35, {10}, {true}, "35 of 40 used: the group starts the next page"},
        {10, {35}, {false}, "10 of 40 used: the group fills the page and breaks"},
        {35, {60}, {false}, "longer than a page: it breaks wherever it is"},
        {0, {30, 30, 30}, {true, true, true}, "30 of 40, then 30 of 50, are mostly full"},
        {0, {20, 30, 45}, {true, false, false}, "20 of 40 used, then 10 of 50, leave too much: both break"},
        {0, {20, 30, 40}, {true, false, true}, "the third fits under the 10 rows the second left"},
    };
    for (const Case& c : cases) EXPECT_EQ(suite::KeptGroups(Rows(c.before, c.groups), room), c.kept) << c.why;
}

TEST(HtmlPageBreaks, TheLastRowsKeepTogetherAndABrokenGroupKeepsItsClosingRow) {
    auto kinds = [](const std::vector<Section>& sections) {
        std::vector<std::pair<long, Section::Kind>> out;
        for (const Section& s : sections) out.emplace_back(s.from, s.kind);
        return out;
    };
    using K = Section::Kind;
    // 3 rows of none, a kept group of 5, a broken one of 10, a kept one of 3: the last four rows
    // (18 to 21) keep with the closing lines, and with them the row above the broken group's
    // closing row.
    EXPECT_EQ(kinds(suite::Sections(3, {5, 10, 3}, {true, false, true}, 4)),
              (std::vector<std::pair<long, K>>{{1, K::Plain}, {4, K::Together}, {9, K::Plain}, {17, K::Tail}}));
    // Fewer rows than the tail: all of them keep with the closing lines; none at all, the tail
    // alone.
    EXPECT_EQ(kinds(suite::Sections(0, {3}, {true}, 4)), (std::vector<std::pair<long, K>>{{1, K::Tail}}));
    EXPECT_EQ(kinds(suite::Sections(0, {}, {}, 4)), (std::vector<std::pair<long, K>>{{1, K::Tail}}));
    // A broken group's last two rows make a section of their own; an empty group adds none.
    EXPECT_EQ(kinds(suite::Sections(0, {20, 0, 20}, {false, true, false}, 4)),
              (std::vector<std::pair<long, K>>{{1, K::Plain}, {19, K::Together}, {21, K::Plain}, {37, K::Tail}}));
}

}  // namespace
