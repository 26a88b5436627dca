/*
 * Lists the first cell of each recorded row, with an empty string for a row without cells.
 */
#include "support/offer_recording_ui.h"

namespace testsupport {

std::vector<std::string> OfferRecordingUi::OfferedCodes() const {
    std::vector<std::string> codes;
    for (const auto& row : offeredRows) codes.push_back(row.empty() ? std::string() : row.front());
    return codes;
}

}  // namespace testsupport
