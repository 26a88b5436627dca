/*
 * Translates between the line numbers people type and the keys the line tables hold, for two kinds
 * of document. A line's number is not stored: it is its place among its document's lines in
 * ascending key order, so removing a line renumbers those after it. Each function picks its SQL
 * through one table of statements per kind, and the typed path goes from code to document id, then
 * line count, then key.
 */
#include "suite/db/document_line_numbers.h"

#include "suite/base/line_key.h"
#include "suite/base/text.h"

namespace suite {
namespace {

// The two kinds must keep the same parameter order and result columns, since the functions bind
// and read them alike. lineAt and numberOfKey must also agree on key order: with keys 12, 15 and
// 20, offset 1 gives 15, and counting the keys up to 15 gives 2.
struct LineTables {
    NumberedDocumentNames names;
    const char* headerByCode;  // code -> the document's id
    const char* lineCount;     // id -> how many lines
    const char* lineAt;        // id, offset -> the key of the line at that place
    const char* numberOfKey;   // key -> the line's place and its document's code
    const char* lineOfCode;    // key, code -> a row when the line is the document's
};

constexpr LineTables kPlan{
    {"Tavrel单", "Tavrel单号", "Tavrel单行"},
    "select id from qv_MaterialAppVouch where ccode = ?",
    "select count(*) from qv_MaterialAppVouchs where id = ?",
    "select autoid from qv_MaterialAppVouchs where id = ? order by autoid limit 1 offset ?",
    "select (select count(*) from qv_MaterialAppVouchs o where o.id = l.id and o.autoid <= l.autoid), h.ccode"
    " from qv_MaterialAppVouchs l join qv_MaterialAppVouch h on h.id = l.id where l.autoid = ?",
    "select 1 from qv_MaterialAppVouchs l join qv_MaterialAppVouch h on h.id = l.id where l.autoid = ? and h.ccode = ?",
};

// Order codes are not unique: the first order of the code is the one typing names, as elsewhere.
constexpr LineTables kOrder{
    {"采购订单", "订单号", "采购订单行"},
    "select poid from zpurpoheader where cpoid = ? order by poid",
    "select count(*) from zpurpotail where poid = ?",
    "select id from zpurpotail where poid = ? order by id limit 1 offset ?",
    "select (select count(*) from zpurpotail o where o.poid = l.poid and o.id <= l.id), h.cpoid"
    " from zpurpotail l join zpurpoheader h on h.poid = l.poid where l.id = ?",
    "select 1 from zpurpotail l join zpurpoheader h on h.poid = l.poid where l.id = ? and h.cpoid = ?",
};

// Any kind other than Plan gets the order statements, so a further kind needs its own branch here.
const LineTables& TablesOf(NumberedDocument kind) { return kind == NumberedDocument::Plan ? kPlan : kOrder; }

std::string Bracketed(const char* what, const std::string& text) { return std::string(what) + "[" + text + "]"; }

}  // namespace

const NumberedDocumentNames& NamesOf(NumberedDocument kind) { return TablesOf(kind).names; }

std::optional<long long> DocumentIdOf(Connection& conn, NumberedDocument kind, const std::string& code) {
    auto id = conn.Scalar(TablesOf(kind).headerByCode, {Trim(code, " ")});
    if (!id) return std::nullopt;
    return id->Int();
}

std::string LineNumbersOf(Connection& conn, NumberedDocument kind, const std::string& code) {
    const LineTables& t = TablesOf(kind);
    const std::string named = Bracketed(t.names.document, Trim(code, " "));
    const std::optional<long long> id = DocumentIdOf(conn, kind, code);
    if (!id) return named + "不存在";
    // An aggregate without grouping returns a row even when no line matches, so the result is
    // dereferenced without a test.
    const long long count = conn.Scalar(t.lineCount, {*id})->Int();
    if (count == 0) return named + "没有行";
    return named + "的行号为 " + (count == 1 ? std::string("1") : "1-" + std::to_string(count));
}

TypedLine LineByNumber(Connection& conn, NumberedDocument kind, const std::string& code, const std::string& typed) {
    const LineTables& t = TablesOf(kind);
    const std::string shownCode = Trim(code, " ");
    const std::string line = Bracketed(t.names.lineItem, typed);
    if (shownCode.empty()) return {std::nullopt, line + ": 请先填写" + t.names.codeItem + "!"};
    const std::optional<long long> id = DocumentIdOf(conn, kind, shownCode);
    if (!id) return {std::nullopt, line + ": " + Bracketed(t.names.document, shownCode) + "不存在!"};
    const std::optional<long long> number = LineKey(typed);
    const long long count = conn.Scalar(t.lineCount, {*id})->Int();
    // A missing number is tested first, so it is never dereferenced. Typing 9 for a document of
    // three lines gives 不存在 followed by the range 1-3; text that yields no number gives 不是行号
    // instead.
    if (!number || *number > count)
        return {std::nullopt, line + (number ? "不存在" : "不是行号") + ": " + LineNumbersOf(conn, kind, shownCode) + "!"};
    return {conn.Scalar(t.lineAt, {*id, *number - 1})->Int(), {}};
}

// Matches by code, not by document id, so a line of any order sharing that code passes.
bool IsLineOf(Connection& conn, NumberedDocument kind, long long key, const std::string& code) {
    return conn.Scalar(TablesOf(kind).lineOfCode, {key, Trim(code, " ")}).has_value();
}

std::optional<LineNumber> NumberOfLine(Connection& conn, NumberedDocument kind, long long key) {
    Recordset rs = conn.Query(TablesOf(kind).numberOfKey, {key});
    if (rs.Eof()) return std::nullopt;
    return LineNumber{rs.Field(0).Int(), rs.Field(1).Text()};
}

}  // namespace suite
