#include "suite/files/html_page_breaks.h"

#include <algorithm>

namespace suite {
namespace {

constexpr double kMmPerPoint = 0.3528;
// The print's line height and a cell's padding (0.15 em above and below), in ems; its rule.
constexpr double kLineEms = 1.3, kPaddingEms = 0.3, kRuleMm = 0.5 * kMmPerPoint;

// Rows printed may stand taller than estimated (a text wrapping where the font breaks it): a group
// surely fits where its estimate, made this much taller, does.
constexpr double kDoubt = 1.25;

}  // namespace

double RowMm(double points, int lines) {
    return (std::max(lines, 1) * kLineEms + kPaddingEms) * points * kMmPerPoint + kRuleMm;
}

double TextLineMm(double points) { return kLineEms * points * kMmPerPoint; }

std::vector<bool> KeptGroups(const PartRows& rows, const PageRoom& room) {
    const double limit = kKeptShare * std::min(room.first, room.page);
    std::vector<bool> kept;
    const size_t count = rows.heights.size();
    for (size_t g = 0; g < rows.groupStarts.size(); ++g) {
        const size_t to = g + 1 < rows.groupStarts.size() ? rows.groupStarts[g + 1] : count;
        double mm = 0;
        for (size_t r = rows.groupStarts[g]; r < to; ++r) mm += rows.heights[r];
        kept.push_back(mm * kDoubt <= limit);
    }
    return kept;
}

std::vector<Section> Sections(long before, const std::vector<long>& groupRows, const std::vector<bool>& kept,
                              long tailRows) {
    long rows = before;
    for (long n : groupRows) rows += n;
    const long tailFrom = std::max(1L, rows - tailRows + 1);
    std::vector<Section> sections{{1, Section::Plain}};
    auto add = [&](long from, Section::Kind kind) {
        if (from >= tailFrom) return;
        if (sections.back().from == from) sections.back().kind = kind;
        else sections.push_back({from, kind});
    };
    long at = before + 1;
    for (size_t g = 0; g < groupRows.size(); ++g) {
        add(at, kept[g] ? Section::Together : Section::Plain);
        if (!kept[g] && groupRows[g] > 2) add(at + groupRows[g] - 2, Section::Together);
        at += groupRows[g];
    }
    // A group's closing row in the tail takes the row above it along.
    if (sections.back().kind == Section::Together && tailFrom - sections.back().from < 2)
        sections.back().kind = Section::Tail;
    else if (sections.back().from == tailFrom) sections.back().kind = Section::Tail;
    else sections.push_back({tailFrom, Section::Tail});
    return sections;
}

}  // namespace suite
