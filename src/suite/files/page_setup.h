// Paper, orientation and margins of a printed page. A template's fixed print data and the print
// settings a person stored name them ("paper" A4, "orientation" landscape, "margins" in mm);
// anything unknown leaves the default.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace suite {

struct PageSetup {
    std::string paper = "A4";  // A3, A4, A5, B5, Letter, Legal
    bool landscape = false;
    double top = 12, right = 10, bottom = 14, left = 10;  // mm; the bottom holds the page number
};

// Printers leave the paper's edge blank: no margin is narrower than this, in mm.
inline constexpr double kLeastMargin = 10;

// A print's running head and page numbers stand in a band of this height (mm) inside the margins
// the person set, so that they stand as far from the paper's edge as the lines do.
inline constexpr double kHeadBandMm = 6;

// Why the margins are narrower than a printer prints, naming the sides; empty when none is.
std::string NarrowMargins(const PageSetup& setup);
// Widens every margin narrower than kLeastMargin to it; what it did, said for the person, or
// empty when every margin was wide enough.
std::string WidenToPrintableMargins(PageSetup& setup);

// True for the names ApplyPageSetting takes, whatever their value.
bool IsPageSetting(const std::string& name);

// Takes one setting, its name in any letter case: "paper" (a name, or the printer's paper number:
// 9 A4, 8 A3, 11 A5, 13 B5, 1 Letter, 5 Legal), "orientation" ("landscape"/"横向"/2,
// "portrait"/"纵向"/1), "margins" ("T R B L", "T,R,B,L", "T R" or one value for all, in mm) or
// one margin ("top", "right", "bottom", "left"). False when the name or value is not one of
// these; the setup then stays as it was.
bool ApplyPageSetting(PageSetup& setup, const std::string& name, const std::string& value);

// Takes stored print settings: the attributes of the root element, and its child elements with
// a text. Returns what it could not take, each as `name="value"` (or the text itself when it is
// no XML), so that the person is told rather than the setting dropped.
std::vector<std::string> ApplyPrintSettings(PageSetup& setup, const std::string& settingsXml);

// The settings as stored: `<settings paper="A4" orientation="landscape" margins="12 10 14 10"/>`.
std::string PrintSettingsXml(const PageSetup& setup);

// The CSS @page rule of the setup: size and margins, then the margin boxes given.
std::string CssPageRule(const PageSetup& setup, const std::string& marginBoxes = "");

// Paper width and height in mm, orientation applied.
std::pair<double, double> PaperSize(const PageSetup& setup);

}  // namespace suite
