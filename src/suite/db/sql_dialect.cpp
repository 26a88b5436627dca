#include "suite/db/sql_dialect.h"

#include "suite/base/text.h"
#include "suite/db/sql_dialect_dates.h"
#include "suite/db/sql_text.h"
#include "suite/db/sql_tokens.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace suite {
namespace {

using Kind = SqlTokenKind;
using Token = SqlToken;

class Rewriter {
public:
    explicit Rewriter(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    ServerStatement Run() {
        std::string out;
        size_t begin = 0;
        for (size_t i = 0; i <= t_.size(); ++i) {
            if (i < t_.size() && !(t_[i].kind == Kind::Punct && t_[i].text == ";")) continue;
            out += Statement(begin, i);
            if (i < t_.size()) out += ";";
            begin = i + 1;
        }
        return {out, params_};
    }

private:
    size_t NextSignificant(size_t i, size_t end) const {
        while (i < end && t_[i].kind == Kind::Space) ++i;
        return i;
    }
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
        for (size_t i = begin; i < end && words.size() < 5; ++i)
            if (t_[i].kind == Kind::Word) words.push_back(i);
        auto word = [&](size_t n, const char* w) { return n < words.size() && IsWord(words[n], w); };
        for (const char* own : {"pragma", "attach", "detach", "vacuum", "reindex", "replace"})
            if (word(0, own)) RefuseConstruct(Lower(t_[words[0]].text) + " 语句");
        bool table = word(0, "create") &&
                     (word(1, "table") || ((word(1, "temp") || word(1, "temporary")) && word(2, "table")));
        index_ = word(0, "create") && (word(1, "index") || (word(1, "unique") && word(2, "index")));
        // A code column added later compares as one the table was made with.
        const bool added = word(0, "alter") && word(1, "table");
        MarkNocase(begin, end, table || added);
        if (index_) QualifiedIndex(begin, end);
        if (word(0, "insert") && word(1, "or")) {
            if (!word(2, "ignore")) RefuseConstruct("insert or " + (words.size() > 2 ? Lower(t_[words[2]].text) : ""));
            // The server's "on conflict" stands before "returning"; the rows either gives are not the same.
            for (size_t i = begin; i < end; ++i)
                if (IsWord(i, "returning")) RefuseConstruct("insert or ignore … returning");
            t_[words[1]].text.clear();
            t_[words[2]].text.clear();
            return Range(begin, end) + " ON CONFLICT DO NOTHING";
        }
        if (added) AddedColumnType(begin, end);
        if (table) {
            const std::string declared = DeclaredNames(begin, end);  // before Range spends the tokens
            ColumnTypes(begin, end);
            return Range(begin, end) + declared;
        }
        return Range(begin, end);
    }

    // The parentheses of "CREATE TABLE name (…)": {open, close}, or {end, end} for a table made
    // "AS SELECT …".
    std::pair<size_t, size_t> ColumnList(size_t begin, size_t end) const {
        size_t open = begin;
        while (open < end && !IsPunct(open, "(")) ++open;
        size_t name = PrevSignificant(open, begin);
        if (open >= end || name == std::string::npos || t_[name].kind != Kind::Word) return {end, end};
        size_t first = name >= 2 && IsPunct(name - 1, ".") && t_[name - 2].kind == Kind::Word ? name - 2 : name;
        size_t before = PrevSignificant(first, begin);
        if (!IsWord(before, "table") && !IsWord(before, "exists")) return {end, end};
        return {open, Matching(open, end)};
    }

    // Each column's declared type as the server names it. Types are rewritten here and in CAST
    // only: elsewhere the same words are names (an alias `datetime`, a column `real`).
    void ColumnTypes(size_t begin, size_t end) {
        auto [open, close] = ColumnList(begin, end);
        if (open >= end) return;
        for (const auto& [from, to] : Arguments(open, close)) DeclaredType(NextSignificant(from, to), to);
    }

    // "ALTER TABLE t ADD [COLUMN] c type".
    void AddedColumnType(size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (!IsWord(i, "add")) continue;
            size_t column = NextSignificant(i + 1, end);
            if (IsWord(column, "column")) column = NextSignificant(column + 1, end);
            DeclaredType(column, end);
            return;
        }
    }

    // The type after the column declared at `column`, if any, as the server names it.
    void DeclaredType(size_t column, size_t end) {
        static const char* const kNotTypes[] = {"primary", "unique", "constraint", "foreign", "check", "not",
                                                "null",    "default", "references", "collate"};
        size_t type = NextSignificant(column + 1, end);
        if (column >= end || type >= end || t_[type].kind != Kind::Word) return;
        for (const char* w : kNotTypes)
            if (IsWord(column, w) || IsWord(type, w)) return;
        type_.insert(type);
        t_[type].text = ServerType(t_[type].text);
    }

