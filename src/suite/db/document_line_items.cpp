/*
 * Looks up the item held by the referenced line and builds a refusal text when it differs from the
 * caller's item; it only reads, and refusing is left to the caller.
 */
#include "suite/db/document_line_items.h"

#include "suite/base/text.h"

namespace suite {

std::string LineItemProblem(Connection& conn, NumberedDocument kind, long long key, const std::string& itemCode) {
    const std::string item = Trim(itemCode, " ");
    if (item.empty()) return {};
    const char* const sql = kind == NumberedDocument::Plan
                                ? "select coalesce(cinvcode, '') from qv_MaterialAppVouchs where autoid = ?"
                                : "select coalesce(cinvcode, '') from zpurpotail where id = ?";
    auto heldText = conn.Scalar(sql, {key});
    if (!heldText) return {};
    const std::string held = Trim(heldText->Text(), " ");
    if (SameText(held, item)) return {};
    // Asked only after a mismatch, so a matching line costs one query. The lookup joins the
    // header, so a line without one gives no number and no refusal.
    const std::optional<LineNumber> line = NumberOfLine(conn, kind, key);
    if (!line) return {};
    auto name = conn.Scalar("select cinvname from inventory where cinvcode = ?", {held});
    const std::string named = name && !name->IsNull() && !name->Text().empty() ? " " + name->Text() : std::string();
    return std::string(NamesOf(kind).document) + "[" + line->code + "]第" + std::to_string(line->number) + "行是 " +
           held + named + ", 不是 " + item;
}

}  // namespace suite
