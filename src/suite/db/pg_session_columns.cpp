// A server session's result columns (pg_session.h), named and typed as the embedded engine names
// and types them: a table's column as the table declares it, any other as the statement spells it.
#include "suite/db/pg_session.h"

#include <libpq-fe.h>

#include <cctype>
#include <string>
#include <vector>

#include "suite/db/pg_row.h"
#include "suite/db/pg_session_parts.h"
#include "suite/db/sql_dialect.h"

namespace suite {

using namespace pg_session_parts;

namespace {

// The declared type and client type of a column of the server's type `oid`, named as the
// embedded engine declares them (the schema uses smallint only for BOOLEAN).
void DescribeType(unsigned int oid, unsigned int citext, FieldInfo& f) {
    switch (oid) {
        case kPgInt2: case kPgBool: f.declType = "BOOLEAN"; f.type = adBoolean; return;
        case kPgInt4: case kPgInt8: f.declType = "INTEGER"; f.type = adInteger; return;
        case kPgNumeric: f.declType = "NUMERIC"; f.type = adNumeric; return;
        case kPgFloat4: case kPgFloat8: f.declType = "REAL"; f.type = adDouble; return;
        case kPgDate: f.declType = "DATE"; f.type = adDate; return;
        case kPgTimestamp: case kPgTimestampTz: f.declType = "DATETIME"; f.type = adDBTimeStamp; return;
        case kPgBytea: f.declType = "BLOB"; f.type = adLongVarBinary; return;
        case kPgText: f.declType = "TEXT"; f.type = adVarWChar; return;
        case kPgBpchar: case kPgVarchar: f.declType = "VARCHAR"; f.type = adVarWChar; return;
        default:
            if (oid == citext) {
                f.declType = "VARCHAR";
                f.type = adVarWChar;
            }
    }
}

bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The spelling the statement gives a name the server folded to lower case; the folded name when
// the statement spells it no other way. Texts between apostrophes are no names.
std::string SpelledInStatement(const std::string& sql, const std::string& folded) {
    size_t i = 0;
    while (i < sql.size()) {
        if (sql[i] == '\'') {
            i = sql.find('\'', i + 1);
            if (i == std::string::npos) break;
            ++i;
            continue;
        }
        if (!IsNameChar(static_cast<unsigned char>(sql[i])) || std::isdigit(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < sql.size() && IsNameChar(static_cast<unsigned char>(sql[end]))) ++end;
        std::string word = sql.substr(i, end - i);
        if (word != folded && FoldedName(word) == folded) return word;
        i = end;
    }
    return folded;
}

}  // namespace

const RelationNames& PgSession::Relation(unsigned int oid) {
    if (auto it = tables_.find(oid); it != tables_.end()) return it->second;
    std::string text = std::to_string(oid);
    const char* values[] = {text.c_str()};
    CountRoundTrip();
    ResultGuard r{PQexecParams(conn_,
                               "SELECT CASE WHEN c.relkind IN ('r', 'p') THEN c.relname END, a.attnum,"
                               " coalesce(d.description, CAST(a.attname AS text))"
                               " FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0"
                               " AND NOT a.attisdropped LEFT JOIN pg_description d ON d.objoid = c.oid"
                               " AND d.classoid = 'pg_class'::regclass AND d.objsubid = a.attnum WHERE c.oid = $1::oid",
                               1, nullptr, values, nullptr, nullptr, 0)};
    RelationNames names;
    const int rows = PQresultStatus(r.r) == PGRES_TUPLES_OK ? PQntuples(r.r) : 0;
    for (int i = 0; i < rows; ++i) {
        names.table = PQgetvalue(r.r, i, 0);
        names.columns[std::atoi(PQgetvalue(r.r, i, 1))] = PQgetvalue(r.r, i, 2);
    }
    return tables_[oid] = std::move(names);
}

std::vector<FieldInfo> PgSession::Fields(PGresult* result, std::vector<unsigned int>& types, const std::string& sql) {
    const int n = PQnfields(result);
    std::vector<FieldInfo> fields(static_cast<size_t>(n));
    types.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        FieldInfo& f = fields[static_cast<size_t>(i)];
        f.name = PQfname(result, i);
        types[static_cast<size_t>(i)] = PQftype(result, i);
        unsigned int table = PQftable(result, i);
        std::string declared;
        if (table != InvalidOid) {
            const RelationNames& names = Relation(table);
            f.baseTable = names.table;
            auto column = names.columns.find(PQftablecol(result, i));
            if (column != names.columns.end() && FoldedName(column->second) == f.name) declared = column->second;
        }
        f.name = declared.empty() ? SpelledInStatement(sql, f.name) : declared;
        DescribeType(types[static_cast<size_t>(i)], citextOid_, f);
        // Computed columns carry no declared type, as on the embedded engine; a value that comes
        // from no relation at all is typed by its first value there too (Row), so that a column
        // with no value in it is no number either.
        if (f.baseTable.empty()) f.declType.clear();
        if (table == InvalidOid) f.type = adEmpty;
        f.attributes = f.baseTable.empty() ? adFldIsNullable : (adFldUpdatable | adFldIsNullable);
    }
    return fields;
}

}  // namespace suite
