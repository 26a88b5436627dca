// Printed pages as a browser prints them: an HTML page goes through headless Chromium into a PDF
// file, read back page by page with pdftotext; a workbook goes through the spreadsheet program.
// scripts/setup installs all three.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

namespace printed_pdf_detail {
namespace fs = std::filesystem;
inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whitespace removed: pdftotext spaces CJK text as it pleases.
inline std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\f' && c != '\r') out += c;
    return out;
}

// Prints the HTML page through the browser into a PDF beside it, as a person's browser would (its
// own header and footer not turned off); false when the browser failed.
inline bool PrintToPdf(const fs::path& page, const fs::path& pdf) {
    fs::path profile = fs::temp_directory_path() / ("plenmor-chromium-" + std::to_string(::getpid()) + "-" +
                                                    page.stem().string());
    fs::create_directories(profile);
    std::string print = "timeout 600 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                        "--disable-background-networking --disable-component-update --disable-sync "
                        "--user-data-dir=" +
                        Quoted(profile.string()) + " --print-to-pdf=" + Quoted(pdf.string()) + " " +
                        Quoted("file://" + fs::absolute(page).string()) + " >/dev/null 2>&1";
    int printed = std::system(print.c_str());
    fs::remove_all(profile);
    return printed == 0 && fs::exists(pdf);
}

// The text of each page of a PDF file, read with pdftotext.
inline std::vector<std::string> PdfPages(const fs::path& pdf) {
    std::vector<std::string> pages;
    for (int n = 1;; ++n) {
        fs::path text = pdf.parent_path() / (pdf.stem().string() + "-" + std::to_string(n) + ".txt");
        std::string extract = "pdftotext -q -f " + std::to_string(n) + " -l " + std::to_string(n) + " " +
                              Quoted(pdf.string()) + " " + Quoted(text.string());
        if (std::system(extract.c_str()) != 0) break;
        std::string content = ReadText(text);
        if (Squeezed(content).empty()) break;  // past the last page
        pages.push_back(content);
    }
    return pages;
}

class PrintedPdf {
public:
    // Prints the HTML page to a PDF beside it; an empty page list when the browser failed.
    explicit PrintedPdf(const std::string& html) {
        fs::path page(html);
        fs::path pdf = page.parent_path() / (page.stem().string() + ".pdf");
        if (PrintToPdf(page, pdf)) pages = PdfPages(pdf);
    }
    std::vector<std::string> pages;
};

// Prints a workbook as the spreadsheet program prints it as saved (its print settings, its fonts)
// into a PDF beside it: the PDF's path, empty when the program is missing or failed.
inline fs::path PrintWorkbookToPdf(const fs::path& book) {
    fs::path profile = fs::temp_directory_path() / ("plenmor-calc-" + std::to_string(::getpid()));
    std::string print = "timeout 300 soffice -env:UserInstallation=" + Quoted("file://" + profile.string()) +
                        " --headless --convert-to pdf --outdir " + Quoted(book.parent_path().string()) + " " +
                        Quoted(book.string()) + " >/dev/null 2>&1";
    const int printed = std::system(print.c_str());
    fs::remove_all(profile);
    fs::path pdf = book.parent_path() / (book.stem().string() + ".pdf");
    return printed == 0 && fs::exists(pdf) ? pdf : fs::path();
}

class PrintedWorkbook {
public:
    explicit PrintedWorkbook(const std::string& workbook) {
        const fs::path pdf = PrintWorkbookToPdf(workbook);
        if (!pdf.empty()) pages = PdfPages(pdf);
    }
    std::vector<std::string> pages;
};

// The pages (from 1) whose text lacks this one.
inline std::vector<size_t> PagesWithout(const std::vector<std::string>& pages, const std::string& text) {
    std::vector<size_t> without;
    for (size_t p = 0; p < pages.size(); ++p)
        if (Squeezed(pages[p]).find(Squeezed(text)) == std::string::npos) without.push_back(p + 1);
    return without;
}

// What a workbook printed by the spreadsheet program lacks of these captions, page by page ("存货编码
// missing on pages 4 5 of 9"); empty when every page shows every caption.
inline std::string CaptionsMissingFromPrintedPages(const std::string& workbook,
                                                   const std::vector<std::string>& captions) {
    const PrintedWorkbook printed(workbook);
    if (printed.pages.empty()) return "no pages: the spreadsheet program and pdftotext are installed by scripts/setup";
    std::string missing;
    for (const std::string& caption : captions) {
        const std::vector<size_t> without = PagesWithout(printed.pages, caption);
        if (without.empty()) continue;
        missing += (missing.empty() ? "" : "; ") + caption + " missing on pages";
        for (size_t page : without) missing += " " + std::to_string(page);
        missing += " of " + std::to_string(printed.pages.size());
    }
    return missing;
}

// The code of a test's n-th numbered row: the prefix and four digits ("L0007").
inline std::string NumberedCode(const std::string& prefix, int n) {
    std::string digits = std::to_string(n);
    return prefix + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// The numbers of the codes with this prefix that a printed page shows, in the order shown.
inline std::vector<int> NumberedCodesOn(const std::string& page, const std::string& prefix) {
    std::vector<int> numbers;
    const std::string text = Squeezed(page);
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const size_t from = at + prefix.size();
        if (text.size() < from + 4 || text.find_first_not_of("0123456789", from) < from + 4) continue;
        numbers.push_back(std::stoi(text.substr(from, 4)));
    }
    return numbers;
}

}  // namespace printed_pdf_detail

using printed_pdf_detail::PrintedPdf;
using printed_pdf_detail::PrintedWorkbook;
using printed_pdf_detail::PagesWithout;
using printed_pdf_detail::CaptionsMissingFromPrintedPages;
using printed_pdf_detail::PrintToPdf;
using printed_pdf_detail::PrintWorkbookToPdf;
using printed_pdf_detail::Squeezed;
using printed_pdf_detail::NumberedCode;
using printed_pdf_detail::NumberedCodesOn;

}  // namespace testsupport
