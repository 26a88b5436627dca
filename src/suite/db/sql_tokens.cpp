/*
 * Cuts a statement in one pass from left to right, the first character, and where needed the next,
 * choosing the kind of each piece. Every piece takes at least one character and is copied
 * unchanged, so the loop ends and the pieces join up to the input. Nothing is reported as an
 * error: an unclosed text or comment runs to the end of the statement.
 */
#include "suite/db/sql_tokens.h"

#include <cctype>

namespace suite {
namespace {

// Bytes from 0x80 up belong to words, so a UTF-8 name of several bytes stays in one piece.
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Quoted texts end at their closing quote, a doubled quote staying inside.
size_t QuotedEnd(const std::string& sql, size_t at, char quote) {
    // Returns the position after the closing quote. In 'a''b' the pair at 2 and 3 is stepped over
    // together, and the quote at 5 closes the text, giving 6.
    size_t i = at + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// "$tag$" (the tag may be empty) opening a dollar-quoted text: its end, or npos when `at` opens none.
size_t DollarQuotedEnd(const std::string& sql, size_t at) {
    size_t close = at + 1;
    while (close < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[close])) || sql[close] == '_')) ++close;
    // Digits are not accepted in a tag, so the placeholder $1 opens no text and comes out as "$"
    // and "1".
    if (close >= sql.size() || sql[close] != '$') return std::string::npos;
    const std::string tag = sql.substr(at, close - at + 1);
    // The same tag must close the text: in $x$a'b$x$ it is found again at 6, so the end is 9 and
    // the apostrophe stays inside.
    size_t end = sql.find(tag, close + 1);
    return end == std::string::npos ? sql.size() : end + tag.size();
}

}  // namespace

std::vector<SqlToken> SqlTokens(const std::string& sql) {
    std::vector<SqlToken> out;
    size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        // Whatever no branch claims is one character of punctuation, so || arrives as two tokens.
        size_t end = i + 1;
        SqlTokenKind kind = SqlTokenKind::Punct;
        if (std::isspace(c)) {
            while (end < sql.size() && std::isspace(static_cast<unsigned char>(sql[end]))) ++end;
            kind = SqlTokenKind::Space;
        } else if (c == '-' && next == '-') {
            // The line break is left for the next token, so two Space tokens can follow each
            // other.
            end = sql.find('\n', i);
            end = end == std::string::npos ? sql.size() : end;
            kind = SqlTokenKind::Space;
        } else if (c == '/' && next == '*') {
            end = sql.find("*/", i + 2);
            end = end == std::string::npos ? sql.size() : end + 2;
            kind = SqlTokenKind::Space;
        } else if (c == '\'') {
            end = QuotedEnd(sql, i, '\'');
            kind = SqlTokenKind::String;
        } else if (c == '"') {
            end = QuotedEnd(sql, i, '"');
            kind = SqlTokenKind::Quoted;
        } else if (c == '$' && DollarQuotedEnd(sql, i) != std::string::npos) {
            end = DollarQuotedEnd(sql, i);
            kind = SqlTokenKind::String;
        } else if (c == '?') {
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;  // ?NNN
            kind = SqlTokenKind::Param;
        } else if (std::isdigit(c)) {
            while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '.')) ++end;
            kind = SqlTokenKind::Number;
        } else if (IsWordChar(c)) {
            while (end < sql.size() && IsWordChar(static_cast<unsigned char>(sql[end]))) ++end;
            kind = SqlTokenKind::Word;
        }
        out.push_back({kind, sql.substr(i, end - i)});
        i = end;
    }
    return out;
}

std::string UnquotedLiteral(const std::string& literal) {
    std::string out;
    // Expects a literal in apostrophes, not a dollar-quoted one, though SqlTokens marks both as
    // String. The bounds drop the outer quotes, and each inner apostrophe skips its twin:
    // 'O''Neil' gives O'Neil.
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        out += literal[i];
        if (literal[i] == '\'') ++i;
    }
    return out;
}

}  // namespace suite
