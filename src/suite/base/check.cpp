#include "suite/base/check.h"

#include <string>

#include "suite/base/error.h"

namespace suite {

void Broken(std::string_view what, std::source_location at) {
    // The file's name alone: the message is shown to a person and kept in logs.
    std::string_view file = at.file_name();
    if (const size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    throw Error(kBrokenInvariant,
                std::string(what) + " (" + std::string(file) + ":" + std::to_string(at.line()) + ")");
}

}  // namespace suite
