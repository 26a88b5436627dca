/*
 * Reads and writes list cells by column key, tests and cuts texts and takes the time from the
 * session; it keeps no state of its own.
 */
#include "balance/balance_support.h"

#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/base/typed_number.h"
#include "suite/services/services.h"

namespace balance {

std::string Cell(const suite::ListControl& list, int row, const std::string& key) {
    const int col = list.ColIndex(key);
    return col < 0 ? std::string() : list.CellText(row, col);
}

void SetCell(suite::ListControl& list, int row, const std::string& key, const std::string& text) {
    const int col = list.ColIndex(key);
    if (col < 0) throw suite::Error(9, "列不存在: " + key);
    list.SetCellText(row, col, text);
}

suite::Decimal Number(const std::string& text) { return suite::TypedNumberValue(text).Round(6); }

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsSubtotalRow(const suite::ListControl& list, int row) {
    // Without a cinvcode column the cell reads as empty, so the row counts as a balance row.
    return EndsWith(entry::Trim(Cell(list, row, "cinvcode")), kSubtotalSuffix);
}

std::string LeftChars(const std::string& text, size_t count) {
    size_t pos = 0;
    for (size_t n = 0; n < count && pos < text.size(); ++n) {
        // Steps over a lead byte, then its continuation bytes (10xxxxxx): one character of "小计"
        // takes three bytes, not one.
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(0, pos);
}

std::string NowText(const entry::Session& session) {
    session.Require({entry::SessionMember::Services});
    return session.services->Time().Now();
}

std::string TodayText(const entry::Session& session) { return NowText(session).substr(0, 10); }

}  // namespace balance
