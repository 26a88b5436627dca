/*
 * Turns the attributes of an XML row into a bound INSERT or UPDATE, led by the field metadata of
 * the target table. Both builders get that metadata through FieldsOf, let TakingPart choose the
 * columns and have WriteValue convert each text by its column's type family. Inside a transaction
 * the metadata is cached per thread and table name, and ReadTableFields can fill that cache
 * beforehand; outside one, each build reads it afresh. A failed build comes back as an empty
 * statement with errText, so callers test empty() before executing, whereas GetTheLastID throws.
 */
#include "entry/sql_builders.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>

#include "entry/notify.h"
#include "entry/text.h"
#include "suite/db/typed_value.h"

namespace entry {
namespace {

enum class Family { None, CalendarNumber, Number, Date, Truth, Guid, Text };

// A type not listed here is None, and TakingPart then keeps its column out of both statements.
Family FamilyOf(int type) {
    switch (type) {
        case 2: case 3: case 4: case 16: case 20: return Family::CalendarNumber;
        case 5: case 6: case 14: case 17: case 131: return Family::Number;
        case 7: case 134: case 135: return Family::Date;
        case 11: return Family::Truth;
        case 72: return Family::Guid;
        case 129: case 130: case 200: case 201: case 202: case 203: return Family::Text;
        default: return Family::None;
    }
}

[[noreturn]] void TypeMismatch(const std::string& column, const std::string& value) {
    throw suite::Error(13, "类型不匹配: " + column + "='" + value + "'");
}

// A number without a fraction binds as a whole one: "12.00" gives 12, while "12.50" stays a
// decimal. Text that does not parse raises error 13 naming column and value.
suite::Param NumberParam(const std::string& column, const std::string& value) {
    auto d = suite::Decimal::Parse(value);
    if (!d) TypeMismatch(column, value);
    if (d->Round(0) == *d) return d->Truncate();
    return *d;
}

bool IsDigits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    return std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(from + count),
                       [](unsigned char c) { return std::isdigit(c); });
}

// Checks the shape before calling stoi, which therefore sees digits only. "2026-1-5" is refused
// for its length, and a well-shaped day still has to pass IsCalendarDay.
bool ReadsAsDate(const std::string& d) {
    if (d.size() != 10 || !IsDigits(d, 0, 4) || d[4] != '-' || !IsDigits(d, 5, 2) || d[7] != '-' || !IsDigits(d, 8, 2))
        return false;
    return suite::IsCalendarDay(std::stoi(d.substr(0, 4)), std::stoi(d.substr(5, 2)), std::stoi(d.substr(8, 2)));
}

// A voucher value written by its column's family; nullopt when the column takes no part.
std::optional<suite::Param> WriteValue(const suite::FieldInfo& field, const std::string& raw) {
    std::string value = Trim(raw);
    switch (FamilyOf(field.type)) {
        case Family::None:
            return std::nullopt;
        case Family::CalendarNumber:
            // The three unit words become 1, 2 and 3; other text falls through and is read as a
            // number.
            if (value == "年") return 1LL;
            if (value == "月") return 2LL;
            if (value == "日") return 3LL;
            [[fallthrough]];
        case Family::Number:
            if (value.empty()) return suite::Null{};
            return NumberParam(field.name, value);
        case Family::Date: {
            if (value.empty()) return suite::Null{};
            // Stored as typing takes it: "2026.12.31" is the day 2026-12-31.
            value = suite::DateTextAsStored(value);
            std::string day = value.substr(0, 10);
            std::replace(day.begin(), day.end(), '/', '-');
            if (!ReadsAsDate(day)) TypeMismatch(field.name, value);
            // Text order is date order in this fixed layout. An earlier day is raised to
            // 1900-01-01 and loses its time, so "1899-12-30 08:00:00" becomes "1900-01-01"; day
            // itself keeps the old text, which is why the next return tests it again.
            if (day < "1900-01-01") value = "1900-01-01";
            // A date column keeps the day alone, so that text comparison stays date comparison.
            if (field.type == suite::adDate) return day < "1900-01-01" ? value : day;
            // Nineteen characters hold "2026-12-31 08:30:00"; fractions of a second are cut off.
            return suite::CanonicalDateText(value.substr(0, 19));
        }
        case Family::Truth: {
            // Blank is stored as 0 here, whereas the other written families bind NULL for it.
            if (value.empty() || value == "否") return 0LL;
            if (value == "是") return 1LL;
            std::string lower = Lower(value);
            if (lower == "true") return 1LL;
            if (lower == "false") return 0LL;
            // What is left must be a number, and any but zero is true: "-1" gives 1, "0.0" gives
            // 0.
            auto d = suite::Decimal::Parse(value);
            if (!d) TypeMismatch(field.name, value);
            return d->IsZero() ? 0LL : 1LL;
        }
        case Family::Guid: {
            if (value.empty()) return suite::Null{};
            value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '{' || c == '}'; }),
                        value.end());
            return value;
        }
        case Family::Text:
            if (value.empty()) return suite::Null{};
            return value;
    }
    return std::nullopt;
}

