// The records of an old binary workbook's stream, and whether they add up, checked before the
// FreeXL library reads any of them: every record within the stream, each part from its start
// record to its end record with only padding after the last, each part giving its range once,
// every sheet the workbook lists starting where it says, the shared texts as many and as long as
// they claim, and the records the library reads (cells, texts, formats, styles, ranges) as long as
// their fields make them, each cell within its sheet's range and of a cell style the workbook has,
// each formula's stored result of a kind the format has. The records of an encrypted stream are
// checked for their lengths only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace suite {

bool WorkbookRecordsAddUp(const std::vector<unsigned char>& stream);

// One record: its type, where its data starts in the stream and how long it is.
struct WorkbookRecord {
    uint16_t type = 0;
    size_t data = 0, length = 0;
    size_t End() const { return data + length; }
};

// The record whose header starts at `at`; nullopt where no whole header starts there or its data
// runs past the stream's end.
std::optional<WorkbookRecord> RecordAt(const std::vector<unsigned char>& stream, size_t at);

}  // namespace suite
