/*
 * Numbers a run of right ids: base "A" from 9 to 10 gives "A09", "A10".
 */
#include "entry/simple_window.h"

namespace entry {

std::vector<std::string> RightRange(const std::string& base, int first, int last) {
    std::vector<std::string> ids;
    for (int i = first; i <= last; ++i) ids.push_back(base + (i < 10 ? "0" : "") + std::to_string(i));
    return ids;
}

}  // namespace entry
