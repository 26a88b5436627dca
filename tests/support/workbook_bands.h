// A workbook as the spreadsheet program prints it, read page by page for what a person would not
// hand over: a page whose table shows nothing beyond the columns that name its rows, a caption
// item printed without its value or a value cut at a page's edge, a word nearer the paper's edge
// than the margin, a figure run into the text beside it.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/printed_words.h"

namespace testsupport {

struct WorkbookItem {
    std::string caption, value;
};

class PrintedWorkbookPages {
public:
    explicit PrintedWorkbookPages(const std::string& workbook) : printed(PrintedWords::OfWorkbook(workbook)) {}

    size_t Pages() const { return printed.pages.size(); }

    // The pages (from 1) whose table shows nothing right of the naming captions (the rightmost of
    // them on the caption line): only the columns that name the rows, or columns left empty.
    std::vector<size_t> PagesOfNamesAlone(const std::vector<std::string>& naming) const {
        std::vector<size_t> alone;
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const PrintedPage& page = printed.pages[p];
            double right = -1, below = -1;
            for (const PrintedWord& w : page.words)
                if (std::find(naming.begin(), naming.end(), w.text) != naming.end() && (below < 0 || w.yMin < below + 2)) {
                    right = std::max(right, w.xMax);
                    below = std::max(below, w.yMax);
                }
            if (right < 0) continue;  // no table on the page (the notes under it)
            bool beyond = false;
            const double footer = page.height - 20 / 25.4 * 72;  // the page numbers' band
            for (const PrintedWord& w : page.words)
                beyond = beyond || (w.yMin > below && w.yMax < footer && w.xMin > right + 2);
            if (!beyond) alone.push_back(p + 1);
        }
        return alone;
    }

    // "page N: 部门 without its value" or "page N: a piece of 第一机械…" for each page that prints an
    // item's caption without its whole value beside it, or a piece of a value (its first or last
    // four characters) without the whole.
    std::vector<std::string> ItemsNotWhole(const std::vector<WorkbookItem>& items) const {
        std::vector<std::string> faults;
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            const std::string text = Squeezed(printed.pages[p].Text());
            for (const WorkbookItem& item : items) {
                const std::string value = Squeezed(item.value);
                const bool whole = text.find(value) != std::string::npos;
                if (text.find(item.caption) != std::string::npos && !whole)
                    faults.push_back("page " + std::to_string(p + 1) + ": " + item.caption + " without its value");
                const size_t piece = std::min<size_t>(value.size(), 12);  // four wide characters
                if (!whole && (text.find(value.substr(0, piece)) != std::string::npos ||
                               text.find(value.substr(value.size() - piece)) != std::string::npos))
                    faults.push_back("page " + std::to_string(p + 1) + ": a piece of " + item.caption + "'s value");
            }
        }
        return faults;
    }

    // Per page the words nearer the paper's edge than `mm`, and the figures run into a text.
    std::vector<std::string> Crowded(double mm) const {
        std::vector<std::string> faults;
        const std::regex runInto(R"(-?[0-9][0-9,]*\.[0-9]+[^0-9.,%]+)");
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            for (const std::string& near : PrintedWords::NearTheEdge(printed.pages[p], mm))
                faults.push_back("page " + std::to_string(p + 1) + ": " + near);
            for (const PrintedWord& w : printed.pages[p].words)
                if (std::regex_match(w.text, runInto))
                    faults.push_back("page " + std::to_string(p + 1) + ": \"" + w.text + "\" run together");
        }
        return faults;
    }

    PrintedWords printed;
};

}  // namespace testsupport
