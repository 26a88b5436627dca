#include "suite/files/html_columns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "suite/base/text_table.h"

namespace suite {
namespace {

constexpr double kMmPerPoint = 0.3528;
// Padding (0.3 em a side), the rule and a little to spare; texts are measured a little wide.
constexpr double kCellEms = 0.8, kSpare = 1.05;
// A text wider than this wraps, inside a long word too: a name of seventeen wide characters or a
// model of forty letters and digits keeps one line, a memo of forty wide characters takes two.
constexpr double kWrapEms = 28;
// What a wrapped text is given beside the width its lines take as measured: the font may draw it
// a little wider.
constexpr double kBreakEms = 0.5;

size_t CharLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

// Ems of one plain character: narrow signs, capitals and the rest, as the print's sans-serif
// font draws them.
double NarrowEms(char c) {
    if (std::strchr(",.:;'!|il", c)) return 0.32;
    if (std::isupper(static_cast<unsigned char>(c))) return 0.72;
    return 0.62;
}

// Calls `each` with every character of the text, its ems and whether it is wide.
template <typename Each>
void ForEachChar(const std::string& text, Each each) {
    for (size_t i = 0; i < text.size();) {
        size_t length = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (length == 1) {
            each(NarrowEms(text[i]), false, text[i] == ' ' || text[i] == '\t' || text[i] == '\n');
        } else {
            bool wide = DisplayWidth(text.substr(i, length)) >= 2;
            each(wide ? 1.0 : 0.62, wide, false);
        }
        i += length;
    }
}

}  // namespace

double TextEms(const std::string& text) {
    double ems = 0;
    ForEachChar(text, [&](double e, bool, bool) { ems += e; });
    return ems * kSpare;
}

double LongestWordEms(const std::string& text) {
    double longest = 0, run = 0;
    ForEachChar(text, [&](double e, bool wide, bool blank) {
        if (wide || blank) {
            longest = std::max(longest, run);
            run = wide ? e : 0;  // a wide character stands alone
        } else {
            run += e;
        }
    });
    return std::max(longest, run) * kSpare;
}

namespace {

// Words a caption ends in, peeled off its end; what stays before them breaks into words of two
// characters where it has an even number of four or more.
const char* const kCaptionEnds[] = {"单位", "数量", "金额", "单价", "日期", "时间", "编码", "名称",
                                    "型号", "状态", "类型", "件数", "库存", "现存量", "供应量", "采购量"};

void AddWideWords(const std::string& run, std::vector<std::string>& words) {
    std::vector<std::string> tail;
    std::string head = run;
    for (bool peeled = true; peeled;) {
        peeled = false;
        for (const char* end : kCaptionEnds)
            if (head.size() > std::strlen(end) && head.ends_with(end)) {
                tail.insert(tail.begin(), end);
                head.resize(head.size() - std::strlen(end));
                peeled = true;
                break;
            }
    }
    const size_t chars = head.size() / 3;  // wide characters take three bytes
    if (head.size() % 3 == 0 && chars >= 4 && chars % 2 == 0)
        for (size_t i = 0; i < head.size(); i += 6) words.push_back(head.substr(i, 6));
    else
        words.push_back(head);
    words.insert(words.end(), tail.begin(), tail.end());
}

}  // namespace

std::vector<std::string> CaptionWords(const std::string& text) {
    std::vector<std::string> words;
    std::string run;
    bool wideRun = false;
    auto flush = [&] {
        if (run.empty()) return;
        if (wideRun) AddWideWords(run, words);
        else words.push_back(run);
        run.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const size_t length = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string ch = text.substr(i, length);
        const bool wide = length == 3 && DisplayWidth(ch) >= 2;
        if (wide != wideRun) flush();
        wideRun = wide;
        run += ch;
        if (!wide && ch == " ") flush();  // a blank ends a word and stays with it
        i += length;
    }
    flush();
    return words;
}

double CaptionEms(const std::string& text) {
    const std::vector<std::string> words = CaptionWords(text);
    std::vector<double> ems;
    double all = 0;
    for (const std::string& w : words) all += ems.emplace_back(TextEms(w));
    double best = all, before = 0;
    for (size_t k = 0; k + 1 < ems.size(); ++k) {
        before += ems[k];
        best = std::min(best, std::max(before, all - before));
    }
    return std::max(best, ems.empty() ? 0 : *std::max_element(ems.begin(), ems.end()));
}

std::vector<double> BreakPieces(const std::string& text) {
    std::vector<double> pieces;
    double run = 0;
    auto end = [&] {
        if (run > 0) pieces.push_back(run * kSpare);
        run = 0;
    };
    for (size_t i = 0; i < text.size();) {
        const size_t length = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const char c = text[i];
        const bool digitNext = i + length < text.size() && std::isdigit(static_cast<unsigned char>(text[i + length]));
        if (length == 1) {
            run += NarrowEms(c);
            // The browser breaks after a blank and a slash, and after a hyphen not before a digit.
            if (c == ' ' || c == '\t' || c == '\n' || c == '/' || (c == '-' && !digitNext)) end();
        } else if (DisplayWidth(text.substr(i, length)) >= 2) {
            end();
            run = 1.0;  // a wide character stands alone
            end();
        } else {
            run += 0.62;
        }
        i += length;
    }
    end();
    return pieces;
}

int LinesAt(const std::vector<double>& pieces, double ems) {
    if (ems <= 0) return 1;
    int lines = 1;
    double used = 0;
    for (double p : pieces) {
        if (used > 0 && used + p > ems) ++lines, used = 0;
        if (p > ems) {  // a piece wider than the line breaks anywhere
            const int more = static_cast<int>(std::ceil(p / ems)) - 1;
            lines += more;
            used = p - more * ems;
        } else {
            used += p;
        }
    }
    return lines;
}

double EmsForLines(const std::vector<double>& pieces, int lines) {
    double all = 0, longest = 0;
    for (double p : pieces) all += p, longest = std::max(longest, p);
    lines = std::max(lines, 1);
    double low = all / lines, high = all / lines + longest;
    if (LinesAt(pieces, low) <= lines) return low;
    for (int i = 0; i < 8; ++i) {
        const double mid = (low + high) / 2;
        (LinesAt(pieces, mid) <= lines ? high : low) = mid;
    }
    return high;
}

bool OneLine(const TableCell& cell) {
    if (cell.number || cell.date) return true;
    if (cell.text.empty() || cell.text.size() > 24) return false;
    for (char c : cell.text)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void ColumnNeeds::Need(size_t column, double ems) {
    if (ems_.size() <= column) ems_.resize(column + 1, 0);
    ems_[column] = std::max(ems_[column], ems);
}

void ColumnNeeds::Keep(size_t column, double ems) {
    Need(column, ems);
    if (kept_.size() <= column) kept_.resize(column + 1, 0);
    kept_[column] = std::max(kept_[column], ems);
}

void ColumnNeeds::Caption(const TableRow& row) {
    for (size_t c = 0; c < row.size(); ++c) {
        if (row[c].covered || row[c].colSpan > 1) continue;
        // Two lines at most, broken between words.
        Keep(c, CaptionEms(row[c].text));
    }
}

void ColumnNeeds::Value(const TableRow& row) {
    for (size_t c = 0; c < row.size(); ++c) {
        const TableCell& cell = row[c];
        if (cell.covered || cell.colSpan > 1) {
            Need(c, 0);
            continue;
        }
        double ems = TextEms(cell.text);
        if (cell.bold) ems *= 1.08;
        if (OneLine(cell)) {
            Keep(c, ems);
            continue;
        }
        Need(c, std::min(ems, kWrapEms));
        Wrap(c, cell.text, ems);
    }
}

void ColumnNeeds::Wrap(size_t column, const std::string& text, double ems) {
    if (wrapped_.size() <= column) wrapped_.resize(column + 1);
    Wrapped& most = wrapped_[column];
    // A text that keeps one line in the narrowest width needed already needs no more.
    if (ems <= most[kMostLines]) return;
    const std::vector<double> pieces = BreakPieces(text);
    for (size_t lines = 2; lines <= kMostLines; ++lines)
        if (most[lines] <= 0 || LinesAt(pieces, most[lines]) > static_cast<int>(lines))
            most[lines] = EmsForLines(pieces, static_cast<int>(lines));
}

double ColumnNeeds::WrappedEms(size_t column, int lines) const {
    if (column >= wrapped_.size() || lines < 2) return ContentEms(column);
    return wrapped_[column][static_cast<size_t>(std::min(lines, kMostLines))];
}

void ColumnNeeds::Least(size_t column, int twips) {
    constexpr double kTwipsPerEm = 20 * kBodyPoints;
    if (twips <= 0) return;
    Need(column, 0);
    if (given_.size() <= column) given_.resize(column + 1, 0);
    given_[column] = std::max(given_[column], twips / kTwipsPerEm - kCellEms);
}

double ColumnNeeds::Ems(size_t column) const {
    return std::max(ContentEms(column), column < given_.size() ? given_[column] : 0);
}

double ColumnNeeds::ContentEms(size_t column) const { return column < ems_.size() ? ems_[column] : 0; }

double ColumnNeeds::LeastEms(size_t column) const { return column < kept_.size() ? kept_[column] : 0; }

namespace {

bool Has(const std::vector<size_t>& columns, size_t c) {
    return std::find(columns.begin(), columns.end(), c) != columns.end();
}

// Parts at this width: each the keys, the first then the leads that fit in their order and the
// other columns that fit, the later ones the columns left in the order shown; at least one column
// beside the keys. Every part in the order shown.
std::vector<std::vector<size_t>> Pack(const ColumnPlan& plan, const std::vector<size_t>& shown,
                                      const std::vector<size_t>& keys, const std::vector<size_t>& bound,
                                      const std::vector<size_t>& leads, double widthEms) {
    double keyEms = plan.numberEms;
    for (size_t k : keys) keyEms += plan.ems[k];
    auto inOrder = [&](const std::vector<size_t>& part) {
        std::vector<size_t> sorted;
        for (size_t c : shown)
            if (Has(part, c)) sorted.push_back(c);
        return sorted;
    };
    std::vector<std::vector<size_t>> parts;
    std::vector<size_t> first = keys, rest;
    double used = keyEms;
    auto fits = [&](const std::vector<size_t>& part, size_t c) {
        return part.size() == keys.size() || used + plan.ems[c] <= widthEms;
    };
    // The bound columns whatever their width, the leads that fit, then, when all did, the other
    // columns that fit.
    for (size_t c : bound) {
        first.push_back(c);
        used += plan.ems[c];
    }
    for (size_t c : leads) {
        if (rest.empty() && fits(first, c)) {
            first.push_back(c);
            used += plan.ems[c];
        } else {
            rest.push_back(c);  // a lead that does not fit leads the next part
        }
    }
    for (size_t c : shown) {
        if (Has(keys, c) || Has(bound, c) || Has(leads, c)) continue;
        if (rest.empty() && fits(first, c)) {
            first.push_back(c);
            used += plan.ems[c];
        } else {
            rest.push_back(c);  // from the first that does not fit, the later parts
        }
    }
    parts.push_back(inOrder(first));
    std::vector<size_t> part;
    for (size_t c : rest) {
        if (!part.empty() && !fits(part, c)) {
            parts.push_back(inOrder(part));
            part.clear();
        }
        if (part.empty()) {
            part = keys;
            used = keyEms;
        }
        part.push_back(c);
        used += plan.ems[c];
    }
    if (!part.empty()) parts.push_back(inOrder(part));
    return parts;
}

// The widths with the leads' texts wrapped onto as few lines (up to four) as let the keys and all
// the leads share a part `widthEms` wide, and those lines; as they were (one line) when they fit
// already or never will.
struct Narrowed {
    std::vector<double> ems;
    int lines = 1;
};

Narrowed LeadsNarrowed(const ColumnPlan& plan, const ColumnNeeds& needs, const std::vector<size_t>& keys,
                       const std::vector<size_t>& leads, double widthEms) {
    auto used = [&](const std::vector<double>& ems) {
        double sum = plan.numberEms;
        for (size_t c : keys) sum += ems[c];
        for (size_t c : leads) sum += ems[c];
        return sum;
    };
    if (used(plan.ems) <= widthEms) return {plan.ems, 1};
    for (int lines = 2; lines <= 4; ++lines) {
        std::vector<double> ems = plan.ems;
        for (size_t c : leads)
            ems[c] = std::min(ems[c], std::max(needs.LeastEms(c), needs.WrappedEms(c, lines) + kBreakEms) + kCellEms);
        if (used(ems) <= widthEms) return {ems, lines};
    }
    return {plan.ems, 1};
}

// The most lines a bound column's text wraps onto.
constexpr int kMostBoundLines = ColumnNeeds::kMostLines;

// The widths with the bound columns at `step`: 0 as they are, 1 each at what its content needs
// (a wider width the person gave it dropped), more their texts wrapped onto up to `step` lines;
// never wider than they are.
std::vector<double> BoundWidths(const ColumnPlan& plan, const ColumnNeeds& needs, const std::vector<size_t>& bound,
                                int step) {
    std::vector<double> ems = plan.ems;
    if (step == 0) return ems;
    for (size_t c : bound) {
        const double content = step == 1 ? needs.ContentEms(c)
                                         : std::max(needs.LeastEms(c), needs.WrappedEms(c, step) + kBreakEms);
        ems[c] = std::min(ems[c], content + kCellEms);
    }
    return ems;
}

// The largest size from 8 pt down to the least, and the first step at it, that lets the keys and
// the bound columns share a part: the person's widths first, then the figures at their least,
// then the texts wrapped onto more lines. Nothing held when even the least size does not.
struct BoundFit {
    bool held = false;
    double points = kLeastPoints;
    int step = 0;
    std::vector<double> ems;
};

BoundFit FitBound(const ColumnPlan& plan, const ColumnNeeds& needs, const std::vector<size_t>& keys,
                  const std::vector<size_t>& bound, double paperPoints) {
    for (double points = kPartPoints; points >= kLeastPoints; points -= 0.25)
        for (int step = 0; step <= kMostBoundLines; ++step) {
            std::vector<double> ems = BoundWidths(plan, needs, bound, step);
            double used = plan.numberEms;
            for (size_t c : keys) used += ems[c];
            for (size_t c : bound) used += ems[c];
            if (used <= paperPoints / points) return {true, points, step, std::move(ems)};
        }
    return {};
}

// The parts with the bound columns beside the keys in the first, at the size and widths that let
// them share it; false, the plan left as it was, where none does.
bool HoldBound(ColumnPlan& plan, const ColumnNeeds& needs, const std::vector<size_t>& shown,
               const std::vector<size_t>& keys, const std::vector<size_t>& bound, const std::vector<size_t>& leads,
               double paperPoints) {
    BoundFit fit = FitBound(plan, needs, keys, bound, paperPoints);
    if (!fit.held) return false;
    plan.points = fit.points;
    plan.ems = std::move(fit.ems);
    plan.parts = Pack(plan, shown, keys, bound, leads, paperPoints / fit.points);
    plan.boundHeld = true;
    plan.boundStep = fit.step;
    return true;
}

// The columns every part repeats: the row's own number, the keys shown, else the first column
// shown; never all of them.
std::vector<size_t> KeysOf(const ColumnChoice& choice) {
    const std::vector<size_t>& shown = choice.shown;
    std::vector<size_t> keys;
    if (choice.ownNumber) keys.push_back(shown.front());
    for (size_t k : choice.keys)
        if (Has(shown, k) && !Has(keys, k)) keys.push_back(k);
    if (keys.size() == (choice.ownNumber ? 1u : 0u))
        for (size_t c : shown)
            if (!Has(keys, c)) {
                keys.push_back(c);
                break;
            }
    if (keys.size() >= shown.size()) keys.resize(shown.size() - 1);
    return keys;
}

}  // namespace

ColumnPlan PlanColumns(const ColumnNeeds& needs, const ColumnChoice& choice, long rows, double paperWidthMm) {
    const std::vector<size_t>& shown = choice.shown;
    ColumnPlan plan;
    size_t columns = needs.Columns();
    for (size_t c : shown) columns = std::max(columns, c + 1);
    plan.ems.resize(columns, 0);
    double total = 0;
    for (size_t c : shown) {
        plan.ems[c] = needs.Ems(c) + kCellEms;
        total += plan.ems[c];
    }
    const double paperPoints = paperWidthMm / kMmPerPoint;
    if (shown.size() < 2 || total * kLeastPoints <= paperPoints) {
        plan.points = total > 0 ? std::min(kBodyPoints, paperPoints / total) : kBodyPoints;
        plan.parts.push_back(shown);
        return plan;
    }
    // Too wide: parts, each led by the row numbers and the keys.
    const std::vector<size_t> keys = KeysOf(choice);
    std::vector<size_t> bound, leads;
    for (size_t c : choice.bound)
        if (Has(shown, c) && !Has(keys, c) && !Has(bound, c)) bound.push_back(c);
    for (size_t c : choice.leads)
        if (Has(shown, c) && !Has(keys, c) && !Has(bound, c) && !Has(leads, c)) leads.push_back(c);
    plan.keys = keys;
    plan.number = !choice.ownNumber;
    if (plan.number) plan.numberEms = std::max(TextEms("行"), TextEms(std::to_string(std::max(rows, 1L)))) + kCellEms;
    if (!bound.empty()) {
        if (HoldBound(plan, needs, shown, keys, bound, leads, paperPoints)) return plan;
        leads.insert(leads.begin(), bound.begin(), bound.end());  // as many as fit, as other leads
    }
    // At each size: the parts, the leads' lines and the widths.
    const std::vector<double> full = plan.ems;
    struct Packed {
        std::vector<std::vector<size_t>> parts;
        Narrowed narrowed;
    };
    auto packAt = [&](double points) {
        Packed packed{{}, LeadsNarrowed(plan, needs, keys, leads, paperPoints / points)};
        plan.ems = packed.narrowed.ems;
        packed.parts = Pack(plan, shown, keys, {}, leads, paperPoints / points);
        plan.ems = full;
        return packed;
    };
    const Packed least = packAt(kLeastPoints);
    // Parts print their rows on more pages: no larger than 8 pt, for more rows a page, and no
    // larger than lets the leads' texts take as few lines as at the least size.
    double points = kPartPoints;
    Packed packed = packAt(points);
    while (points > kLeastPoints &&
           (packed.parts.size() > least.parts.size() || packed.narrowed.lines > least.narrowed.lines)) {
        points -= 0.25;
        packed = packAt(points);
    }
    plan.points = points;
    plan.parts = std::move(packed.parts);
    plan.ems = std::move(packed.narrowed.ems);
    return plan;
}

}  // namespace suite
