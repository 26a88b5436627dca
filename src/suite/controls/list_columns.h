// A list's column as a person names it: by its key, or by the caption the list shows.
#pragma once

#include <string>
#include <vector>

#include "suite/controls/list_control.h"

namespace suite {

// The key (ColIndex, any letter case), else the caption of a shown column, else of a hidden one;
// -1 when none.
int NamedListColumn(const ListControl& list, const std::string& name);

// What the locate dialog offers for the shown columns but the mark column, in display order:
// each key, and its caption where it differs.
std::vector<std::string> LocateColumns(const ListControl& list);

}  // namespace suite