    static std::string ServerType(const std::string& type) {
        const std::string w = Lower(type);
        if (w == "datetime") return "timestamp(0)";
        if (w == "boolean") return "smallint";
        if (w == "real") return "double precision";
        if (w == "blob") return "bytea";
        return type;
    }

    // The columns of "CREATE TABLE name (…)" whose declared names are not all lower case, each as a
    // comment on the column: the server folds the names, and a session gives them back from there
    // as the embedded engine does (pg_session.h).
    std::string DeclaredNames(size_t begin, size_t end) {
        auto [open, close] = ColumnList(begin, end);
        if (open >= end) return {};
        size_t name = PrevSignificant(open, begin);
        std::string table = Lower(t_[name].text);
        if (name >= 2 && IsPunct(name - 1, ".") && t_[name - 2].kind == Kind::Word)
            table = Lower(t_[name - 2].text) + "." + table;
        static const char* const kConstraints[] = {"primary", "unique", "constraint", "foreign", "check"};
        std::string out;
        for (const auto& [from, to] : Arguments(open, close)) {
            size_t column = NextSignificant(from, to);
            if (column >= to || (t_[column].kind != Kind::Word && t_[column].kind != Kind::Quoted)) continue;
            std::string spelled = t_[column].text;
            if (t_[column].kind == Kind::Quoted) spelled = spelled.substr(1, spelled.size() - 2);
            bool constraint = false;
            for (const char* w : kConstraints) constraint = constraint || Lower(spelled) == w;
            if (constraint || Lower(spelled) == spelled) continue;
            out += ";COMMENT ON COLUMN " + table + "." + QuoteIdent(Lower(spelled)) + " IS " + QuoteSql(spelled);
        }
        return out;
    }

