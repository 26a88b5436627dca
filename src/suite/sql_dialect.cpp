/*
 * Turns SQL written for the embedded engine into the server's SQL by working on a flat list of
 * tokens, without a parse tree. ToServerSql cuts the text into tokens, Rewriter::Run splits them
 * at semicolons, and Statement first edits token texts in place and then has Range print them.
 * Range and Function call each other, so nested calls are rewritten from the outside in. The
 * parameter and derived table counters run on through all statements of one script. The last two
 * functions choose a whole statement by dialect instead of rewriting one.
 */
#include "sql_dialect.h"

#include "sql_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace suite {
namespace {

// Space also covers a "--" comment, so the look-around helpers skip both alike. Punct is one byte,
// so an operator such as <= comes as two tokens.
enum class Kind { Space, Word, String, Quoted, Number, Param, Punct };

struct Token {
    Kind kind;
    std::string text;
};

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which UTF-8
    // bytes would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Bytes from 0x80 up count as word characters, so a name in UTF-8 stays one token.
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Quoted texts end at their closing quote, a doubled quote staying inside.
size_t QuotedEnd(const std::string& sql, size_t at, char quote) {
    // For 'it''s' starting at 0, the pair at 3 and 4 is stepped over, the quote at 6 closes, and
    // the result is 7, one past it.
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
    // An unclosed text takes the rest of the input, so the caller's substr stays in range.
    return sql.size();
}

// Each byte goes into exactly one token, so the texts joined together give the input back. Digits
// are tested before word characters because IsWordChar accepts digits as well.
std::vector<Token> Tokens(const std::string& sql) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < sql.size()) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        size_t end = i + 1;
        Kind kind = Kind::Punct;
        if (std::isspace(c)) {
            while (end < sql.size() && std::isspace(static_cast<unsigned char>(sql[end]))) ++end;
            kind = Kind::Space;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // The newline is left for the next token. It must survive the printing, or the comment
            // would swallow the SQL that follows it.
            end = sql.find('\n', i);
            end = end == std::string::npos ? sql.size() : end;
            kind = Kind::Space;
        } else if (c == '\'') {
            // Kept whole, so a semicolon, question mark or keyword inside the text is not taken
            // for SQL.
            end = QuotedEnd(sql, i, '\'');
            kind = Kind::String;
        } else if (c == '"') {
            end = QuotedEnd(sql, i, '"');
            kind = Kind::Quoted;
        } else if (c == '?') {
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;  // ?NNN
            kind = Kind::Param;
        } else if (std::isdigit(c)) {
            while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '.')) ++end;
            // Letters and dots belong to the number, so 2.50, 1e5 and 0x1F each stay one token.
            kind = Kind::Number;
        } else if (IsWordChar(c)) {
            while (end < sql.size() && IsWordChar(static_cast<unsigned char>(sql[end]))) ++end;
            kind = Kind::Word;
        }
        out.push_back({kind, sql.substr(i, end - i)});
        i = end;
    }
    return out;
}

