#include "db/server_rows_aside.h"

namespace db {
namespace {

// An element of an array literal: quoted, its quotes and backslashes escaped.
void AppendElement(std::string& array, std::string_view value) {
    array += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') array += '\\';
        array += c;
    }
    array += '"';
}

// `select` with every column as text: the server's own text of a number, with its scale.
std::string TextSelect(const std::string& select, const std::vector<ServerRowsAside::Column>& columns) {
    std::string out = "select ";
    for (size_t i = 0; i < columns.size(); ++i)
        out += (i ? ", cast(q." : "cast(q.") + columns[i].name + " as text) " + columns[i].name;
    return out + " from (" + select + ") q";
}

// Each column of the rows `select` gives as an array of the server's texts of its values (the
// text array literal), `columns` columns.
std::vector<std::string> ReadColumnArrays(suite::Connection& conn, const std::string& select, size_t columns) {
    std::vector<std::string> arrays(columns, "{");
    // The sums group every item: at the server's default working memory their sorts and hashes
    // spill to disk. Several are read side by side beside the summary's own statements, so each
    // runs in one process: parallel workers only took turns with them for the same cores. Read
    // again on the caller's connection, they run in the summary's transaction, which sets its own.
    const bool own = !conn.InTransaction();
    if (own) {
        conn.BeginTrans(suite::TransactionLocks::Keys);
        conn.ExecuteScript("SET LOCAL work_mem = '64MB'; SET LOCAL max_parallel_workers_per_gather = 0");
    }
    conn.ReadRows(select, {}, nullptr, [&](const suite::SqlRow& row) {
        for (size_t i = 0; i < columns; ++i) {
            std::string& array = arrays[i];
            if (array.size() > 1) array += ',';
            if (row.Kind(static_cast<int>(i)) == suite::FieldValue::Kind::Null)
                array += "NULL";
            else
                AppendElement(array, row.Text(static_cast<int>(i)));
        }
    });
    if (own) conn.CommitTrans();
    for (std::string& array : arrays) array += '}';
    return arrays;
}

}  // namespace

ServerRowsAside::ServerRowsAside(suite::Connection& conn, const std::string& select, std::vector<Column> columns)
    : conn_(conn),
      columns_(std::move(columns)),
      read_(conn.ConnectionString(), [text = TextSelect(select, columns_), count = columns_.size()](
                                         suite::Connection& reader) { return ReadColumnArrays(reader, text, count); }) {}

std::string ServerRowsAside::Source() const {
    std::string values, names, typed;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string at = "v" + std::to_string(i);
        values += (i ? ", " : "") + std::string("cast(? as text[])");
        names += (i ? ", " : "") + at;
        typed += (i ? ", cast(s." : "cast(s.") + at + " as " + columns_[i].type + ") " + columns_[i].name;
    }
    return "(select " + typed + " from unnest(" + values + ") s(" + names + "))";
}

const suite::Params& ServerRowsAside::Values() {
    if (!values_) {
        values_.emplace();
        for (std::string& array : read_.Take(conn_)) values_->emplace_back(std::move(array));
    }
    return *values_;
}

}  // namespace db