    // "CREATE INDEX s.name ON t" (the embedded engine's form) is "CREATE INDEX name ON s.t" there.
    void QualifiedIndex(size_t begin, size_t end) {
        for (size_t i = begin; i + 2 < end; ++i) {
            if (t_[i].kind != Kind::Word || !IsPunct(i + 1, ".") || t_[i + 2].kind != Kind::Word) continue;
            size_t on = NextSignificant(i + 3, end);
            if (!IsWord(on, "on")) return;
            size_t table = NextSignificant(on + 1, end);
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
            for (size_t k = i; k <= n; ++k) t_[k].text.clear();
            if (!table) continue;
            size_t p = PrevSignificant(i, begin);
            if (p == std::string::npos) continue;
            size_t typeEnd = p;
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
            if (type != "varchar" && type != "text" && type != "char" && type != "nvarchar") continue;
            for (size_t k = p; k <= typeEnd; ++k) t_[k].text.clear();
            t_[p].text = "citext";
        }
    }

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
        if (NextSignificant(from, close) < close || !args.empty()) args.emplace_back(from, close);
        return args;
    }

    std::string Join(const std::vector<std::pair<size_t, size_t>>& args, size_t first) {
        std::string out;
        for (size_t a = first; a < args.size(); ++a) out += (a > first ? "," : "") + Range(args[a].first, args[a].second);
        return out;
    }

    // A call of the embedded engine's function `name` (the word at `at`, its parentheses `open`,
    // `close`) as the server computes it; refused when it has no such form.
    std::string Function(const std::string& name, size_t at, size_t open, size_t close) {
        auto args = Arguments(open, close);
        auto arity = [&](size_t least, size_t most) {
            if (args.size() < least || args.size() > most) RefuseConstruct(name + " 的参数个数");
        };
        if (IsEngineOwn(name)) RefuseConstruct("函数 " + name);
        if (name == "total") return arity(1, 1), "coalesce(sum(" + Join(args, 0) + "), 0)";
        if (name == "ifnull") return arity(2, 2), "coalesce(" + Join(args, 0) + ")";
        if (name == "instr") return arity(2, 2), "strpos(" + Join(args, 0) + ")";
        if (name == "max" || name == "min") return Extreme(name, args);
        if (name == "cast") return Cast(open, close);
        if (name == "iif") {
            arity(2, 3);
            return "(CASE WHEN " + Range(args[0].first, args[0].second) + " THEN " +
                   Range(args[1].first, args[1].second) +
                   (args.size() > 2 ? " ELSE " + Range(args[2].first, args[2].second) : std::string()) + " END)";
        }
        if (name == "julianday") {
            if (!InDifference(at, close)) RefuseConstruct("julianday 不在两个日期之差中");
            juliandayCloses_.insert(close);
            return "(extract(epoch from " + Moment(args, 0) + ") / 86400.0)";
        }
        if (name == "datetime") return arity(1, 99), "CAST(date_trunc('second', " + Moment(args, 0) + ") AS timestamp(0))";
        if (name == "date") {
            arity(1, 99);
            if (args.size() == 1 && !IsNow(args[0])) return t_[at].text + "(" + Range(open + 1, close) + ")";
            return "CAST(" + Moment(args, 0) + " AS date)";
        }
        if (name == "strftime") {
            arity(2, 99);
            size_t f = NextSignificant(args[0].first, args[0].second);
            if (f >= args[0].second || t_[f].kind != Kind::String || NextSignificant(f + 1, args[0].second) != args[0].second)
                RefuseConstruct("strftime 的格式不是文字");
            return ServerStrftime(UnquotedLiteral(t_[f].text), Moment(args, 1));
        }
        if (name == "substr") {
            arity(2, 3);
            return "substr(CAST(" + Range(args[0].first, args[0].second) + " AS text)," + Join(args, 1) + ")";
        }
        if (name == "printf") return arity(1, 99), Printf(args);
        if (name == "group_concat") {
            arity(1, 2);
            std::string distinct;
            size_t first = NextSignificant(args[0].first, args[0].second);
            if (IsWord(first, "distinct")) {
                distinct = "DISTINCT ";
                args[0].first = first + 1;
            }
            std::string value = Range(args[0].first, args[0].second);
            std::string separator = args.size() > 1 ? Join(args, 1) : "','";
            return "string_agg(" + distinct + "CAST(" + value + " AS text), " + separator + ")";
        }
        return t_[at].text + "(" + Range(open + 1, close) + ")";
    }

    // The embedded engine's functions the server has no exact form for. The others are the
    // translated ones above and those the server has under the same name, giving the same value
    // (count, sum, coalesce, lower, trim, replace, round, row_number, …); a name the embedded engine
    // does not know is the server's own (a statement written for the server uses it, and the
    // embedded engine would refuse it).
    static bool IsEngineOwn(const std::string& name) {
        static const std::set<std::string> kNames = {
            "changes", "char", "concat", "concat_ws", "format", "glob", "hex", "last_insert_rowid", "like",
            "likelihood", "likely", "load_extension", "octet_length", "quote", "random", "randomblob", "sign",
            "soundex", "substring", "total_changes", "typeof", "unhex", "unicode", "unlikely", "zeroblob", "time",
            "unixepoch", "timediff", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling",
            "cos", "cosh", "degrees", "exp", "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power",
            "radians", "sin", "sinh", "sqrt", "tan", "tanh", "trunc", "match", "regexp", "subtype", "generate_series"};
        return kNames.count(name) > 0 || name.rfind("json", 0) == 0 || name.rfind("pragma_", 0) == 0 ||
               name.rfind("sqlite_", 0) == 0;
    }

    // max(x) and min(x) are the aggregates; with several values, the embedded engine's answer is
    // NULL when any of them is, where the server's greatest and least pass over NULLs.
    std::string Extreme(const std::string& name, const std::vector<std::pair<size_t, size_t>>& args) {
        if (args.size() == 1) return name + "(" + Join(args, 0) + ")";
        std::string any, values;
        for (size_t a = 0; a < args.size(); ++a) {
            const std::string value = Range(args[a].first, args[a].second);
            any += (a ? " OR (" : "(") + value + ") IS NULL";
            values += (a ? "," : "") + value;
        }
        return "(CASE WHEN " + any + " THEN NULL ELSE " + (name == "max" ? "greatest(" : "least(") + values + ") END)";
    }

    // CAST(x AS type), the type as the server names it. The embedded engine turns a real into an
    // integer by cutting the fraction off, the server by rounding: the day of a julianday and a
    // difference of julianday values are cut off there too.
    std::string Cast(size_t open, size_t close) {
        size_t as = close;
        int depth = 0;
        for (size_t i = open + 1; i < close; ++i) {
            if (IsPunct(i, "(")) ++depth;
            if (IsPunct(i, ")")) --depth;
            if (depth == 0 && IsWord(i, "as")) as = i;
        }
        if (as >= close) RefuseConstruct("CAST 没有类型");
        size_t type = NextSignificant(as + 1, close);
        std::string typeText = type < close ? ServerType(t_[type].text) : std::string();
        for (size_t i = type + 1; i < close; ++i) typeText += t_[i].text;
        const bool integer = type < close && (IsWord(type, "integer") || IsWord(type, "int") || IsWord(type, "bigint"));
        size_t first = NextSignificant(open + 1, as);
        if (integer && IsWord(first, "julianday")) {
            size_t call = NextSignificant(first + 1, as);
            size_t callEnd = IsPunct(call, "(") ? Matching(call, as) : as;
            if (callEnd < as && PrevSignificant(as, open) == callEnd) {
                auto args = Arguments(call, callEnd);
                if (args.empty()) RefuseConstruct("julianday 的参数个数");
                return "CAST(floor(extract(epoch from " + Moment(args, 0) + ") / 86400.0 + 2440587.5) AS " + typeText + ")";
            }
        }
        bool julian = false;
        for (size_t i = open + 1; i < as; ++i) julian = julian || IsWord(i, "julianday");
        const std::string value = Range(open + 1, as);
        if (integer && julian) return "CAST(trunc(" + value + ") AS " + typeText + ")";
        return "CAST(" + value + " AS " + typeText + ")";
    }

    // julianday(a) - julianday(b): the days between two moments, the same on the server counted
    // from another day. julianday(x) alone would be another number there.
    bool InDifference(size_t at, size_t close) const {
        size_t minus = NextSignificant(close + 1, t_.size());
        if (IsPunct(minus, "-") && IsWord(NextSignificant(minus + 1, t_.size()), "julianday")) return true;
        size_t before = PrevSignificant(at, 0);
        if (before == std::string::npos || !IsPunct(before, "-")) return false;
        size_t previousClose = PrevSignificant(before, 0);
        return previousClose != std::string::npos && juliandayCloses_.count(previousClose) > 0;
    }

    bool IsNow(const std::pair<size_t, size_t>& arg) const {
        size_t first = NextSignificant(arg.first, arg.second);
        return first < arg.second && t_[first].kind == Kind::String && Lower(t_[first].text) == "'now'" &&
               NextSignificant(first + 1, arg.second) == arg.second;
    }

    // The moment args[value] names, moved by the modifiers after it, as a server timestamp.
    std::string Moment(const std::vector<std::pair<size_t, size_t>>& args, size_t value) {
        if (value >= args.size()) RefuseConstruct("缺少日期");
        std::vector<DateModifier> modifiers;
        for (size_t a = value + 1; a < args.size(); ++a) {
            size_t first = NextSignificant(args[a].first, args[a].second);
            const bool literal = first < args[a].second && t_[first].kind == Kind::String &&
                                 NextSignificant(first + 1, args[a].second) == args[a].second;
            modifiers.push_back({literal, literal ? UnquotedLiteral(t_[first].text) : Range(args[a].first, args[a].second)});
        }
        const bool now = IsNow(args[value]);
        return ServerMoment(now ? std::string() : Range(args[value].first, args[value].second), now, modifiers);
    }

    // printf of a literal format of %s, %d, %Nd, %0Nd and %%: the pieces joined, numbers padded.
    std::string Printf(const std::vector<std::pair<size_t, size_t>>& args) {
        size_t f = NextSignificant(args[0].first, args[0].second);
        if (f >= args[0].second || t_[f].kind != Kind::String || NextSignificant(f + 1, args[0].second) != args[0].second)
            RefuseConstruct("printf 的格式不是文字");
        size_t next = 1;
        const std::string out = ConcatenatedFormat(UnquotedLiteral(t_[f].text), [&](const std::string& conversion) {
            const char letter = conversion.empty() ? '\0' : conversion.back();
            if ((letter != 'd' && letter != 's') || next >= args.size()) RefuseConstruct("printf 的格式 %" + conversion);
            std::string value = "CAST(" + Range(args[next].first, args[next].second) + " AS text)";
            ++next;
            const std::string width = conversion.substr(0, conversion.size() - 1);
            if (width.empty() || width == "0") return value;
            const std::string w = std::to_string(std::stoul(width));
            return "lpad(" + value + ", greatest(" + w + ", length(" + value + ")), '" + (width[0] == '0' ? "0" : " ") + "')";
        });
        if (next != args.size()) RefuseConstruct("printf 的参数个数");
        return out;
    }

    std::string Range(size_t begin, size_t end) {
        std::string out;
        for (size_t i = begin; i < end; ++i) {
            const Token& tok = t_[i];
            if (tok.kind == Kind::Param) {
                // ?NNN names its value; a bare ? takes the one after the largest so far, as the
                // embedded engine numbers them.
                int n = tok.text.size() > 1 ? std::stoi(tok.text.substr(1)) : params_ + 1;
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
            bool qualified = IsPunct(i + 1, ".") || (i > 0 && IsPunct(i - 1, "."));
            if (IsPunct(next, "(") && !qualified && IsCall(w, i)) {
                size_t close = Matching(next, end);
                if (close >= end) RefuseConstruct(w + " 的括号不配对");
                out += Function(w, i, next, close);
                i = close;
                continue;
            }
            if (!qualified && (w == "glob" || w == "regexp" || w == "match")) RefuseConstruct(w);
            if (w == "temp" && IsPunct(i + 1, ".")) out += "pg_temp";
            else if (w == "like" && !qualified) out += "ILIKE";
            else out += tok.text;
        }
        return out;
    }

    // Whether `word` (at `at`), followed by a parenthesis, calls a function: not when it is a word
    // of the language, a declared type, or the name of a table or view given its columns.
    bool IsCall(const std::string& word, size_t at) const {
        static const std::set<std::string> kKeywords = {
            "select", "from",   "where",   "and",      "or",       "not",     "in",       "exists",    "values",
            "as",     "on",     "using",   "over",     "filter",   "join",    "union",    "all",       "any",
            "some",   "except", "intersect", "distinct", "case",   "when",    "then",     "else",      "is",
            "like",   "between", "by",     "having",   "limit",    "offset",  "key",      "unique",    "check",
            "default", "conflict", "materialized", "returning", "set", "escape", "into",  "with",      "table",
            "recursive", "partition", "window", "do", "primary", "foreign", "references", "constraint", "null"};
        if (kKeywords.count(word) || type_.count(at)) return false;
        size_t before = PrevSignificant(at, 0);
        if (before == std::string::npos) return true;
        for (const char* w : {"into", "table", "exists", "references", "view"})
            if (IsWord(before, w)) return false;
        return !(index_ && IsWord(before, "on"));
    }

    // "FROM (SELECT …)" without a name: the server wants one.
    bool IsDerivedTable(size_t open, size_t end) const {
        size_t before = PrevSignificant(open, 0);
        if (before == std::string::npos || !(IsWord(before, "from") || IsWord(before, "join"))) return false;
        if (!IsWord(NextSignificant(open + 1, end), "select")) return false;
        size_t close = Matching(open, end);
        if (close >= end) return false;
        size_t after = NextSignificant(close + 1, end);
        if (after >= end || t_[after].kind != Kind::Word) return true;
        static const char* const kFollowers[] = {"where", "order", "group", "union", "limit", "having", "join",
                                                 "inner", "left", "right", "cross", "full", "on", "offset",
                                                 "except", "intersect", "natural"};
        for (const char* w : kFollowers)
            if (IsWord(after, w)) return true;
        return false;
    }

    std::vector<Token> t_;
    int params_ = 0;
    int derived_ = 0;
    bool index_ = false;                // the statement makes an index: "ON t (…)" names its table
    std::set<size_t> type_;             // the tokens that are declared types
    std::set<size_t> juliandayCloses_;  // the closing parentheses of julianday calls rewritten
};

}  // namespace

