// The document around a printed table: its head (the paper, the margin boxes with the running
// head and the page numbers, each part a named page, the style) and the items above and under the
// table.
#pragma once

#include <string>
#include <vector>

#include "suite/files/html_table.h"

namespace suite::html_print {

// Items side by side, three to a row: caption, then value.
std::string ItemsHtml(const std::vector<PageItem>& items, const char* tableClass);

// The page's margins as the browser takes them: the bands of the head and the page numbers added.
PageSetup WithHeadBands(PageSetup setup);

// The document's head up to the opening of the sheet, for a print in `parts` parts.
std::string DocumentHead(const TablePage& page, size_t parts);

}  // namespace suite::html_print
