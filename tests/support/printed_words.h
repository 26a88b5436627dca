// The words of printed pages with their boxes, as pdftotext -bbox-layout reads them from the PDF
// the browser printed: what a reader sees, where text drawn over text or cut at a cell's edge
// shows, unlike the text layer alone.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/printed_pdf.h"

namespace testsupport {

struct PrintedWord {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// Words of one line of a page: those whose boxes share a middle (within a point), left to right.
using PrintedLine = std::vector<PrintedWord>;

struct PrintedPage {
    double width = 0, height = 0;
    std::vector<PrintedWord> words;
    // The lines top to bottom.
    std::vector<PrintedLine> Lines() const {
        std::vector<PrintedWord> sorted = words;
        auto middle = [](const PrintedWord& w) { return (w.yMin + w.yMax) / 2; };
        std::sort(sorted.begin(), sorted.end(), [&](const PrintedWord& a, const PrintedWord& b) {
            return middle(a) < middle(b) - 1 || (std::abs(middle(a) - middle(b)) <= 1 && a.xMin < b.xMin);
        });
        std::vector<PrintedLine> lines;
        for (const PrintedWord& w : sorted) {
            if (lines.empty() || std::abs(middle(lines.back().front()) - middle(w)) > 1) lines.emplace_back();
            lines.back().push_back(w);
        }
        for (PrintedLine& line : lines)
            std::sort(line.begin(), line.end(), [](const PrintedWord& a, const PrintedWord& b) { return a.xMin < b.xMin; });
        return lines;
    }
    // The page's words run together.
    std::string Text() const {
        std::string text;
        for (const PrintedWord& w : words) text += w.text;
        return text;
    }
    // For each line that holds a word matching `item`, how many of its words match `figure`.
    std::vector<int> FiguresBesideItems(const std::regex& item, const std::regex& figure) const {
        std::vector<int> counts;
        for (const PrintedLine& line : Lines()) {
            bool found = false;
            int figures = 0;
            for (const PrintedWord& word : line) {
                found = found || std::regex_match(word.text, item);
                figures += std::regex_match(word.text, figure);
            }
            if (found) counts.push_back(figures);
        }
        return counts;
    }
};

class PrintedWords {
public:
    // One browser run and one pdftotext run; no pages when either failed.
    explicit PrintedWords(const std::string& html) {
        namespace fs = std::filesystem;
        fs::path page(html);
        pdf = (page.parent_path() / (page.stem().string() + ".pdf")).string();
        if (PrintToPdf(page, pdf)) ReadBoxes();
    }
    // A workbook as the spreadsheet program prints it.
    static PrintedWords OfWorkbook(const std::string& workbook) {
        PrintedWords printed;
        printed.pdf = PrintWorkbookToPdf(workbook).string();
        if (!printed.pdf.empty()) printed.ReadBoxes();
        return printed;
    }

private:
    // Reads the words of `pdf` with their boxes.
    void ReadBoxes() {
        const std::string boxes = pdf + ".boxes.html";
        const std::string extract = "pdftotext -q -bbox-layout '" + pdf + "' '" + boxes + "'";
        if (std::system(extract.c_str()) != 0) return;
        std::ifstream in(boxes);
        std::string line;
        const std::regex pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
        const std::regex wordTag(
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, pageTag)) {
                pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
            } else if (!pages.empty() && std::regex_search(line, m, wordTag)) {
                pages.back().words.push_back(
                    {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescaped(m[5])});
            }
        }
    }

public:
    // Pairs of words on one page whose boxes cover each other by more than a sliver, as text.
    static std::vector<std::string> Overlapping(const PrintedPage& page) {
        std::vector<std::string> pairs;
        const auto& w = page.words;
        for (size_t i = 0; i < w.size(); ++i)
            for (size_t k = i + 1; k < w.size(); ++k) {
                double x = std::min(w[i].xMax, w[k].xMax) - std::max(w[i].xMin, w[k].xMin);
                double y = std::min(w[i].yMax, w[k].yMax) - std::max(w[i].yMin, w[k].yMin);
                if (x > 0.5 && y > 0.5) pairs.push_back("\"" + w[i].text + "\" over \"" + w[k].text + "\"");
            }
        return pairs;
    }

    // Words on one page nearer the paper's edge than `mm`, as text naming the word and the side.
    static std::vector<std::string> NearTheEdge(const PrintedPage& page, double mm) {
        const double least = mm / 25.4 * 72 - 0.3;  // points; a sliver for the boxes' rounding
        std::vector<std::string> near;
        for (const PrintedWord& w : page.words) {
            const char* side = w.yMin < least                 ? "top"
                               : page.height - w.yMax < least ? "bottom"
                               : w.xMin < least               ? "left"
                               : page.width - w.xMax < least  ? "right"
                                                              : nullptr;
            if (side) near.push_back("\"" + w.text + "\" at the " + side);
        }
        return near;
    }

    std::string pdf;
    std::vector<PrintedPage> pages;

private:
    PrintedWords() = default;
    static std::string Unescaped(std::string text) {
        for (const auto& [from, to] : std::map<std::string, std::string>{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}})
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        return text;
    }
};

}  // namespace testsupport
