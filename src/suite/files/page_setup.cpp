/*
 * Reads page settings by name into a PageSetup and writes a PageSetup out as stored XML, a CSS
 * page rule and messages about narrow margins. Stored XML passes through ApplyPrintSettings, which
 * hands each attribute and child element to ApplyPageSetting; that one checks a single setting and
 * changes the setup only when it accepts it. Margins below kLeastMargin are accepted there:
 * NarrowMargins only reports them, while WidenToPrintableMargins also changes them. Both must be
 * called by whoever needs printable margins, since neither PaperSize nor CssPageRule checks them.
 */
#include "suite/files/page_setup.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <pugixml.hpp>

namespace suite {
namespace {

struct Paper {
    const char* name;
    double width, height;  // mm, portrait
};

// ApplyPageSetting maps the printer's paper numbers to these names, so a name changed here must be
// changed there too, or its number is refused.
constexpr Paper kPapers[] = {{"A3", 297, 420},     {"A4", 210, 297},     {"A5", 148, 210},
                             {"B5", 176, 250},     {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

const Paper* FindPaper(const std::string& name) {
    for (const Paper& p : kPapers)
        if (strcasecmp(p.name, name.c_str()) == 0) return &p;
    return nullptr;
}

// One to four margins in mm, separated by blanks or commas; nothing for any other text.
std::vector<double> ParseMargins(const std::string& text) {
    std::vector<double> values;
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == ',') ++p;
        if (!*p) break;
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // One bad entry refuses the whole text, so that a partly read list never moves a margin:
        // "12 x" gives nothing, not 12.
        if (end == p || v < 0 || v > 100) return {};
        values.push_back(v);
        p = end;
        // The unit must touch its number: "12mm 10mm" gives 12 and 10, but in "12 mm" the loop
        // comes to "mm" as a value of its own and refuses the text.
        if (*p == 'm' && p[1] == 'm') p += 2;
    }
    // Three values have no agreed sides here, and a text of blanks alone ends with none.
    if (values.size() != 1 && values.size() != 2 && values.size() != 4) return {};
    return values;
}

std::string Mm(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%gmm", v);
    return text;
}

// "上 5、左 0": the sides narrower than a printer prints, with their widths in mm.
std::string NarrowSides(const PageSetup& setup) {
    std::string sides;
    const std::pair<const char*, double> margins[] = {
        {"上", setup.top}, {"右", setup.right}, {"下", setup.bottom}, {"左", setup.left}};
    for (const auto& [side, mm] : margins) {
        // A margin of exactly kLeastMargin is wide enough.
        if (mm >= kLeastMargin) continue;
        char text[48];
        std::snprintf(text, sizeof text, "%s%s %g", sides.empty() ? "" : "、", side, mm);
        sides += text;
    }
    return sides;
}

}  // namespace

std::string NarrowMargins(const PageSetup& setup) {
    const std::string sides = NarrowSides(setup);
    if (sides.empty()) return {};
    char least[16];
    std::snprintf(least, sizeof least, "%g", kLeastMargin);
    return "页边距过小 (" + sides + " mm): 打印机打不到纸边 " + least + " mm 以内, 每边至少 " + least + " mm";
}

std::string WidenToPrintableMargins(PageSetup& setup) {
    // Taken before the margins change, because the message names the widths the person had set.
    const std::string sides = NarrowSides(setup);
    if (sides.empty()) return {};
    for (double* mm : {&setup.top, &setup.right, &setup.bottom, &setup.left}) *mm = std::max(*mm, kLeastMargin);
    char least[16];
    std::snprintf(least, sizeof least, "%g", kLeastMargin);
    return "打印设置的页边距过小 (" + sides + " mm), 打印机打不到纸边 " + least + " mm 以内: 按 " + least +
           " mm 打印";
}

bool IsPageSetting(const std::string& name) {
    for (const char* n : {"paper", "orientation", "margins", "top", "right", "bottom", "left"})
        if (strcasecmp(n, name.c_str()) == 0) return true;
    return false;
}

bool ApplyPageSetting(PageSetup& setup, const std::string& name, const std::string& value) {
    if (strcasecmp(name.c_str(), "paper") == 0) {
        // The printer's paper numbers for the papers known.
        static const std::pair<const char*, const char*> kNumbers[] = {{"9", "A4"}, {"8", "A3"},  {"11", "A5"},
                                                                       {"13", "B5"}, {"1", "Letter"}, {"5", "Legal"}};
        std::string paper = value;
        // A value that is no known number stays as it is and is looked up as a name.
        for (const auto& [number, named] : kNumbers)
            if (value == number) paper = named;
        const Paper* p = FindPaper(paper);
        if (!p) return false;
        // Stores the table's spelling, so "a4" is kept as "A4".
        setup.paper = p->name;
        return true;
    }
    if (strcasecmp(name.c_str(), "orientation") == 0) {
        bool landscape = strcasecmp(value.c_str(), "landscape") == 0 || value == "横向" || value == "2";
        bool portrait = strcasecmp(value.c_str(), "portrait") == 0 || value == "纵向" || value == "1";
        // An unknown word is refused rather than read as portrait.
        if (!landscape && !portrait) return false;
        setup.landscape = landscape;
        return true;
    }
    if (strcasecmp(name.c_str(), "margins") == 0) {
        std::vector<double> m = ParseMargins(value);
        if (m.empty()) return false;
        if (m.size() == 1) m = {m[0], m[0], m[0], m[0]};
        // Two values are top and bottom, then right and left: "12 10" becomes 12 10 12 10. A
        // single value was already spread to four above, so it does not come here.
        if (m.size() == 2) m = {m[0], m[1], m[0], m[1]};
        setup.top = m[0], setup.right = m[1], setup.bottom = m[2], setup.left = m[3];
        return true;
    }
    double* side = strcasecmp(name.c_str(), "top") == 0      ? &setup.top
                   : strcasecmp(name.c_str(), "right") == 0  ? &setup.right
                   : strcasecmp(name.c_str(), "bottom") == 0 ? &setup.bottom
                   : strcasecmp(name.c_str(), "left") == 0   ? &setup.left
                                                             : nullptr;
    std::vector<double> m = side ? ParseMargins(value) : std::vector<double>{};
    // Also catches a name that is no side: its list is empty, so the null pointer is never written
    // through. A side given two values is refused as well.
    if (m.size() != 1) return false;
    *side = m[0];
    return true;
}

std::vector<std::string> ApplyPrintSettings(PageSetup& setup, const std::string& settingsXml) {
    pugi::xml_document doc;
    // Text that does not parse goes back whole, with the setup untouched.
    if (!doc.load_string(settingsXml.c_str())) return {settingsXml};
    std::vector<std::string> unread;
    auto take = [&](const std::string& name, const std::string& value) {
        // A refused setting does not stop the rest; the accepted ones still apply.
        if (!ApplyPageSetting(setup, name, value)) unread.push_back(name + "=\"" + value + "\"");
    };
    // Attributes come first, so a child element of the same name overrides them.
    for (const pugi::xml_attribute& a : doc.document_element().attributes()) take(a.name(), a.value());
    for (const pugi::xml_node& child : doc.document_element().children())
        if (child.type() == pugi::node_element) take(child.name(), child.text().get());
    return unread;
}

std::string PrintSettingsXml(const PageSetup& setup) {
    char margins[96];
    // The same order, top right bottom left, in which ApplyPageSetting reads four values back.
    std::snprintf(margins, sizeof margins, "%g %g %g %g", setup.top, setup.right, setup.bottom, setup.left);
    return "<settings paper=\"" + setup.paper + "\" orientation=\"" + (setup.landscape ? "landscape" : "portrait") +
           "\" margins=\"" + margins + "\"/>";
}

std::pair<double, double> PaperSize(const PageSetup& setup) {
    const Paper* p = FindPaper(setup.paper);
    // The paper is a plain string that may hold an unknown name; A4 is in the table, so the
    // pointer is set from here on.
    if (!p) p = FindPaper("A4");
    return setup.landscape ? std::make_pair(p->height, p->width) : std::make_pair(p->width, p->height);
}

std::string CssPageRule(const PageSetup& setup, const std::string& marginBoxes) {
    auto [width, height] = PaperSize(setup);
    // Width and height are already swapped for landscape, so the rule needs no orientation word.
    // The default setup gives "@page{size:210mm 297mm;margin:12mm 10mm 14mm 10mm;}".
    return "@page{size:" + Mm(width) + " " + Mm(height) + ";margin:" + Mm(setup.top) + " " + Mm(setup.right) + " " +
           Mm(setup.bottom) + " " + Mm(setup.left) + ";" + marginBoxes + "}";
}

}  // namespace suite
