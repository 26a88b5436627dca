#include "db/plan_code_search.h"

#include <vector>

#include "suite/base/text.h"
#include "suite/db/sql_text.h"
#include "suite/db/sql_tokens.h"

namespace db {
namespace {

using suite::SqlToken;
using suite::SqlTokenKind;

// The codes as the engine's full-text table of an external content, kept by triggers on the header
// table. Each code is indexed between a mark of its beginning and one of its end, so that a code's
// end or beginning is found as such (`like '%0999'`: the codes that end so, not every code that
// holds 0999 somewhere). Cases fold as the codes compare (NOCASE) and as the `like` that decides.
constexpr const char* kFileIndex = R"sql(
CREATE VIEW IF NOT EXISTS qv_materialappvouch_code_text AS
SELECT id, char(2) || ccode || char(3) AS ccode FROM qv_MaterialAppVouch;
CREATE VIRTUAL TABLE IF NOT EXISTS qv_materialappvouch_code USING fts5(
    ccode, content = 'qv_materialappvouch_code_text', content_rowid = 'id', tokenize = 'trigram case_sensitive 0');
CREATE TRIGGER IF NOT EXISTS qv_materialappvouch_code_ins AFTER INSERT ON qv_MaterialAppVouch
BEGIN
  INSERT INTO qv_materialappvouch_code (rowid, ccode) VALUES (NEW.id, char(2) || NEW.ccode || char(3));
END;
CREATE TRIGGER IF NOT EXISTS qv_materialappvouch_code_del AFTER DELETE ON qv_MaterialAppVouch
BEGIN
  INSERT INTO qv_materialappvouch_code (qv_materialappvouch_code, rowid, ccode)
  VALUES ('delete', OLD.id, char(2) || OLD.ccode || char(3));
END;
CREATE TRIGGER IF NOT EXISTS qv_materialappvouch_code_upd AFTER UPDATE OF id, ccode ON qv_MaterialAppVouch
BEGIN
  INSERT INTO qv_materialappvouch_code (qv_materialappvouch_code, rowid, ccode)
  VALUES ('delete', OLD.id, char(2) || OLD.ccode || char(3));
  INSERT INTO qv_materialappvouch_code (rowid, ccode) VALUES (NEW.id, char(2) || NEW.ccode || char(3));
END;
INSERT INTO qv_materialappvouch_code (qv_materialappvouch_code) VALUES ('rebuild');
)sql";
constexpr char kCodeBegins = '\x02';
constexpr char kCodeEnds = '\x03';

bool MakeServerIndex(suite::Connection& conn) {
    // A failed statement spoils the server's transaction: the attempt has a savepoint of its own.
    const bool inTransaction = conn.InTransaction();
    if (inTransaction) conn.ExecuteScript("SAVEPOINT plan_code_index");
    try {
        conn.ExecuteScript("CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public");
        // Made before by another account of the database, the extension may live in another schema.
        auto schema = conn.Scalar(
            "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = ?",
            {std::string("pg_trgm")});
        conn.ExecuteScript("CREATE INDEX IF NOT EXISTS ix_qv_materialappvouch_code_part ON qv_MaterialAppVouch USING gin "
                           "((ccode::text) " + suite::QuoteIdent(schema->Text()) + ".gin_trgm_ops)");
        if (inTransaction) conn.ExecuteScript("RELEASE SAVEPOINT plan_code_index");
        return true;
    } catch (const std::exception&) {
        // No extension for it here: the list reads the codes as it did without one.
        if (inTransaction) conn.ExecuteScript("ROLLBACK TO SAVEPOINT plan_code_index; RELEASE SAVEPOINT plan_code_index");
        return false;
    }
}

// ---- the condition ---------------------------------------------------------------------------

using Tokens = std::vector<SqlToken>;

bool IsWord(const SqlToken& t, const char* word) { return t.kind == SqlTokenKind::Word && suite::Lower(t.text) == word; }
bool IsPunct(const SqlToken& t, const char* p) { return t.kind == SqlTokenKind::Punct && t.text == p; }

std::string Joined(const Tokens& t, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) out += t[i].text;
    return out;
}

std::vector<size_t> Significant(const Tokens& t, size_t begin, size_t end) {
    std::vector<size_t> at;
    for (size_t i = begin; i < end; ++i)
        if (t[i].kind != SqlTokenKind::Space) at.push_back(i);
    return at;
}

// The bracket that closes the one at `open`, or `end` when none does.
size_t Closing(const Tokens& t, size_t open, size_t end) {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (IsPunct(t[i], "(")) ++depth;
        if (IsPunct(t[i], ")") && --depth == 0) return i;
    }
    return end;
}

