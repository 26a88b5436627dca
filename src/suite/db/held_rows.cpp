#include "suite/db/held_rows.h"

#include <sqlite3.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

namespace suite {

struct HeldRowsScope::Slot {
    const HeldRows* rows = nullptr;
};

namespace {

// The slot of each connection that has the table, made with its first scope and let go by the
// engine when the connection closes (a later connection may get the same handle).
std::mutex slotsMutex;
std::unordered_map<sqlite3*, HeldRowsScope::Slot*>& Slots() {
    static auto* slots = new std::unordered_map<sqlite3*, HeldRowsScope::Slot*>();
    return *slots;
}

struct Table : sqlite3_vtab {
    HeldRowsScope::Slot* slot = nullptr;
};

struct Cursor : sqlite3_vtab_cursor {
    const HeldRows* rows = nullptr;
    std::size_t at = 0, count = 0;
};

int Connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** made, char**) {
    const int rc = sqlite3_declare_vtab(
        db, "create table x(c0 collate nocase, c1, c2, c3, c4, c5, c6, c7)");
    if (rc != SQLITE_OK) return rc;
    // Only our own statements read the client's memory: no view or trigger of an account.
    sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
    auto* table = new Table();
    table->slot = static_cast<HeldRowsScope::Slot*>(aux);
    *made = table;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* table) {
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

// Every row, in their order: a statement ordered by the row id takes them as they come.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc)
        info->orderByConsumed = 1;
    info->estimatedCost = 100000;
    info->estimatedRows = 100000;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** made) {
    *made = new Cursor();
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
    auto* cursor = static_cast<Cursor*>(base);
    auto* table = static_cast<Table*>(base->pVtab);
    cursor->rows = table->slot->rows;
    cursor->at = 0;
    cursor->count = cursor->rows ? cursor->rows->Count() : 0;
    if (cursor->rows) return SQLITE_OK;
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", "no rows are held for this statement");
    return SQLITE_ERROR;
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++static_cast<Cursor*>(cursor)->at;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<Cursor*>(base);
    return cursor->at >= cursor->count;
}

int Column(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
    const auto* cursor = static_cast<Cursor*>(base);
    HeldCell cell(context);
    cursor->rows->Give(cursor->at, column, cell);
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* id) {
    *id = static_cast<sqlite3_int64>(static_cast<Cursor*>(cursor)->at + 1);
    return SQLITE_OK;
}

void LetGo(void* aux) {
    auto* slot = static_cast<HeldRowsScope::Slot*>(aux);
    const std::lock_guard<std::mutex> lock(slotsMutex);
    for (auto at = Slots().begin(); at != Slots().end(); ++at)
        if (at->second == slot) {
            Slots().erase(at);
            break;
        }
    delete slot;
}

sqlite3_module MakeModule() {
    sqlite3_module module{};
    // No xCreate: the table is the connection's own (eponymous), never made by a statement.
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = Column;
    module.xRowid = Rowid;
    return module;
}

const sqlite3_module kModule = MakeModule();

HeldRowsScope::Slot* SlotOf(Connection& conn) {
    sqlite3* db = conn.Handle();
    if (!db || conn.GetDialect() != Dialect::Embedded) throw DbError(SQLITE_MISUSE, "held rows are read on a file account only");
    {
        const std::lock_guard<std::mutex> lock(slotsMutex);
        if (auto at = Slots().find(db); at != Slots().end()) return at->second;
    }
    // A connection is used by one thread at a time: no other registers it meanwhile. The engine
    // lets the slot go (LetGo) when the connection closes, and where registering fails.
    auto* slot = new HeldRowsScope::Slot();
    if (const int rc = sqlite3_create_module_v2(db, kHeldRowsTable, &kModule, slot, &LetGo); rc != SQLITE_OK)
        throw DbError(rc, std::string("cannot make the held rows' table: ") + sqlite3_errmsg(db));
    const std::lock_guard<std::mutex> lock(slotsMutex);
    Slots()[db] = slot;
    return slot;
}

}  // namespace

bool KeptWhole(double value) {
    return std::trunc(value) == value && value > -9.2233720368547758e18 && value < 9.2233720368547758e18;
}

void HeldCell::Null() { sqlite3_result_null(static_cast<sqlite3_context*>(context_)); }

void HeldCell::Integer(long long value) { sqlite3_result_int64(static_cast<sqlite3_context*>(context_), value); }

void HeldCell::Real(double value) {
    if (std::isnan(value)) return Null();
    sqlite3_result_double(static_cast<sqlite3_context*>(context_), value);
}

void HeldCell::Text(std::string_view value) {
    sqlite3_result_text64(static_cast<sqlite3_context*>(context_), value.data(), value.size(), SQLITE_STATIC,
                          SQLITE_UTF8);
}

void HeldCell::Number(const HeldValue& value) {
    if (const auto* n = std::get_if<long long>(&value)) return Integer(*n);
    if (const auto* s = std::get_if<std::string>(&value)) return Text(*s);
    const auto* d = std::get_if<double>(&value);
    if (!d) return Null();
    if (KeptWhole(*d)) return Integer(static_cast<long long>(*d));
    Real(*d);
}

HeldRowsScope::HeldRowsScope(Connection& conn, const HeldRows& rows) : slot_(SlotOf(conn)), before_(slot_->rows) {
    slot_->rows = &rows;
}

HeldRowsScope::~HeldRowsScope() { slot_->rows = before_; }

}  // namespace suite