// Positions are indexes into t_, which keeps its length: a token is removed by emptying its text,
// so positions found earlier stay valid. Since the edits change the tokens for good, one Rewriter
// serves one Run.
class Rewriter {
public:
    explicit Rewriter(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    ServerStatement Run() {
        std::string out;
        size_t begin = 0;
        // Goes one step past the last token so that a final statement without a semicolon is
        // printed too. After a closing semicolon this last piece is empty and adds nothing.
        for (size_t i = 0; i <= t_.size(); ++i) {
            if (i < t_.size() && !(t_[i].kind == Kind::Punct && t_[i].text == ";")) continue;
            out += Statement(begin, i);
            if (i < t_.size()) out += ";";
            begin = i + 1;
        }
        // The count is the largest number used, not the number of marks: a lone ?2 gives 2.
        return {out, params_};
    }

private:
    // Gives `end` when only space is left, so callers compare the result with `end`.
    size_t NextSignificant(size_t i, size_t end) const {
        while (i < end && t_[i].kind == Kind::Space) ++i;
        return i;
    }
    // Looks strictly before i and gives npos when only space is there. IsWord and IsPunct answer
    // false for npos, so the result can go straight to them.
    size_t PrevSignificant(size_t i, size_t begin) const {
        while (i > begin && t_[i - 1].kind == Kind::Space) --i;
        return i == begin ? std::string::npos : i - 1;
    }
    bool IsWord(size_t i, const char* word) const {
        return i < t_.size() && t_[i].kind == Kind::Word && Lower(t_[i].text) == word;
    }
    bool IsPunct(size_t i, const char* p) const {
        return i < t_.size() && t_[i].kind == Kind::Punct && t_[i].text == p;
    }
    // `open` has to be at the opening parenthesis. An unclosed one gives `end`, which callers take
    // as "no match".
    size_t Matching(size_t open, size_t end) const {
        int depth = 0;
        for (size_t i = open; i < end; ++i) {
            if (IsPunct(i, "(")) ++depth;
            if (IsPunct(i, ")") && --depth == 0) return i;
        }
        return end;
    }

    std::string Statement(size_t begin, size_t end) {
        std::vector<size_t> words;
        // The leading words settle which kind of statement this is, whatever space lies between
        // them; the tests below look no further than the third.
        for (size_t i = begin; i < end && words.size() < 5; ++i)
            if (t_[i].kind == Kind::Word) words.push_back(i);
        auto word = [&](size_t n, const char* w) { return n < words.size() && IsWord(words[n], w); };
        bool table = word(0, "create") &&
                     (word(1, "table") || ((word(1, "temp") || word(1, "temporary")) && word(2, "table")));
        // Edits the tokens in place, so it has to run before Range prints them.
        MarkNocase(begin, end, table);
        if (word(0, "create") && (word(1, "index") || (word(1, "unique") && word(2, "index")))) QualifiedIndex(begin, end);
        if (word(0, "insert") && word(1, "or") && word(2, "ignore")) {
            // The two emptied words leave their spaces behind: "insert or ignore into t" prints as
            // insert, three spaces, into t, and then the conflict clause.
            t_[words[1]].text.clear();
            t_[words[2]].text.clear();
            return Range(begin, end) + " ON CONFLICT DO NOTHING";
        }
        if (table) {
            const std::string declared = DeclaredNames(begin, end);  // before Range spends the tokens
            return Range(begin, end) + declared;
        }
        return Range(begin, end);
    }

    // The columns of "CREATE TABLE name (…)" whose declared names are not all lower case, each as a
    // comment on the column: the server folds the names, and a session gives them back from there
    // as the embedded engine does (pg_session.h).
    std::string DeclaredNames(size_t begin, size_t end) {
        // The word before the first parenthesis is taken as the table's name; a quoted name or a
        // missing list yields no comments.
        size_t open = begin;
        while (open < end && !IsPunct(open, "(")) ++open;
        size_t name = PrevSignificant(open, begin);
        if (open >= end || name == std::string::npos || t_[name].kind != Kind::Word) return {};
        std::string table = Lower(t_[name].text);
        size_t first = name;
        // The test of `name` keeps the unsigned subtraction from wrapping. The dot has to touch
        // both words, as spaces are tokens of their own.
        if (name >= 2 && IsPunct(name - 1, ".") && t_[name - 2].kind == Kind::Word) {
            first = name - 2;
            table = Lower(t_[first].text) + "." + table;
        }
        // "CREATE TABLE t AS SELECT f(…)" has no column list.
        size_t before = PrevSignificant(first, begin);
        // In "t AS SELECT f(a)" the name found above is f, and the word before it is select, so
        // this returns nothing.
        if (!IsWord(before, "table") && !IsWord(before, "exists")) return {};
        // An entry of the list that begins with one of these words is a table constraint, not a
        // column.
        static const char* const kConstraints[] = {"primary", "unique", "constraint", "foreign", "check"};
        std::string out;
        // Arguments splits only at outer commas, so DECIMAL(18,2) stays within its column's entry.
        for (const auto& [from, to] : Arguments(open, Matching(open, end))) {
            size_t column = NextSignificant(from, to);
            if (column >= to || (t_[column].kind != Kind::Word && t_[column].kind != Kind::Quoted)) continue;
            std::string spelled = t_[column].text;
            if (t_[column].kind == Kind::Quoted) spelled = spelled.substr(1, spelled.size() - 2);
            bool constraint = false;
            for (const char* w : kConstraints) constraint = constraint || Lower(spelled) == w;
            // A name already in lower case is unchanged by the server's folding and needs no
            // comment.
            if (constraint || Lower(spelled) == spelled) continue;
            // The semicolon comes first because this text is appended to the CREATE TABLE; Run
            // adds a closing one only where the source had it.
            out += ";COMMENT ON COLUMN " + table + "." + QuoteIdent(Lower(spelled)) + " IS " + QuoteSql(spelled);
        }
        return out;
    }

    // "CREATE INDEX s.name ON t" (the embedded engine's form) is "CREATE INDEX name ON s.t" there.
    void QualifiedIndex(size_t begin, size_t end) {
        // For "CREATE INDEX s.ix ON t(a)" the token t becomes "s.t" while s and its dot are
        // emptied, giving "CREATE INDEX ix ON s.t(a)". The joined name is a single word token,
        // which Range prints as it stands.
        for (size_t i = begin; i + 2 < end; ++i) {
            if (t_[i].kind != Kind::Word || !IsPunct(i + 1, ".") || t_[i + 2].kind != Kind::Word) continue;
            size_t on = NextSignificant(i + 3, end);
            if (!IsWord(on, "on")) return;
            size_t table = NextSignificant(on + 1, end);
            // A table that already names its schema is left alone.
            if (table >= end || IsPunct(table + 1, ".")) return;
            t_[table].text = t_[i].text + "." + t_[table].text;
            t_[i].text.clear();
            t_[i + 1].text.clear();
            return;
        }
    }

    // A code column's "VARCHAR(n) COLLATE NOCASE" becomes citext; elsewhere the collation goes.
    void MarkNocase(size_t begin, size_t end, bool table) {
        for (size_t i = begin; i < end; ++i) {
            if (!IsWord(i, "collate")) continue;
            size_t n = NextSignificant(i + 1, end);
            if (!IsWord(n, "nocase")) continue;
            // The clause goes in either case; what follows is only for the columns of a CREATE
            // TABLE.
            for (size_t k = i; k <= n; ++k) t_[k].text.clear();
            if (!table) continue;
            size_t p = PrevSignificant(i, begin);
            if (p == std::string::npos) continue;
            size_t typeEnd = p;
            // With "VARCHAR(20)" the walk goes back from the closing parenthesis to its partner,
            // and the word before that is the type.
            if (IsPunct(p, ")")) {
                int depth = 0;
                while (p > begin) {
                    if (IsPunct(p, ")")) ++depth;
                    if (IsPunct(p, "(") && --depth == 0) break;
                    --p;
                }
                p = PrevSignificant(p, begin);
                if (p == std::string::npos) continue;
            }
            std::string type = t_[p].kind == Kind::Word ? Lower(t_[p].text) : "";
            // Only a text type directly before the clause becomes citext; with any other word
            // there, just the collation is dropped.
            if (type != "varchar" && type != "text" && type != "char" && type != "nvarchar") continue;
            // Empties the type and its length first and writes the new name after, as the other
            // order would wipe the name out again.
            for (size_t k = p; k <= typeEnd; ++k) t_[k].text.clear();
            t_[p].text = "citext";
        }
    }

    // Gives half-open token ranges, spaces included. For f(a, g(b, c)) there are two, because the
    // inner comma lies at depth 1.
    std::vector<std::pair<size_t, size_t>> Arguments(size_t open, size_t close) const {
        std::vector<std::pair<size_t, size_t>> args;
        size_t from = open + 1;
        int depth = 0;
        for (size_t i = open + 1; i < close; ++i) {
            if (IsPunct(i, "(")) ++depth;
            if (IsPunct(i, ")")) --depth;
            if (depth == 0 && IsPunct(i, ",")) {
                args.emplace_back(from, i);
                from = i + 1;
            }
        }
        // Without this test f() would count as having one empty argument.
        if (NextSignificant(from, close) < close || !args.empty()) args.emplace_back(from, close);
        return args;
    }

    // Not const, because Range numbers parameters while it prints. With `first` past the last
    // argument the result is empty, which the substr case relies on.
    std::string Join(const std::vector<std::pair<size_t, size_t>>& args, size_t first) {
        std::string out;
        for (size_t a = first; a < args.size(); ++a) out += (a > first ? "," : "") + Range(args[a].first, args[a].second);
        return out;
    }

    // A function of the embedded engine written the server's way; empty when `name` is none.
    std::string Function(const std::string& name, size_t open, size_t close) {
        auto args = Arguments(open, close);
        // A sum over no rows is NULL, whereas total gives 0 there.
        if (name == "total" && args.size() == 1) return "coalesce(sum(" + Join(args, 0) + "), 0)";
        if (name == "ifnull") return "coalesce(" + Join(args, 0) + ")";
        if (name == "instr") return "strpos(" + Join(args, 0) + ")";
        // With one argument max and min are aggregates that the server knows by the same names, so
        // they fall through.
        if ((name == "max" || name == "min") && args.size() > 1)
            return (name == "max" ? "greatest(" : "least(") + Join(args, 0) + ")";
        // Epoch seconds over 86400 give days from 1970: noon on 2 January 1970 is 129600 / 86400 =
        // 1.5. A difference of two such values is in days wherever the count starts.
        if (name == "julianday" && args.size() == 1)
            return "(extract(epoch from CAST(" + Join(args, 0) + " AS timestamp)) / 86400.0)";
        // A date call with a single argument falls through and keeps its name.
        if (!args.empty() && (name == "datetime" || (name == "date" && args.size() > 1)))
            return "CAST(" + Moment(args) + (name == "date" ? " AS date)" : " AS timestamp(0))");
        if (name == "substr" && !args.empty()) {
            // The value is printed in a statement of its own before the rest, so bare ? marks are
            // numbered from left to right; the operands of one + may be evaluated in any order.
            std::string out = "substr(CAST(" + Range(args[0].first, args[0].second) + " AS text)";
            std::string rest = Join(args, 1);
            return out + (rest.empty() ? "" : "," + rest) + ")";
        }
        if (name == "printf" && !args.empty()) return Printf(args);
        if (name == "group_concat" && !args.empty()) {
            std::string distinct;
            size_t first = NextSignificant(args[0].first, args[0].second);
            if (IsWord(first, "distinct")) {
                distinct = "DISTINCT ";
                // Moves the range past the word, since it has to stand outside the CAST.
                args[0].first = first + 1;
            }
            std::string value = Range(args[0].first, args[0].second);
            // string_agg demands a separator, while group_concat falls back to a comma.
            std::string separator = args.size() > 1 ? Join(args, 1) : "','";
            return "string_agg(" + distinct + "CAST(" + value + " AS text), " + separator + ")";
        }
        // Tells Range to print the name and its arguments by its ordinary rules.
        return {};
    }

    // The time a date or datetime call names: its first value ('now' is the statement's time in
    // UTC, as on the embedded engine) moved by each modifier taken as an interval ('-3 days').
    std::string Moment(const std::vector<std::pair<size_t, size_t>>& args) {
        size_t first = NextSignificant(args[0].first, args[0].second);
        // A String token keeps its quotes, so the comparison includes them.
        bool now = first < t_.size() && t_[first].kind == Kind::String && Lower(t_[first].text) == "'now'";
        std::string at = now ? "(statement_timestamp() AT TIME ZONE 'UTC')"
                             : "CAST(" + Range(args[0].first, args[0].second) + " AS timestamp)";
        // Each turn wraps the result so far, so modifiers apply from left to right; a month and
        // then a day can differ from the reverse near a month's end.
        for (size_t a = 1; a < args.size(); ++a) at = "(" + at + " + CAST(" + Range(args[a].first, args[a].second) + " AS interval))";
        return at;
    }

    // printf of a literal format of %s, %d, %Nd, %0Nd and %%: the pieces joined, numbers padded.
    // Another format is left to the server (which then names the function it lacks).
    std::string Printf(const std::vector<std::pair<size_t, size_t>>& args) {
        size_t f = NextSignificant(args[0].first, args[0].second);
        // The format must be a single literal and nothing else, since its text has to be known
        // here.
        if (f >= args[0].second || t_[f].kind != Kind::String || NextSignificant(f + 1, args[0].second) != args[0].second)
            return {};
        const std::string& quoted = t_[f].text;
        std::string format;
        // Takes off the outer quotes and turns each doubled quote into one; Literal doubles them
        // again on output.
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            format += quoted[i];
            if (quoted[i] == '\'' ) ++i;
        }
        std::vector<std::string> pieces;
        std::string literal;
        // Argument 0 is the format, so the values begin at 1.
        size_t next = 1;
        auto flush = [&] {
            if (!literal.empty()) pieces.push_back(Literal(literal));
            literal.clear();
        };
        for (size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%') {
                literal += format[i];
                continue;
            }
            size_t j = i + 1;
            if (j < format.size() && format[j] == '%') {
                literal += '%';
                i = j;
                continue;
            }
            // The zero is only looked at, not consumed. For %02d the width loop reads it as well:
            // 0, then 0 * 10 + 2 = 2.
            const bool zero = j < format.size() && format[j] == '0';
            size_t width = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                width = width * 10 + static_cast<size_t>(format[j++] - '0');
            if (j >= format.size() || (format[j] != 'd' && format[j] != 's') || next >= args.size()) return {};
            flush();
            // Printed once and kept as a string, because the padding below uses the text twice and
            // a second Range would give a bare ? another number.
            std::string value = "CAST(" + Range(args[next].first, args[next].second) + " AS text)";
            ++next;
            if (width > 0) {
                const std::string w = std::to_string(width);
                // lpad cuts a text longer than its length, hence greatest: 123 with width 2 gets
                // length 3 and stays 123, while 7 becomes 07.
                value = "lpad(" + value + ", greatest(" + w + ", length(" + value + ")), '" + (zero ? "0" : " ") + "')";
            }
            pieces.push_back(value);
            i = j;
        }
        flush();
        if (next != args.size()) return {};
        if (pieces.empty()) return "''";
        std::string out = "(";
        for (size_t p = 0; p < pieces.size(); ++p) out += (p ? " || " : "") + pieces[p];
        return out + ")";
    }

    static std::string Literal(const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }

    // Prints the tokens from begin up to, but not including, end. Printing is not repeatable, as a
    // bare ? takes a new number each time.
    std::string Range(size_t begin, size_t end) {
        std::string out;
        for (size_t i = begin; i < end; ++i) {
            const Token& tok = t_[i];
            if (tok.kind == Kind::Param) {
                // ?NNN names its value; a bare ? takes the one after the largest so far, as the
                // embedded engine numbers them.
                int n = tok.text.size() > 1 ? std::stoi(tok.text.substr(1)) : params_ + 1;
                // For "?, ?5, ?" the numbers are 1, 5 and 6.
                params_ = std::max(params_, n);
                out += "$" + std::to_string(n);
                continue;
            }
            if (tok.kind == Kind::Quoted) {
                out += Lower(tok.text);
                continue;
            }
            if (IsPunct(i, "(") && IsDerivedTable(i, end)) {
                size_t close = Matching(i, end);
                // The counter gives every derived table of the script its own name, nested ones
                // included.
                out += "(" + Range(i + 1, close) + ") AS derived_" + std::to_string(++derived_);
                i = close;
                continue;
            }
            if (tok.kind != Kind::Word) {
                out += tok.text;
                continue;
            }
            std::string w = Lower(tok.text);
            size_t next = NextSignificant(i + 1, end);
            bool call = IsPunct(next, "(");
            // A word next to a dot is part of a name, so t.real stays a column and s.total(x) is
            // not taken for the built-in function.
            bool qualified = IsPunct(i + 1, ".") || (i > 0 && IsPunct(i - 1, "."));
            if (call && !qualified) {
                size_t close = Matching(next, end);
                if (close < end) {
                    std::string rewritten = Function(w, next, close);
                    if (!rewritten.empty()) {
                        out += rewritten;
                        // Resumes after the closing parenthesis, as the arguments were already
                        // printed by Function.
                        i = close;
                        continue;
                    }
                }
            }
            if (w == "temp" && IsPunct(i + 1, ".")) out += "pg_temp";
            else if (w == "like" && !qualified) out += "ILIKE";
            else if (qualified || call) out += tok.text;
            else if (w == "datetime") out += "timestamp(0)";
            else if (w == "boolean") out += "smallint";
            else if (w == "real") out += "double precision";
            else if (w == "blob") out += "bytea";
            else out += tok.text;
        }
        return out;
    }

    // "FROM (SELECT …)" without a name: the server wants one.
    bool IsDerivedTable(size_t open, size_t end) const {
        size_t before = PrevSignificant(open, 0);
        if (before == std::string::npos || !(IsWord(before, "from") || IsWord(before, "join"))) return false;
        // A parenthesis around joined tables, as in FROM (a JOIN b), is no subquery and takes no
        // name.
        if (!IsWord(NextSignificant(open + 1, end), "select")) return false;
        size_t close = Matching(open, end);
        if (close >= end) return false;
        size_t after = NextSignificant(close + 1, end);
        // A closing parenthesis, a comma or the end of the range after the subquery means that it
        // has no name yet.
        if (after >= end || t_[after].kind != Kind::Word) return true;
        static const char* const kFollowers[] = {"where", "order", "group", "union", "limit", "having", "join",
                                                 "inner", "left", "right", "cross", "full", "on", "offset",
                                                 "except", "intersect", "natural"};
        for (const char* w : kFollowers)
            if (IsWord(after, w)) return true;
        // Any other word, AS included, already names the subquery.
        return false;
    }

    std::vector<Token> t_;
    // The largest parameter number printed so far.
    int params_ = 0;
    int derived_ = 0;
};

}  // namespace

ServerStatement ToServerSql(const std::string& sql) { return Rewriter(Tokens(sql)).Run(); }

const char* RelationColumnsSql(Dialect dialect) {
    if (dialect == Dialect::Embedded) return "SELECT name FROM pragma_table_info(?)";
    // to_regclass answers NULL for a missing relation and folds an unquoted name as a statement does.
    return "SELECT CAST(attname AS text) AS name FROM pg_catalog.pg_attribute "
           "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped ORDER BY attnum";
}

std::string WriteLockSql(Dialect dialect, const std::string& anyTable) {
    // Writes nothing, but a write statement takes the write lock before it reads.
    if (dialect == Dialect::Embedded) return "DELETE FROM main." + QuoteIdent(anyTable) + " WHERE 0";
    // One lock of the database (the account) that every write transaction takes; it goes with the transaction.
    return "SELECT pg_advisory_xact_lock(72010001)";
}

}  // namespace suite
