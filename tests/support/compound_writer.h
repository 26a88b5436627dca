// A compound file holding one workbook stream, laid out as the format lays it: a stream shorter
// than 4096 bytes in the small-stream area, a longer one in sectors of its own. For workbooks whose
// stream a test changed in length (padding after its last record), which a copy of a saved file's
// bytes cannot hold.
#pragma once

#include <string>

namespace testsupport {

std::string CompoundFileOf(const std::string& workbookStream);

}  // namespace testsupport