// Drops the schema and folds case, so that "Dbo.Plan" compares as "plan" with a field's baseTable.
std::string BareTable(const std::string& table) {
    size_t dot = table.rfind('.');
    return Lower(dot == std::string::npos ? table : table.substr(dot + 1));
}

const suite::FieldInfo* FindField(const std::vector<suite::FieldInfo>& fields, const std::string& name) {
    std::string upper = Upper(name);
    for (const auto& f : fields)
        if (Upper(f.name) == upper) return &f;
    return nullptr;
}

// The table's fields by lower-case name (the first of a name wins), so that each attribute of a
// row finds its field at once.
class TableFields {
public:
    TableFields(suite::Connection& conn, const std::string& table)
        : TableFields(conn.Query(FieldsSql(table)).Fields(), table) {}
    TableFields(std::vector<suite::FieldInfo> fields, const std::string& table)
        : fields_(std::move(fields)), table_(BareTable(table)) {
        // The map points into fields_, so the vector must not change after this loop.
        for (const auto& f : fields_) byName_.emplace(Lower(f.name), &f);
    }
    static std::string FieldsSql(const std::string& table) {
        return "select * from " + CheckIdentifier(table) + " where 1=0";
    }
    // A copy would hold pointers into the fields_ of the object it came from.
    TableFields(const TableFields&) = delete;
    TableFields& operator=(const TableFields&) = delete;

    const suite::FieldInfo* Find(const std::string& name) const {
        auto found = byName_.find(Lower(name));
        return found == byName_.end() ? nullptr : found->second;
    }
    bool Has(const std::string& name) const { return Find(name) != nullptr; }

    // The field a row attribute writes, when it takes part in a statement on the table.
    const suite::FieldInfo* TakingPart(const std::string& attr) const {
        std::string lower = Lower(attr);
        // These three are never set from the row; BuildUpdateSql compares hxts or bhxts in its
        // condition instead.
        if (lower == "editprop" || lower == "hxts" || lower == "bhxts") return nullptr;
        const suite::FieldInfo* f = Find(lower);
        if (!f || f->attributes == suite::adFldFixed) return nullptr;
        if (!f->baseTable.empty() && Lower(f->baseTable) != table_) return nullptr;
        if (FamilyOf(f->type) == Family::None) return nullptr;
        return f;
    }

private:
    std::vector<suite::FieldInfo> fields_;
    std::string table_;
    std::unordered_map<std::string, const suite::FieldInfo*> byName_;
};

// The fields of the tables a transaction writes, read once per table: a save of a long plan
// builds a statement per line. Within one transaction no other station changes the schema.
std::unordered_map<std::string, std::unique_ptr<TableFields>>& FieldsOfTransaction(suite::Connection& conn) {
    thread_local unsigned long long cachedFor = 0;
    thread_local std::unordered_map<std::string, std::unique_ptr<TableFields>> cached;
    // A new transaction id empties the cache, which ends every TableFields reference taken from it
    // earlier on this thread.
    if (cachedFor != conn.TransactionId()) {
        cached.clear();
        cachedFor = conn.TransactionId();
    }
    return cached;
}

