#include "db/server_rows_aside.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "db/decimal_texts.h"
#include "db/key_ranges.h"

namespace db {
namespace {

using ColumnValues = ServerRowsAside::ColumnValues;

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

// The sums group every item: at the server's default working memory their sorts and hashes spill
// to disk. Several are read side by side beside the summary's own statements, so each runs in one
// process: parallel workers only took turns with them for the same cores. Read again on the
// caller's connection, they run in the summary's transaction, which sets its own.
constexpr const char* kReadSettings = "SET LOCAL work_mem = '64MB'; SET LOCAL max_parallel_workers_per_gather = 0";

// The rows of `select` bound with `params`, `columns` columns, in `conn`'s transaction.
ColumnValues ReadRowsOf(suite::Connection& conn, const std::string& select, const suite::Params& params,
                        size_t columns) {
    ColumnValues values(columns);
    conn.ReadRows(select, params, nullptr, [&](const suite::SqlRow& row) {
        for (size_t i = 0; i < columns; ++i) {
            if (row.Kind(static_cast<int>(i)) == suite::FieldValue::Kind::Null)
                values[i].emplace_back();
            else
                values[i].emplace_back(std::string(row.Text(static_cast<int>(i))));
        }
    });
    return values;
}

// The same in a transaction of its own where `conn` has none.
ColumnValues ReadColumns(suite::Connection& conn, const std::string& select, const suite::Params& params,
                         size_t columns) {
    const bool own = !conn.InTransaction();
    if (own) {
        conn.BeginTrans(suite::TransactionLocks::Keys);
        conn.ExecuteScript(kReadSettings);
    }
    ColumnValues values = ReadRowsOf(conn, select, params, columns);
    if (own) conn.CommitTrans();
    return values;
}

// The one instant of the account that the ranges' sessions read, so that a row another station
// changes meanwhile (its new version written elsewhere in the table) is counted once, in one
// range or the other: the first range's session names its instant, the others take it, and the
// first keeps its transaction until they have. A wait here only runs out where a session aside
// never came (the server took none): the ranges are then read in one pass after all.
class SharedInstant {
public:
    explicit SharedInstant(size_t takers) : takers_(takers) {}

    void Name(std::string name) {
        std::lock_guard<std::mutex> hold(lock_);
        name_ = std::move(name);
        named_ = true;
        changed_.notify_all();
    }
    void Fail() {
        std::lock_guard<std::mutex> hold(lock_);
        failed_ = true;
        changed_.notify_all();
    }
    std::string Take() {
        std::unique_lock<std::mutex> hold(lock_);
        if (!changed_.wait_for(hold, kWait, [&] { return named_ || failed_; }) || failed_)
            throw suite::DbError(3034, "分段读取没有得到共用的时刻。");
        return name_;
    }
    // A range has taken the name, or given up on it.
    void Taken() {
        std::lock_guard<std::mutex> hold(lock_);
        --takers_;
        changed_.notify_all();
    }
    void WaitForTakers() {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, kWait, [&] { return takers_ == 0; });
    }

private:
    static constexpr std::chrono::seconds kWait{5};
    std::mutex lock_;
    std::condition_variable changed_;
    std::string name_;
    bool named_ = false, failed_ = false;
    size_t takers_;
};

using RowsRead = ServerRowsAside::RowsRead;

// The first range: at an instant of its own, named for the others.
RowsRead ReadFirstRange(suite::Connection& reader, const std::string& select, const suite::Params& range,
                        size_t columns, SharedInstant& instant) {
    try {
        reader.BeginReadAtOneInstant();
        reader.ExecuteScript(kReadSettings);
        instant.Name(reader.InstantName());
    } catch (...) {
        instant.Fail();
        throw;
    }
    RowsRead read{ReadRowsOf(reader, select, range, columns), true};
    instant.WaitForTakers();
    reader.CommitTrans();
    return read;
}

// A later range: at the first range's instant.
RowsRead ReadLaterRange(suite::Connection& reader, const std::string& select, const suite::Params& range,
                        size_t columns, SharedInstant& instant) {
    {
        struct Done {
            SharedInstant& instant;
            ~Done() { instant.Taken(); }
        } done{instant};
        reader.BeginReadAtOneInstant(instant.Take());
    }
    reader.ExecuteScript(kReadSettings);
    RowsRead read{ReadRowsOf(reader, select, range, columns), true};
    reader.CommitTrans();
    return read;
}

// Each column as the text array literal of its values.
suite::Params Arrays(const ColumnValues& values) {
    suite::Params arrays;
    for (const auto& column : values) {
        std::string array = "{";
        for (const std::optional<std::string>& value : column) {
            if (array.size() > 1) array += ',';
            if (value)
                AppendElement(array, *value);
            else
                array += "NULL";
        }
        arrays.emplace_back(array + '}');
    }
    return arrays;
}

// The ranges' rows with each key once, in the order first met, its sums added as the server's
// sum() adds them (a NULL adds nothing). None where a sum is no plain decimal.
std::optional<ColumnValues> Added(std::vector<ColumnValues>& ranges) {
    ColumnValues out(ranges.front().size());
    std::unordered_map<std::string, size_t> rowOf;
    std::optional<size_t> nullRow;
    for (ColumnValues& range : ranges) {
        for (size_t row = 0; row < range.front().size(); ++row) {
            std::optional<std::string>& key = range[0][row];
            const size_t next = out[0].size();
            size_t at = next;
            if (key)
                at = rowOf.try_emplace(*key, next).first->second;
            else if (nullRow)
                at = *nullRow;
            else
                nullRow = next;
            if (at == next) {
                for (size_t c = 0; c < out.size(); ++c) out[c].push_back(std::move(range[c][row]));
                continue;
            }
            for (size_t c = 1; c < out.size(); ++c) {
                std::optional<std::string>& sum = out[c][at];
                const std::optional<std::string>& add = range[c][row];
                if (!add) continue;
                if (!sum) {
                    sum = add;
                    continue;
                }
                sum = AddDecimalTexts(*sum, *add);
                if (!sum) return std::nullopt;
            }
        }
    }
    return out;
}

// A tuple id of the first row place of a page.
std::string PageStart(long long page) { return "(" + std::to_string(page) + ",0)"; }
// Past every row of a table: past the last page a table can have.
constexpr const char* kPastEveryRow = "(4294967295,0)";

// Each range's tid bounds over `table`'s pages, `count` ranges (0: as its rows are worth). Its size
// is the catalogue's, as of its last analysis: asked of the table itself, the station would wait
// for whoever locks the table before its own statements, where only the ranges should. Rows past
// that size fall in the last range, which ends past every row.
std::vector<suite::Params> TidBounds(suite::Connection& conn, const std::string& table, int count) {
    long long pages = 0, rows = 0;
    conn.ReadRows("select cast(relpages as bigint), cast(reltuples as bigint) from pg_class where oid = cast(? as regclass)",
                  {table}, nullptr, [&](const suite::SqlRow& row) {
                      if (row.Kind(0) != suite::FieldValue::Kind::Null) pages = row.Int(0);
                      if (row.Kind(1) != suite::FieldValue::Kind::Null) rows = row.Int(1);
                  });
    if (count == 0) count = RangesFor(rows);
    if (count > pages) count = static_cast<int>(std::max(1LL, pages));
    std::vector<suite::Params> bounds;
    if (count < 2) return {{PageStart(0), kPastEveryRow}};
    const std::vector<long long> starts = RangeBounds(0, pages - 1, count);
    for (int i = 0; i < count; ++i)
        bounds.push_back({PageStart(starts[i]), i + 1 == count ? std::string(kPastEveryRow) : PageStart(starts[i + 1])});
    return bounds;
}

}  // namespace