// The runs of plain characters of a `like` pattern (between its unescaped wildcards) that are long
// enough for the index, three characters or more: a run at the pattern's beginning or end counts
// with the mark of the code's beginning or end. The index finds the codes that hold them all.
std::vector<std::string> IndexedRuns(const std::string& pattern, const std::string& escape) {
    std::vector<std::string> runs;
    std::string run(1, kCodeBegins);
    size_t chars = 1;
    auto endRun = [&] {
        if (chars >= 3) runs.push_back(run);
        run.clear();
        chars = 0;
    };
    auto nextChar = [&](size_t& i) {
        size_t len = 1;
        while (i + len < pattern.size() && (static_cast<unsigned char>(pattern[i + len]) & 0xC0) == 0x80) ++len;
        std::string c = pattern.substr(i, len);
        i += len;
        return c;
    };
    for (size_t i = 0; i < pattern.size();) {
        std::string c = nextChar(i);
        if (!escape.empty() && c == escape) {
            if (i >= pattern.size()) return {};  // an escape that escapes nothing: the engine refuses the pattern
            c = nextChar(i);  // stands for itself
        } else if (c == "%" || c == "_") {
            endRun();
            continue;
        }
        run += c;
        ++chars;
    }
    run += kCodeEnds;
    ++chars;
    endRun();
    return runs;
}

// The index's query for the runs: each a phrase, all of them held.
std::string IndexQuery(const std::vector<std::string>& runs) {
    std::string query;
    for (const std::string& run : runs) {
        std::string phrase;
        for (char c : run) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
        query += (query.empty() ? "\"" : " AND \"") + phrase + "\"";
    }
    return query;
}

// One condition that holds alone: `ccode like '…' [escape '…']` read through the index, else as it was.
std::string OneCondition(const Tokens& t, size_t begin, size_t end, bool asText) {
    const std::vector<size_t> at = Significant(t, begin, end);
    const bool shape = (at.size() == 3 || at.size() == 5) && IsWord(t[at[0]], "ccode") && IsWord(t[at[1]], "like") &&
                       t[at[2]].kind == SqlTokenKind::String &&
                       (at.size() == 3 || (IsWord(t[at[3]], "escape") && t[at[4]].kind == SqlTokenKind::String));
    if (!shape) return Joined(t, begin, end);
    const std::string escape = at.size() == 5 ? suite::UnquotedLiteral(t[at[4]].text) : std::string();
    const std::vector<std::string> runs = IndexedRuns(suite::UnquotedLiteral(t[at[2]].text), escape);
    if (runs.empty()) return Joined(t, begin, end);
    if (asText)  // the code as text, as its index is made; its `like` folds cases as the code's own type does
        return Joined(t, begin, at[0]) + "ccode::text" + Joined(t, at[0] + 1, end);
    // The index narrows the plans to those whose code holds every run; the `like` still decides.
    return "(" + Joined(t, begin, end) + " and id in (select rowid from " + kPlanCodeIndex + " where " +
           kPlanCodeIndex + " = " + suite::QuoteSql(IndexQuery(runs)) + "))";
}

// The conditions in [begin, end) that must all hold, each read through the index where it can be.
// Under an `or` or in a statement of its own nothing is changed.
std::string AllConditions(const Tokens& t, size_t begin, size_t end, bool asText) {
    const std::vector<size_t> at = Significant(t, begin, end);
    if (at.empty()) return Joined(t, begin, end);
    if (IsPunct(t[at.front()], "(") && Closing(t, at.front(), end) == at.back())
        return Joined(t, begin, at.front() + 1) + AllConditions(t, at.front() + 1, at.back(), asText) +
               Joined(t, at.back(), end);
    std::vector<size_t> cuts;  // the `and`s outside brackets
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        if (IsPunct(t[i], "(")) ++depth;
        if (IsPunct(t[i], ")")) --depth;
        for (const char* word : {"select", "between", "case"})
            if (IsWord(t[i], word)) return Joined(t, begin, end);
        if (depth == 0 && IsWord(t[i], "or")) return Joined(t, begin, end);
        if (depth == 0 && IsWord(t[i], "and")) cuts.push_back(i);
    }
    if (cuts.empty()) return OneCondition(t, begin, end, asText);
    std::string out;
    size_t from = begin;
    for (size_t cut : cuts) {
        out += AllConditions(t, from, cut, asText) + t[cut].text;
        from = cut + 1;
    }
    return out + AllConditions(t, from, end, asText);
}

}  // namespace

bool CreatePlanCodeIndex(suite::Connection& conn) {
    if (conn.Can().serverObjects) return MakeServerIndex(conn);
    suite::FileEngineStatements own(conn);
    conn.ExecuteScript(kFileIndex);
    return true;
}

std::string PlanCodeSearch(const std::string& where, const suite::DialectCapabilities& can) {
    const Tokens t = suite::SqlTokens(where);
    return AllConditions(t, 0, t.size(), can.foldsCodesPerValue);
}

}  // namespace db
