// Paper, orientation and margins of a printed page. A template's fixed print data and the print
// settings a person stored name them ("paper" A4, "orientation" landscape, "margins" in mm);
// anything unknown leaves the default.
#pragma once

#include <string>
#include <utility>

namespace suite {

struct PageSetup {
    std::string paper = "A4";  // A3, A4, A5, B5, Letter, Legal
    bool landscape = false;
    double top = 12, right = 10, bottom = 14, left = 10;  // mm; the bottom holds the page number
};

// True for the names ApplyPageSetting takes, whatever their value.
bool IsPageSetting(const std::string& name);

// Takes one setting: "paper", "orientation" ("landscape"/"横向", "portrait"/"纵向") or "margins"
// ("T R B L", "T,R,B,L" or one value for all, in mm). False when the name or value is not one of
// these; the setup then stays as it was.
bool ApplyPageSetting(PageSetup& setup, const std::string& name, const std::string& value);

// Takes the attributes of the root element of stored print settings (paper, orientation,
// margins, any case); text that is no XML changes nothing.
void ApplyPrintSettings(PageSetup& setup, const std::string& settingsXml);

// The CSS @page rule of the setup: size and margins, then the margin boxes given.
std::string CssPageRule(const PageSetup& setup, const std::string& marginBoxes = "");

// Paper width and height in mm, orientation applied.
std::pair<double, double> PaperSize(const PageSetup& setup);

}  // namespace suite