ServerRowsAside::ServerRowsAside(suite::Connection& conn, const std::string& select, std::vector<Column> columns)
    : conn_(conn), columns_(std::move(columns)), select_(TextSelect(select, columns_)) {
    reads_.emplace_back(conn.ConnectionString(), [text = select_, count = columns_.size()](suite::Connection& reader) {
        return RowsRead{ReadColumns(reader, text, {}, count), true};
    });
}

ServerRowsAside::ServerRowsAside(suite::Connection& conn, const std::string& select, std::vector<Column> columns,
                                 const Ranges& ranges)
    : conn_(conn),
      columns_(std::move(columns)),
      select_(TextSelect(select, columns_)) {
    const std::vector<suite::Params> bounds = TidBounds(conn, ranges.table, ranges.count);
    if (bounds.size() == 1) {
        // One range is one read: no instant to share.
        reads_.emplace_back(conn.ConnectionString(), [text = select_, range = bounds[0], count = columns_.size()](
                                                         suite::Connection& reader) {
            return RowsRead{ReadColumns(reader, text, range, count), true};
        });
        return;
    }
    auto instant = std::make_shared<SharedInstant>(bounds.size() - 1);
    reads_.reserve(bounds.size());
    for (size_t i = 0; i < bounds.size(); ++i)
        reads_.emplace_back(conn.ConnectionString(), [text = select_, range = bounds[i], count = columns_.size(),
                                                      first = i == 0, instant, station = &conn](suite::Connection& reader) {
            // Made again on the station's connection, a range would see another instant than
            // the others: the whole is read there in one pass instead.
            if (&reader == station) {
                if (first) instant->Fail();
                return RowsRead{{}, false};
            }
            return first ? ReadFirstRange(reader, text, range, count, *instant)
                         : ReadLaterRange(reader, text, range, count, *instant);
        });
}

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
    if (values_) return *values_;
    std::vector<ColumnValues> read;
    bool aside = true;
    for (auto& range : reads_) {
        RowsRead taken = range.Take(conn_);
        aside = aside && taken.aside;
        read.push_back(std::move(taken.values));
    }
    if (read.size() == 1) return values_.emplace(Arrays(read.front()));
    if (aside)
        if (std::optional<ColumnValues> added = Added(read)) return values_.emplace(Arrays(*added));
    return values_.emplace(Arrays(ReadColumns(conn_, select_, {PageStart(0), kPastEveryRow}, columns_.size())));
}

bool ServerRowsAside::Waits() const {
    if (values_) return false;
    for (const auto& range : reads_)
        if (!range.Ended()) return true;
    return false;
}

}  // namespace db
