// Where a printed part's pages end: a group keeps to one page only where it surely fits on one
// and takes no more than half a page, so that a page it leaves holds half a page of rows; the
// browser breaks the others where their rows end. The row groups of a part, with the last rows
// kept with the closing lines.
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

TEST(HtmlPageBreaks, AGroupKeepsToOnePageOnlyWhereItSurelyTakesNoMoreThanHalfAPage) {
    struct Case {
        size_t before;
        std::vector<size_t> groups;
        std::vector<bool> kept;
        const char* why;
    };
    // 40 mm under the title on the first page, 50 on the others: half the first is 20 mm.
    const PageRoom room{40, 50};
    const Case cases[] = {
        {0, {10, 10, 10}, {true, true, true}, "each surely fits: moved, it leaves a page half full"},
        {35, {10}, {true}, "wherever it starts"},
        {0, {16, 17}, {true, false}, "17 mm reckoned taller is more than half the first page"},
        {10, {35}, {false}, "more than half a page: its rows fill the page and break"},
        {35, {60}, {false}, "longer than a page: it breaks wherever it is"},
        {0, {}, {}, "no groups"},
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