// Outside a transaction the result lives in own, so the caller has to keep own as long as it uses
// the reference. Inside one it lives in the cache, under the table name exactly as spelled.
const TableFields& FieldsOf(suite::Connection& conn, const std::string& table, std::unique_ptr<TableFields>& own) {
    if (conn.TransactionId() == 0) return *(own = std::make_unique<TableFields>(conn, table));
    auto& slot = FieldsOfTransaction(conn)[table];
    // If the read throws, the slot stays null and the next call tries again.
    if (!slot) slot = std::make_unique<TableFields>(conn, table);
    return *slot;
}

// A key such as "7" or "7.00" binds as the number 7; "7.5" and "A-1" bind as the text given.
suite::Param KeyParam(const std::string& text) {
    auto d = suite::Decimal::Parse(text);
    if (d && d->Round(0) == *d) return d->Truncate();
    return text;
}

}  // namespace

void ReadTableFields(suite::Connection& conn, const std::vector<std::string>& tables) {
    if (conn.TransactionId() == 0) return;
    auto& cached = FieldsOfTransaction(conn);
    std::vector<std::string> missing;
    std::vector<suite::Statement> reads;
    for (const std::string& table : tables) {
        if (cached.count(table)) continue;
        missing.push_back(table);
        reads.push_back({TableFields::FieldsSql(table), {}});
    }
    std::vector<suite::Recordset> read = conn.QueryAll(reads);
    // Results are matched to tables by position, hence missing and reads grow together above.
    for (size_t i = 0; i < missing.size(); ++i)
        cached[missing[i]] = std::make_unique<TableFields>(read[i].Fields(), missing[i]);
}