ServerStatement ToServerSql(const std::string& sql) { return Rewriter(SqlTokens(sql)).Run(); }

const DialectCapabilities& CapabilitiesOf(Dialect dialect) {
    static const DialectCapabilities embedded{true, false, true, false, false};
    static const DialectCapabilities server{false, true, false, true, true};
    return dialect == Dialect::Embedded ? embedded : server;
}

const char* RelationColumnsSql(Dialect dialect) {
    if (dialect == Dialect::Embedded) return "SELECT name FROM pragma_table_info(?)";
    // to_regclass answers NULL for a missing relation and folds an unquoted name as a statement does.
    return "SELECT CAST(attname AS text) AS name FROM pg_catalog.pg_attribute "
           "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped ORDER BY attnum";
}

std::string WriteLockSql(Dialect dialect, const std::string& anyTable, bool shared) {
    // Writes nothing, but a write statement takes the write lock before it reads.
    if (dialect == Dialect::Embedded) return "DELETE FROM main." + QuoteIdent(anyTable) + " WHERE 0";
    // One lock of the database (the account); it goes with the transaction. Shared by the
    // transactions that lock what they change themselves, whole for the others.
    return shared ? "SELECT pg_advisory_xact_lock_shared(72010001)" : "SELECT pg_advisory_xact_lock(72010001)";
}

// FNV-1a: the same number for a key in every process and on every machine.
long long KeyLockNumber(const std::string& key) {
    unsigned long long hash = 14695981039346656037ULL;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Clear of the account's own lock number, which is small.
    if (hash < 100000000ULL) hash += 100000000ULL;
    return static_cast<long long>(hash);
}

const char* KeyLockSql() { return "SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))"; }

}  // namespace suite
