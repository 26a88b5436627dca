// A statement cut into the pieces the dialect reads: words, quoted names, literals, bound values,
// punctuation and the space between them. Comments count as space and texts as literals, so that
// nothing inside either is taken for a bound value or a word of the statement.
#pragma once

#include <string>
#include <vector>

namespace suite {

enum class SqlTokenKind { Space, Word, String, Quoted, Number, Param, Punct };

struct SqlToken {
    SqlTokenKind kind;
    std::string text;  // as written; joined again, the tokens give back the statement
};

// Texts ('…', and $tag$…$tag$ in statements written for the server), quoted names ("…"), comments
// (-- to the end of the line, /* … */) and ?, ?NNN are each one token.
std::vector<SqlToken> SqlTokens(const std::string& sql);

// The content of a '…' literal: the quotes gone, doubled quotes single.
std::string UnquotedLiteral(const std::string& literal);

}  // namespace suite
