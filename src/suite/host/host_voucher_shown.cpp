/*
 * Turns a key stored on a document line into text a person can read: a line's key becomes its
 * number within its own document, a department or person code becomes the code followed by its
 * name. An empty result tells the caller to show the value as stored, so other sections, unlisted
 * columns, failed lookups and standard exceptions all end that way.
 */
#include "suite/host/host_voucher_shown.h"

#include <strings.h>

#include <exception>

#include "suite/base/line_key.h"
#include "suite/base/text.h"
#include "suite/db/document_line_numbers.h"

namespace suite {
namespace {

struct NamedColumn {
    const char* key;
    const char* sql;
};
constexpr NamedColumn kNamedLineCodes[] = {
    {"cdepcodeexec", "select cdepname from department where cdepcode=?"},
    {"cpersoncodeexec", "select cpersonname from person where cpersoncode=?"},
};

// The line's place among its document's lines, in the order the document shows them.
std::string LineNumberText(Connection& conn, NumberedDocument kind, const std::string& stored) {
    const std::optional<long long> key = LineKey(stored);
    if (!key) return {};
    const std::optional<LineNumber> line = NumberOfLine(conn, kind, *key);
    return line ? std::to_string(line->number) : std::string();
}

}  // namespace

std::string ShownHostValue(Connection& conn, int section, const std::string& key, const std::string& stored,
                           bool orderLines) {
    if (section != 1) return {};
    try {
        // A line's own key is translated only when the caller says the lines are a purchase
        // order's; otherwise it falls through to the empty result.
        if (orderLines && strcasecmp(key.c_str(), "autoid") == 0)
            return LineNumberText(conn, NumberedDocument::PurchaseOrder, stored);
        if (strcasecmp(key.c_str(), "cdefine30") == 0) return LineNumberText(conn, NumberedDocument::Plan, stored);
        if (strcasecmp(key.c_str(), "iposid") == 0) return LineNumberText(conn, NumberedDocument::PurchaseOrder, stored);
        for (const NamedColumn& c : kNamedLineCodes) {
            if (strcasecmp(key.c_str(), c.key) != 0) continue;
            const std::string code = Trim(stored, " ");
            auto name = conn.Scalar(c.sql, {code});
            // A code without a row, or whose name is empty, yields empty text, so the bare code
            // stays visible.
            return name && !name->Text().empty() ? code + " " + name->Text() : std::string();
        }
    } catch (const std::exception&) {
        // what cannot be looked up now is shown as stored
    }
    return {};
}

}  // namespace suite
