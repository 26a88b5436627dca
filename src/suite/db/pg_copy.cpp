// The server's bulk load: rows sent as COPY text in parts of about a megabyte.
#include <libpq-fe.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "suite/db/pg_row.h"
#include "suite/db/pg_session.h"
#include "suite/db/sql_text.h"

namespace suite {
namespace {

// Compared only at the end of a row, so a part can pass this size by what its last row added.
constexpr size_t kSendAt = 1 << 20;
constexpr int kStatementFailed = -2147217900;  // the client's "statement failed" number

// Frees the result on every way out of its scope, a throw included; a null result is fine, since
// PQclear ignores it.
struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

// The rows as COPY's text format writes them: tab between values, \N for no value, a backslash,
// tab, line feed or carriage return inside a value escaped.
class CopyText : public CopyRowWriter {
public:
    CopyText(pg_conn* conn, std::vector<bool> blankIsNull) : conn_(conn), blankIsNull_(std::move(blankIsNull)) {
        // The extra 4,096 bytes let the row that crosses kSendAt usually fit without the buffer
        // growing.
        text_.reserve(kSendAt + 4096);
    }

    void Value(std::string_view value) override {
        const size_t column = Next();
        // An empty or all-space value counts as no value in a column that isn't text; a text
        // column keeps its blanks as given.
        if (blankIsNull_[column] && value.find_first_not_of(' ') == std::string_view::npos) {
            text_ += "\\N";
            return;
        }
        // Runs without special characters are copied whole: for a, tab, b the loop appends a and
        // the escape at i = 1 and sets from to 2, and the append after the loop adds b.
        size_t from = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            const char c = value[i];
            const char* escaped = c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : nullptr;
            if (!escaped) continue;
            text_.append(value.substr(from, i - from));
            text_ += escaped;
            from = i + 1;
        }
        text_.append(value.substr(from));
    }
    void Null() override {
        Next();
        text_ += "\\N";
    }
    void EndRow() override {
        if (column_ != blankIsNull_.size()) throw Error(kStatementFailed, "批量装入的行缺少列");
        text_ += '\n';
        column_ = 0;
        if (text_.size() >= kSendAt) Send();
    }
    void Send() {
        if (!text_.empty() && PQputCopyData(conn_, text_.data(), static_cast<int>(text_.size())) != 1)
            throw Error(kStatementFailed, "批量装入发送失败");
        text_.clear();
    }
    bool RowOpen() const { return column_ != 0; }

private:
    // Claims the next column and writes the tab before it, so a row of three values gets two tabs;
    // a value too many throws before any of it reaches the buffer.
    size_t Next() {
        if (column_ == blankIsNull_.size()) throw Error(kStatementFailed, "批量装入的行多出列");
        if (column_ > 0) text_ += '\t';
        return column_++;
    }

    pg_conn* conn_;
    std::vector<bool> blankIsNull_;
    std::string text_;
    size_t column_ = 0;
};

}  // namespace

long long PgSession::CopyIn(const std::string& table, const std::vector<std::string>& columns,
                            const Connection::CopyFill& fill) {
    EnsureConnected();
    std::string names;
    for (const std::string& column : columns) names += (names.empty() ? "" : ", ") + QuoteIdent(FoldedName(column));
    // The columns' types, for the blanks that are no value.
    const Prepared& described = Prepare("SELECT " + names + " FROM " + table);
    std::vector<bool> blankIsNull;
    // Kept in the order of `columns`, since CopyText looks up a value's flag by its position in
    // the row.
    for (unsigned int type : described.columnTypes) blankIsNull.push_back(!IsTextType(type, citextOid_));
    const std::string sql = "COPY " + table + " (" + names + ") FROM STDIN";
    // Comes after Prepare, which sets and releases a savepoint of this same name when a
    // transaction is open.
    if (inTransaction_) PQclear(Checked(Exec("SAVEPOINT plenmor_statement"), sql));
    CountRoundTrip();
    PGresult* started = PQexec(conn_, sql.c_str());
    if (PQresultStatus(started) != PGRES_COPY_IN) {
        ResultGuard guard{started};
        UndoStatement();
        Fail(started, sql);
    }
    PQclear(started);
    CopyText text(conn_, std::move(blankIsNull));
    try {
        fill(text);
        // A row begun but not ended would otherwise go out in the last part without its line feed.
        if (text.RowOpen()) throw Error(kStatementFailed, "批量装入的行缺少列");
        text.Send();
    } catch (const std::exception& e) {
        // The server drops what came of the load; the connection is ready again after its answer.
        PQputCopyEnd(conn_, e.what());
        while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
        UndoStatement();
        throw;
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) Fail(nullptr, sql);
    // The first result tells how the load ended; the rest are read until null, as libpq takes no
    // new command before that.
    PGresult* done = PQgetResult(conn_);
    ResultGuard doneGuard{done};
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
    if (PQresultStatus(done) != PGRES_COMMAND_OK) {
        UndoStatement();
        Fail(done, sql);
    }
    const long long rows = std::atoll(PQcmdTuples(done));
    if (inTransaction_) PQclear(Checked(Exec("RELEASE SAVEPOINT plenmor_statement"), sql));
    return rows;
}

}  // namespace suite