// Returns its argument, so a check can stand inside the concatenation that uses the name; the
// reference lives no longer than that argument.
const std::string& CheckIdentifier(const std::string& name) {
    bool ok = !name.empty() && name.front() != '.' && name.back() != '.' &&
              std::all_of(name.begin(), name.end(),
                          [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
    if (!ok) throw suite::Error(-1, "非法的对象名: " + name);
    return name;
}

bool FieldExists(const std::string& name, const std::vector<suite::FieldInfo>& fields) {
    return FindField(fields, name) != nullptr;
}

SqlStatement BuildInsertSql(const Session& session, suite::Connection& conn, pugi::xml_node row, int16_t headRow,
                            const std::string& table, const std::string& headIdField,
                            const std::string& lineIdField, long long headId, long long lineId,
                            std::string& errText) {
    try {
        std::unique_ptr<TableFields> own;
        const TableFields& fields = FieldsOf(conn, table, own);
        std::string columns, marks;
        SqlStatement out;
        std::vector<const suite::FieldInfo*> written;
        // Keeps columns, marks and params in step, since values are bound by position; written
        // stops a column from being named twice.
        auto append = [&](const suite::FieldInfo& f, suite::Param value) {
            columns += f.name + ",";
            marks += "?,";
            out.params.push_back(std::move(value));
            written.push_back(&f);
        };
        // The line key is tested before the head key, so if both have the same name a line row
        // gets lineId.
        auto idFor = [&](const std::string& attr) -> std::optional<long long> {
            std::string upper = Upper(attr);
            if (headRow == -1 && upper == Upper(headIdField)) return headId;
            if (headRow == 0 && upper == Upper(lineIdField)) return lineId;
            if (headRow == 0 && upper == Upper(headIdField)) return headId;
            return std::nullopt;
        };
        for (pugi::xml_attribute a : row.attributes()) {
            const suite::FieldInfo* f = fields.TakingPart(a.name());
            // Attributes differing only in case, such as "ID" and "id", name one column, and the
            // first is kept.
            if (!f || std::find(written.begin(), written.end(), f) != written.end()) continue;
            // The id passed in replaces whatever text the row carries for the key.
            if (auto id = idFor(a.name())) {
                append(*f, *id);
            } else if (auto value = WriteValue(*f, a.value())) {
                append(*f, std::move(*value));
            }
        }
        // A row without its key attributes still gets its keys: never a NULL or engine-chosen key.
        std::vector<std::string> keys;
        if (headRow == -1) keys = {headIdField};
        if (headRow == 0) keys = {lineIdField, headIdField};
        for (const auto& key : keys) {
            // Find is used rather than TakingPart, so a key the latter would leave out is still
            // written; a key the table lacks is skipped.
            const suite::FieldInfo* f = fields.Find(key);
            if (f && std::find(written.begin(), written.end(), f) == written.end()) append(*f, *idFor(key));
        }
        if (columns.empty()) throw suite::Error(-1, "没有可保存的字段: " + table);
        columns.pop_back();
        marks.pop_back();
        // The table name needs no check here, because reading its fields already put it through
        // CheckIdentifier.
        out.text = " Insert Into " + table + "(" + columns + ") Values (" + marks + ")";
        return out;
    } catch (const std::exception& e) {
        errText = e.what();
        Notify(session, errText, "");
        return {};
    }
}

SqlStatement BuildUpdateSql(suite::Connection& conn, pugi::xml_node row, int16_t headRow, const std::string& table,
                            const std::string& headKeyField, const std::string& lineKeyField, std::string& errText) {
    try {
        std::unique_ptr<TableFields> own;
        const TableFields& fields = FieldsOf(conn, table, own);
        std::string keyField = headRow != 0 ? headKeyField : lineKeyField;
        std::string pairs;
        SqlStatement out;
        std::optional<std::string> version;
        for (pugi::xml_attribute a : row.attributes()) {
            std::string lower = Lower(a.name());
            if ((lower == "hxts" || lower == "bhxts") && fields.Has(lower)) version = a.value();
            // Neither key is put in SET, so an update leaves a row's id and its head unchanged.
            if (lower == Lower(headKeyField) || lower == Lower(lineKeyField)) continue;
            const suite::FieldInfo* f = fields.TakingPart(a.name());
            if (!f) continue;
            if (auto value = WriteValue(*f, a.value())) {
                pairs += f->name + "=?,";
                out.params.push_back(std::move(*value));
            }
        }
        // Attribute names are case-sensitive in pugixml, so the row must carry the key in lower
        // case.
        pugi::xml_attribute key = row.attribute(Lower(keyField).c_str());
        if (!key) throw suite::Error(-1, "行中缺少关键字段 " + keyField);
        if (pairs.empty()) throw suite::Error(-1, "没有可保存的字段: " + table);
        pairs.pop_back();
        out.text = " Update " + table + " SET " + pairs + " Where  " + CheckIdentifier(keyField) + "= ?";
        // Key and version are added after the SET values because their marks come last in the
        // text.
        out.params.push_back(KeyParam(key.value()));
        if (version) {
            out.text += headRow != 0 ? " AND CAST(hxts AS VARCHAR(20))= ?" : " AND CAST(bhxts AS VARCHAR(20))= ?";
            out.params.push_back(*version);
        }
        return out;
    } catch (const std::exception& e) {
        errText = e.what();
        return {};
    }
}

std::string GetTheLastID(suite::Connection& conn, const std::string& table, const std::string& field,
                         const std::string& format, const std::string& extraCondition, const suite::Params& params) {
    std::string condition = "(1=1)";
    // The parentheses keep an OR in the extra condition from loosening the null test after it; its
    // marks take their values from params.
    if (!Trim(extraCondition).empty()) condition += " AND (" + extraCondition + ") ";
    std::string sql = "SELECT " + CheckIdentifier(field) + " FROM " + CheckIdentifier(table) + " WHERE " + condition +
                      " AND " + field + " IS NOT NULL ORDER BY " + field + " DESC LIMIT 1";
    try {
        auto value = conn.Scalar(sql, params);
        // No row counts as zero, so format "0.00" gives "0.00".
        suite::Decimal last = value ? value->Dec() : suite::Decimal();
        return FormatNumber(last, format);
    } catch (const suite::Error& e) {
        throw suite::Error(e.Number(), std::string(e.Description()) + " (Function GetTheLastID of Module modFuncL)");
    }
}

}  // namespace entry
