// The module's menus as a newcomer reads them: each id with its title, what it opens and the
// right it needs, and how a typed id, in any letter case, is told apart from one the dispatcher
// sends to the issuing reference window.
#pragma once

#include <string>
#include <vector>

namespace entry {

struct MenuMapRow {
    std::string menuId;  // "KY15"; "*" for every id the module does not name
    std::string title;   // the window's caption, or the report's name
    std::string opens;   // what the menu opens, or that it opens no window of the module
    std::string rightId; // the right it claims; empty: none
};

// Every menu of the module in the dispatcher's order, reports and the catch-all last.
const std::vector<MenuMapRow>& MenuMap();

// The title of the window whose rights a right belongs to (the menu whose right begins with the
// same six characters: "ST093302" is a right of "Tavrel单"); "功能 ID" for any other right.
std::string FunctionTitle(const std::string& rightId);

// The module's own spelling of a menu id typed in any letter case; empty when the module does not
// name it (the dispatcher then opens the issuing reference window).
std::string ModuleMenuIdOf(const std::string& typed);

}  // namespace entry
