// Printing and previewing a flexible grid through the print control: the page layout goes into
// a style file and the grid's contents into a data file (tStyle.xml and tData.xml in the
// component's folder, GB2312), the control takes both, prints or previews, and both files are
// removed again on every way out.
#pragma once

#include <string>

#include "entry/session.h"
#include "suite/controls/flex_grid.h"
#include "suite/controls/print_control.h"

namespace planlist::MyPrint {

// Nothing happens for a grid whose column 1 has no caption or that has no data row.
void PreviewGrid(entry::Session& session, suite::FlexGrid& grid, suite::PrintControl& control, const std::string& title);
void PrintGrid(entry::Session& session, suite::FlexGrid& grid, suite::PrintControl& control, const std::string& title);

// Writes the style file and the data file; suite::Error when a file cannot be written.
void WritePrintXml(const entry::Session& session, suite::FlexGrid& grid, const std::string& title);
// "右" for a numeric column, "左" for any other, columns 1 to the last, joined by ",".
std::string GetColumnAlignments(suite::FlexGrid& grid);
// The caption cells of the table's header, from the grid's fixed rows.
std::string GetHeaderCellsXml(const suite::FlexGrid& grid);
// A column width in twips as tenths of a millimetre, halves to the even neighbour.
long WidthInTenthMillimetres(int twips);

// Where the two files are written.
std::string StyleFilePath(const entry::Session& session);
std::string DataFilePath(const entry::Session& session);

}  // namespace planlist::MyPrint
