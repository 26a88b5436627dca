// A server session's statements (pg_session.h): each prepared once and run with its values bound,
// rows read one by one, several statements in one round trip, scripts.
#include "suite/db/pg_session.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "suite/db/pg_pipeline.h"
#include "suite/db/pg_row.h"
#include "suite/db/pg_session_parts.h"
#include "suite/db/sql_dialect.h"
#include "suite/db/sql_text.h"

namespace suite {

using namespace pg_session_parts;

namespace {

bool IsNumberType(unsigned int oid) {
    return oid == kPgInt2 || oid == kPgInt4 || oid == kPgInt8 || oid == kPgFloat4 || oid == kPgFloat8 || oid == kPgNumeric;
}

// Whether the server reads `text` as a number of the type `oid` (whole types take no fraction).
bool IsNumberText(unsigned int oid, const std::string& text) {
    auto d = Decimal::Parse(text);
    if (!d) return false;
    if (oid != kPgInt2 && oid != kPgInt4 && oid != kPgInt8) return true;
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    std::string digits = text.substr(b, e - b + 1);
    if (digits[0] == '-' || digits[0] == '+') digits.erase(0, 1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

PGresult* PgSession::Run(const std::string& sql, const Params& params) {
    try {
        return RunOnce(sql, params);
    } catch (const DbError& e) {
        if (!MayReadAgain(e, sql) && !ForgetStalePlans(e)) throw;
    }
    return RunOnce(sql, params);
}

PGresult* PgSession::RunOnce(const std::string& sql, const Params& params) {
    EnsureConnected();
    const Prepared& p = Prepare(sql);
    Values v = Bound(p, params, sql);
    const int n = static_cast<int>(v.values.size());
    const Around around = AroundStatement(false);
    if (around.Empty()) {
        CountRoundTrip();
        return Checked(PQexecPrepared(conn_, p.name.c_str(), n, v.values.data(), nullptr, nullptr, 0), sql);
    }
    // The statement with what goes around it, in one round trip.
    PGresult* result = nullptr;
    {
        PgPipeline pipe(conn_);
        bool sent = pipe.Entered() && Send(pipe, around.before) &&
                    PQsendQueryPrepared(conn_, p.name.c_str(), n, v.values.data(), nullptr, nullptr, 0) == 1 &&
                    Send(pipe, around.after) && pipe.Sync();
        CountRoundTrip();
        if (!sent) {
            Settled(around, false);
            Fail(nullptr, sql);
        }
        for (size_t i = 0; i < around.before.size(); ++i) PQclear(pipe.Next());
        result = pipe.Next();
        for (size_t i = 0; i < around.after.size(); ++i) PQclear(pipe.Next());
    }
    ExecStatusType status = PQresultStatus(result);
    Settled(around, status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    ResultGuard failed{result};
    UndoStatement();
    Fail(result, sql);
}

PgSession::Values PgSession::Bound(const Prepared& p, const Params& params, const std::string& sql) const {
    if (p.parameters != static_cast<int>(params.size())) throw DbError(kStatementFailed, "参数个数不符: " + sql);
    Values out;
    out.texts.resize(params.size());
    out.values.assign(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& v = params[i];
        std::string& text = out.texts[i];
        if (std::holds_alternative<Null>(v)) continue;
        if (auto n = std::get_if<long long>(&v)) text = std::to_string(*n);
        else if (auto s = std::get_if<std::string>(&v)) text = *s;
        else text = std::get<Decimal>(v).ToString();
        // The embedded engine keeps a blank typed into a number or date column as a text
        // that equals nothing; here such a column holds no text, so a blank is no value.
        if (!IsTextType(p.types[i], citextOid_) && text.find_first_not_of(' ') == std::string::npos) continue;
        // A read that compares a number with a text that is no number (a key typed wrong) finds
        // nothing on the embedded engine; the server would refuse the text, so it is no value here.
        // A write keeps the server's refusal: such a text is never stored in a number.
        if (p.reads && IsNumberType(p.types[i]) && !IsNumberText(p.types[i], text)) continue;
        out.values[i] = text.c_str();
    }
    return out;
}

// The rows come one by one (the client's single-row mode), so no result holds them all. A
// receiver that gives up stops the statement; what the server still sends is read and dropped.
std::vector<FieldInfo> PgSession::ReadRows(const std::string& sql, const Params& params,
                                           const Connection::FieldsSink& onFields, const Connection::SqlRowSink& onRow,
                                           bool onePlan) {
    bool told = false;
    try {
        return ReadRowsOnce(sql, params, onFields, onRow, onePlan, told);
    } catch (const DbError& e) {
        if (told || (!MayReadAgain(e, sql) && !ForgetStalePlans(e))) throw;
    }
    return ReadRowsOnce(sql, params, onFields, onRow, onePlan, told);
}

std::vector<FieldInfo> PgSession::ReadRowsOnce(const std::string& sql, const Params& params,
                                               const Connection::FieldsSink& onFields,
                                               const Connection::SqlRowSink& onRow, bool onePlan, bool& told) {
    EnsureConnected();
    const Prepared& p = Prepare(sql);
    std::vector<FieldInfo> fields = p.fields;
    Values v = Bound(p, params, sql);
    const int n = static_cast<int>(v.values.size());
    // What goes around the read (its savepoint inside a transaction) travels with it, in one
    // round trip.
    const Around around = AroundStatement(onePlan);
    std::optional<PgPipeline> pipe;
    if (!around.Empty()) pipe.emplace(conn_);
    bool sent = (!pipe || (pipe->Entered() && Send(*pipe, around.before))) &&
                PQsendQueryPrepared(conn_, p.name.c_str(), n, v.values.data(), nullptr, nullptr, 0) == 1 &&
                (!pipe || (Send(*pipe, around.after) && pipe->Sync()));
    CountRoundTrip();
    try {
        if (!sent) Fail(nullptr, sql);
        if (pipe)
            for (size_t i = 0; i < around.before.size(); ++i) PQclear(pipe->Next());
        PQsetSingleRowMode(conn_);
        while (PGresult* raw = PQgetResult(conn_)) {
            ResultGuard r{raw};
            ExecStatusType status = PQresultStatus(raw);
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                Fail(raw, sql);
            if (!told) {
                told = true;
                if (onFields) onFields(fields);
            }
            PgRow row(raw, p.columnTypes);
            for (int r = 0; r < PQntuples(raw); ++r) {
                row.MoveTo(r);
                TypeUntypedColumns(row, fields);
                onRow(row);
            }
        }
        if (pipe) {
            PGresult* refused = nullptr;
            for (size_t i = 0; i < around.after.size(); ++i) {
                PGresult* r = pipe->Next();
                if (!refused && PQresultStatus(r) != PGRES_COMMAND_OK) refused = r;
                else PQclear(r);
            }
            pipe->EndOfSync();
            ResultGuard refusal{refused};
            if (refused) Fail(refused, sql);
        }
        Settled(around, true);
        return fields;
    } catch (...) {
        Settled(around, false);
        Drain();
        pipe.reset();
        UndoStatement();
        throw;
    }
}

// Stops a statement whose rows are still coming and reads what is left, so the connection can
// take the next statement.
void PgSession::Drain() {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
    if (PQisBusy(conn_)) {
        if (PGcancel* cancel = PQgetCancel(conn_)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
    }
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
}

long long PgSession::Execute(const std::string& sql, const Params& params) {
    ResultGuard r{Run(sql, params)};
    const char* changed = PQcmdTuples(r.r);
    return changed && *changed ? std::stoll(changed) : 0;
}

long long PgSession::ExecuteAll(const std::vector<Statement>& statements) { return ExecuteAll(statements, nullptr); }

long long PgSession::ExecuteAll(const std::vector<Statement>& statements, std::vector<Recordset>* rows,
                                bool onePlan) {
    try {
        return ExecuteAllOnce(statements, rows, onePlan);
    } catch (const DbError& e) {
        if (!ForgetStalePlans(e)) throw;
    }
    return ExecuteAllOnce(statements, rows, onePlan);
}

// Outside a transaction what travels between two syncs is a transaction of its own; inside one,
// the statements go between a savepoint and its release.
long long PgSession::ExecuteAllOnce(const std::vector<Statement>& statements, std::vector<Recordset>* rows,
                                    bool onePlan) {
    if (statements.empty()) return 0;
    EnsureConnected();
    std::vector<const Prepared*> prepared;
    std::vector<Values> values;
    for (const Statement& s : statements) {
        prepared.push_back(&Prepare(s.sql));
        values.push_back(Bound(*prepared.back(), s.params, s.sql));
    }
    std::vector<PGresult*> results;
    const Around around = AroundStatement(onePlan);
    {
        PgPipeline pipe(conn_);
        bool sent = pipe.Entered() && Send(pipe, around.before);
        for (size_t i = 0; sent && i < statements.size(); ++i)
            sent = PQsendQueryPrepared(conn_, prepared[i]->name.c_str(), static_cast<int>(values[i].values.size()),
                                       values[i].values.data(), nullptr, nullptr, 0) == 1;
        sent = sent && Send(pipe, around.after) && pipe.Sync();
        CountRoundTrip();
        if (!sent) {
            Settled(around, false);
            Fail(nullptr, statements.front().sql);
        }
        for (size_t i = 0; i < around.before.size(); ++i) PQclear(pipe.Next());
        for (size_t i = 0; i < statements.size(); ++i) results.push_back(pipe.Next());
        for (size_t i = 0; i < around.after.size(); ++i) PQclear(pipe.Next());
    }
    long long changed = 0;
    size_t failed = results.size();
    for (size_t i = 0; i < results.size(); ++i) {
        ExecStatusType status = PQresultStatus(results[i]);
        if (failed == results.size() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failed = i;
        const char* rows = results[i] ? PQcmdTuples(results[i]) : nullptr;
        if (rows && *rows) changed += std::stoll(rows);
    }
    if (rows && failed == results.size()) {
        rows->clear();
        for (size_t i = 0; i < results.size(); ++i) {
            std::vector<FieldInfo> fields = prepared[i]->fields;
            std::vector<std::vector<FieldValue>> read;
            PgRow row(results[i], prepared[i]->columnTypes);
            for (int r = 0; r < PQntuples(results[i]); ++r) {
                row.MoveTo(r);
                TypeUntypedColumns(row, fields);
                read.emplace_back();
                ReadValues(row, read.back());
            }
            rows->emplace_back(std::move(fields), std::move(read));
        }
    }
    for (size_t i = 0; i < results.size(); ++i)
        if (i != failed) PQclear(results[i]);
    Settled(around, failed == results.size());
    if (failed == results.size()) return changed;
    ResultGuard guard{results[failed]};
    UndoStatement();
    Fail(results[failed], statements[failed].sql);
}

void PgSession::Script(const std::string& sql) {
    EnsureConnected();
    ServerStatement statement = ToServerSql(sql);
    PQclear(Checked(Exec(statement.text.c_str()), sql));
}

}  // namespace suite
