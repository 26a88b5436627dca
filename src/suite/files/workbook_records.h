// Whether the records of an old binary workbook's stream add up, checked before the FreeXL library
// reads any of them: every record within the stream, each part from its start record to its end
// record with only padding after the last, every sheet the workbook lists starting where it says,
// the shared texts as many and as long as they claim, and the records the library reads (cells,
// texts, formats, styles, ranges) as long as their fields make them, each cell within its sheet's
// range and of a cell style the workbook has. The records of an encrypted stream are checked for
// their lengths only.
#pragma once

#include <vector>

namespace suite {

bool WorkbookRecordsAddUp(const std::vector<unsigned char>& stream);

}  // namespace suite
