// Rows read inside the file engine's loop: the select is wrapped in a statement that calls a
// function of ours with each row's values and returns none of them, so a row costs no step out of
// the engine, no result row and no value asked for through the statement.
#include <sqlite3.h>

#include "suite/db/database.h"
#include "suite/db/held_row.h"

namespace suite {
namespace {

constexpr const char* kRowFunction = "plenmor_row";
// The select's columns in the wrapping statement.
constexpr const char* kRowsTable = "plenmor_rows";

// A row as the engine hands it to the function: the values of its arguments.
FieldValue::Kind KindOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL: return FieldValue::Kind::Null;
        case SQLITE_INTEGER: return FieldValue::Kind::Integer;
        case SQLITE_FLOAT: return FieldValue::Kind::Real;
        case SQLITE_BLOB: return FieldValue::Kind::Blob;
        default: return FieldValue::Kind::Text;
    }
}

std::string_view TextOf(sqlite3_value* value) {
    const unsigned char* text = sqlite3_value_text(value);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(value))};
}

class ArgumentRow : public SqlRow, public KindsAtOnce {
public:
    ArgumentRow(int size, sqlite3_value** values) : size_(size), values_(values) {}
    int Size() const override { return size_; }
    FieldValue::Kind Kind(int column) const override { return KindOf(values_[column]); }
    std::string_view Text(int column) const override { return TextOf(values_[column]); }
    void KindsAndTexts(FieldValue::Kind* kinds, std::string_view* texts) const override {
        for (int c = 0; c < size_; ++c) {
            kinds[c] = KindOf(values_[c]);
            if (kinds[c] == FieldValue::Kind::Text) texts[c] = TextOf(values_[c]);
        }
    }
    long long Int(int column) const override { return sqlite3_value_int64(values_[column]); }
    double Real(int column) const override { return sqlite3_value_double(values_[column]); }
    bool FileEngineNumbers() const override { return true; }

private:
    int size_;
    sqlite3_value** values_;
};

template <class Slot>
void HandRow(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* slot = static_cast<Slot*>(sqlite3_user_data(context));
    // Called from a statement of another read (the function is the connection's): no receiver.
    if (!slot->sink || slot->failure) return sqlite3_result_error(context, "no reader of the rows", -1);
    try {
        (*slot->sink)(ArgumentRow(count, values));
        sqlite3_result_null(context);
    } catch (...) {
        // Nothing may pass through the engine's frames: kept, and the statement stopped.
        slot->failure = std::current_exception();
        sqlite3_result_error(context, "the read was stopped", -1);
    }
}

}  // namespace

void Connection::AddRowsInEngineFunction() {
    // Direct only: no view or trigger an account holds may call it.
    const int rc = sqlite3_create_function_v2(db_, kRowFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &rowsInEngine_,
                                              &HandRow<RowsInEngine>, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, kRowFunction);
}

void Connection::ReadRowsInEngine(const std::string& sql, const Params& params, const SqlRowSink& onRow) {
    if (onServer_) {
        ReadRows(sql, params, nullptr, onRow);
        return;
    }
    const int columns = sqlite3_column_count(Prepare(sql));
    std::string names;
    for (int i = 0; i < columns; ++i) names += (i ? ", c" : "c") + std::to_string(i);
    // An aggregate calls the function on the rows the select gives alone, in their order (a
    // sorted select is read as it sorts): a condition of the outer statement could be tested first.
    const std::string wrapped = std::string("with ") + kRowsTable + "(" + names + ") as (" + sql + ") select count(" +
                                kRowFunction + "(" + names + ")) from " + kRowsTable;
    sqlite3_stmt* stmt = Prepare(wrapped);
    Bind(stmt, params, wrapped);
    const RowsInEngine outer = rowsInEngine_;
    rowsInEngine_ = {&onRow, nullptr};
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    const std::exception_ptr failure = rowsInEngine_.failure;
    rowsInEngine_ = outer;
    sqlite3_reset(stmt);
    if (failure) std::rethrow_exception(failure);
    if (rc != SQLITE_DONE) Fail(rc, wrapped);
}

}  // namespace suite
