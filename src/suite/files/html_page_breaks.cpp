#include "suite/files/html_page_breaks.h"

#include <algorithm>

namespace suite {
namespace {

constexpr double kMmPerPoint = 0.3528;
// The print's line height and a cell's padding (0.15 em above and below), in ems; its rule.
constexpr double kLineEms = 1.3, kPaddingEms = 0.3, kRuleMm = 0.5 * kMmPerPoint;

// The page being filled: how much of its room the rows take.
class Filling {
public:
    explicit Filling(const PageRoom& room) : room_(room) {}
    double Room() const { return first_ ? room_.first : room_.page; }
    bool Fits(double mm) const { return used_ + mm <= Room(); }
    bool MostlyFull() const { return used_ >= kMostlyFull * Room(); }
    void NewPage() {
        first_ = false;
        used_ = 0;
    }
    // A row that does not fit goes to the next page.
    void Row(double mm) {
        if (!Fits(mm) && used_ > 0) NewPage();
        used_ += mm;
    }
    void Kept(double mm) {
        if (!Fits(mm)) NewPage();
        used_ += mm;
    }

private:
    PageRoom room_;
    bool first_ = true;
    double used_ = 0;
};

}  // namespace

double RowMm(double points, int lines) {
    return (std::max(lines, 1) * kLineEms + kPaddingEms) * points * kMmPerPoint + kRuleMm;
}

double TextLineMm(double points) { return kLineEms * points * kMmPerPoint; }

std::vector<bool> KeptGroups(const PartRows& rows, const PageRoom& room) {
    std::vector<bool> kept;
    Filling filling(room);
    const size_t count = rows.heights.size();
    const size_t firstGroup = rows.groupStarts.empty() ? count : rows.groupStarts.front();
    for (size_t r = 0; r < firstGroup; ++r) filling.Row(rows.heights[r]);
    for (size_t g = 0; g < rows.groupStarts.size(); ++g) {
        const size_t from = rows.groupStarts[g];
        const size_t to = g + 1 < rows.groupStarts.size() ? rows.groupStarts[g + 1] : count;
        double mm = 0;
        for (size_t r = from; r < to; ++r) mm += rows.heights[r];
        const bool keep = mm <= room.page && (filling.Fits(mm) || filling.MostlyFull());
        kept.push_back(keep);
        if (keep) {
            filling.Kept(mm);
            continue;
        }
        for (size_t r = from; r < to; ++r) filling.Row(rows.heights[r]);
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
