#include "balance/balance_list.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

#include "balance/balance_row_order.h"
#include "balance/balance_rows.h"
#include "balance/balance_support.h"
#include "balance/engine_row_order.h"
#include "balance/engine_subtotals.h"
#include "balance/item_subtotals.h"
#include "balance/list_parts.h"
#include "balance/work_tables_lock_key.h"
#include "suite/controls/row_blocks.h"
#include "suite/db/aside_read.h"
#include "suite/db/engine_settings.h"
#include "suite/db/held_row.h"

namespace balance {
namespace {

constexpr int kCodeColumn = 2;  // selcol, id, cinvcode

// `condition` narrows the rows the subtotals are made of.
std::string SubtotalRows(const std::string& condition = "") {
    return " select null, null, cinvcode || '小计', null, null, null, null, null, null, null, null, min(dduedate),"
           " sum(iquantity), sum(pfiquantity), null, null, null, 0, null, sum(puiquantity), sum(tziquantity),"
           " null, null, null, null, max(hhl), null, max(cuser), max(cpersoncode), max(cpersonname), " +
           UserItemColumns("max(", ")") +
           ", max(citem_class), max(citemcode), max(citemname), max(pcost), sum(pprice), max(tcost),"
           " sum(tprice), max(cbs), null, null"
           " from qv_matter where cuser = ?" + condition + " group by cinvcode";
}

// Items in the order of their codes without regard to letter case: lower() orders as the file
// engine's NOCASE does, and on the server, where a computed text has no such collation, it keeps an
// item's rows together with its subtotal row. The conditions narrow the balance rows and the rows
// the subtotals are made of; an empty `order` leaves the rows in the order they are read.
std::string ListQuery(const std::string& balanceCondition, const std::string& subtotalCondition,
                      const std::string& order = "lower(case when selcol is null then substr(cinvcode, 1, length(cinvcode) - 2)"
                                                 " else cinvcode end), selcol is null, dduedate, ccode, autoid") {
    return "select * from (select '' as selcol, * from qv_matter where cuser = ?" + balanceCondition +
           " union all" + SubtotalRows(subtotalCondition) + ")" + (order.empty() ? "" : " order by " + order);
}

// The same order on the server, its codes in lower case compared by character codes: its own
// collation sorts slowly and need not order as the subtotals formed by ItemSubtotals compare.
std::string ServerListQuery(const std::string& subtotalCondition) {
    return ListQuery("", subtotalCondition,
                     "lower(case when selcol is null then substr(cast(cinvcode as text), 1, length(cinvcode) - 2)"
                     " else cast(cinvcode as text) end) collate ucs_basic, selcol is null, dduedate,"
                     " lower(cast(ccode as text)) collate ucs_basic, autoid");
}

// The list's own statement without its subtotal rows: the same columns, typed alike, in the same
// order; `condition` narrows them to a range of items.
std::string BalanceRowsQuery(const std::string& condition) { return ListQuery(condition, " and 1 = 0"); }

using Rows = std::vector<suite::FlexGrid::Cells>;

Code CodeOf(const suite::SqlRow& row) {
    if (row.Kind(kCodeColumn) == suite::FieldValue::Kind::Null) return std::nullopt;
    return std::string(row.Text(kCodeColumn));
}

// A held row's cells as the list keeps them (FlexGrid::CellsOf's), from the kinds and texts it
// holds: no call through the row's interface for each cell.
suite::FlexGrid::Cells CellsOf(const suite::HeldRow& row) {
    const suite::RowsFromBlocks read;
    const suite::FieldValue::Kind* kinds = row.Kinds();
    const std::string_view* texts = row.Texts();
    return suite::FlexGrid::Cells::Of(
        static_cast<size_t>(row.Size()),
        [&](size_t c) { return suite::CellText(texts[c], kinds[c] == suite::FieldValue::Kind::Null); },
        kBalancedRowRoom);
}

// Balance rows read apart from the list, as it keeps them, with their item codes and the column
// types their values gave.
struct BalanceRows {
    Rows rows;
    std::vector<Code> codes;
    std::vector<suite::FieldInfo> fields;
    std::vector<suite::FieldInfo> announced;  // as the read announced them
    // False where rows read as stored were not those of the index: then no part read as stored
    // can be trusted to hold its range's rows.
    bool asIndexed = true;
};

// The subtotals formed as the rows come; made at the first row, when the columns are known.
using Formed = std::unique_ptr<EngineSubtotals>;

std::vector<std::string> KeysOf(const std::vector<suite::FieldInfo>& fields) {
    std::vector<std::string> keys;
    for (const suite::FieldInfo& field : fields) keys.push_back(field.name);
    return keys;
}

BalanceRows ReadBalanceRows(suite::Connection& conn, const std::string& sql, const suite::Params& params,
                            Formed& formed) {
    BalanceRows out;
    std::vector<std::string> keys;
    out.fields = conn.ReadRows(
        sql, params,
        [&](const std::vector<suite::FieldInfo>& fields) {
            keys = KeysOf(fields);
            out.announced = fields;
        },
        [&](const suite::SqlRow& row) {
            if (!formed) formed = std::make_unique<EngineSubtotals>(keys);
            formed->Add(row);
            out.rows.push_back(suite::FlexGrid::CellsOf(row, row.Size(), kBalancedRowRoom));
            out.codes.push_back(CodeOf(row));
        });
    return out;
}

// The user first, then the range's parameters, then `after`.
suite::Params WithRange(const std::string& user, const ItemRange& range, suite::Params after = {}) {
    suite::Params params{user};
    params.insert(params.end(), range.params.begin(), range.params.end());
    params.insert(params.end(), after.begin(), after.end());
    return params;
}

// A later part of the list: its balance rows and its items' subtotal rows.
struct PartRows {
    BalanceRows rows;
    Rows subtotals;
};

// The subtotal rows of a range of items in item order (the grouping reads the user's rows by item
// already), as the list keeps them.
Rows ReadSubtotals(suite::Connection& conn, const std::string& user, const ItemRange& range) {
    Rows rows;
    conn.ReadRows(SubtotalRows(range.condition) + " order by cinvcode", WithRange(user, range), nullptr,
                  [&](const suite::SqlRow& row) {
                      rows.push_back(suite::FlexGrid::CellsOf(row, row.Size(), kBalancedRowRoom));
                  });
    return rows;
}

// The subtotal rows of a range whose balance rows were read: as formed from them where exact, else
// grouped by the engine.
Rows SubtotalsOf(Formed& formed, suite::Connection& conn, const std::string& user, const ItemRange& range) {
    if (!formed) return {};
    if (formed->Exact()) return formed->Finish();
    return ReadSubtotals(conn, user, range);
}

Code SubtotalCode(const suite::FlexGrid::Cells& row) {
    const suite::CellText code = row[kCodeColumn];
    if (code.IsNull()) return std::nullopt;
    const std::string_view suffix = kSubtotalSuffix;
    return std::string(code.View().substr(0, code.View().size() - suffix.size()));
}

// Puts the later parts' balance rows and the subtotal rows in among the balance rows the list
// holds (the first part's, whose codes are `codes`): every subtotal row below the last balance row
// whose item does not come after its own.
void PlaceRows(suite::ListControl& list, std::vector<Code> codes, std::vector<BalanceRows> parts, Rows subtotals) {
    const size_t shown = codes.size();
    Rows later;
    // Their whole size at once: each doubling took a larger block than the heap had free in one
    // piece, and the station's heap grew by it load after load.
    size_t all = shown;
    for (const BalanceRows& part : parts) all += part.codes.size();
    codes.reserve(all);
    later.reserve(all - shown);
    for (BalanceRows& part : parts) {
        later.insert(later.end(), std::make_move_iterator(part.rows.begin()), std::make_move_iterator(part.rows.end()));
        codes.insert(codes.end(), std::make_move_iterator(part.codes.begin()), std::make_move_iterator(part.codes.end()));
    }
    std::vector<int> before;
    Rows rows;
    before.reserve(later.size() + subtotals.size());
    rows.reserve(before.capacity());
    size_t next = 0;
    auto passBalanceRow = [&] {
        if (next >= shown) {
            before.push_back(static_cast<int>(shown) + 1);
            rows.push_back(std::move(later[next - shown]));
        }
        ++next;
    };
    for (auto& subtotal : subtotals) {
        const Code code = SubtotalCode(subtotal);
        while (next < codes.size() && !CodeBefore(code, codes[next])) passBalanceRow();
        before.push_back(static_cast<int>(std::min(next, shown)) + 1);
        rows.push_back(std::move(subtotal));
    }
    while (next < codes.size()) passBalanceRow();
    list.InsertRows(before, std::move(rows));
    // A column no value of the earlier rows typed takes the type of its first value further down.
    for (const BalanceRows& part : parts) list.TypeColumnsFrom(part.fields);
}

// The balance rows of a range of items as the work table's index of the user's items gives them:
// each item's rows together, not yet in list order.
std::string ByItemQuery(const std::string& condition) {
    return "select '' as selcol, * from qv_matter where cuser = ?" + condition + " order by cinvcode";
}

// The balance rows of a range of items in list order, their subtotals formed: read by item and put
// in order here, where the engine's sort of the wide rows took longer than their reading; where
// they cannot be ordered here, sorted by the engine.
BalanceRows ReadRangeRows(suite::Connection& conn, const std::string& user, const ItemRange& range, Formed& formed) {
    BalanceRows read;
    // The columns as the list's own statement announces them: a union's columns take no declared
    // type, each is typed by its first value.
    conn.ReadRows(BalanceRowsQuery(range.condition + " and 1 = 0"), WithRange(user, range, {user}),
                  [&](const std::vector<suite::FieldInfo>& fields) { read.announced = fields; },
                  [](const suite::SqlRow&) {});
    const std::vector<std::string> keys = KeysOf(read.announced);
    EngineRowOrder order(read.announced);
    std::optional<StoredOrder> stored;
    if (range.stored) stored.emplace(*range.stored);
    // Each value asked of the engine once, for the subtotals, the order and the list's row alike.
    suite::HeldRow row;
    const auto take = [&](const suite::SqlRow& values) {
        row.Hold(values);
        if (stored && !stored->Add(row, kCodeColumn)) return;
        if (!formed) formed = std::make_unique<EngineSubtotals>(keys);
        formed->Add(row);
        order.Add(row);
        read.rows.push_back(CellsOf(row));
        read.codes.push_back(CodeOf(row));
    };
    // The rows handed over inside the engine: a wide row costs no step out of it.
    if (stored)
        conn.ReadRowsInEngine(StoredRowsQuery(), StoredRowsParams(*range.stored), take);
    else
        conn.ReadRowsInEngine(ByItemQuery(range.condition), WithRange(user, range), take);
    if (stored && !stored->Holds()) {
        formed.reset();
        read.asIndexed = false;
        return read;
    }
    if (!order.Ordered()) {
        formed.reset();
        return ReadBalanceRows(conn, BalanceRowsQuery(range.condition), WithRange(user, range, {user}), formed);
    }
    const std::vector<size_t> places = order.Order();
    BalanceRows out;
    out.rows.reserve(places.size());
    out.codes.reserve(places.size());
    for (size_t at : places) {
        out.rows.push_back(std::move(read.rows[at]));
        out.codes.push_back(std::move(read.codes[at]));
    }
    out.fields = order.Typed();
    out.announced = std::move(read.announced);
    return out;
}

// The parts' rows and subtotal rows: the first part's read on `conn` (its rows made on the heap),
// the others' on connections of their own side by side.
std::vector<PartRows> ReadParts(suite::Connection& conn, const std::string& user,
                                const std::vector<ItemRange>& ranges) {
    const std::string text = conn.ConnectionString();
    std::vector<suite::AsideRead<PartRows>> later;
    later.reserve(ranges.size());
    for (size_t i = 1; i < ranges.size(); ++i) {
        const ItemRange& range = ranges[i];
        later.emplace_back(text, [user, range](suite::Connection& c) {
            PartRows part;
            Formed formed;
            const suite::RowsFromHeap heap;
            part.rows = ReadRangeRows(c, user, range, formed);
            part.subtotals = SubtotalsOf(formed, c, user, range);
            return part;
        });
    }
    std::vector<PartRows> parts(1);
    Formed formed;
    {
        const suite::RowsFromHeap heap;
        parts[0].rows = ReadRangeRows(conn, user, ranges[0], formed);
    }
    parts[0].subtotals = SubtotalsOf(formed, conn, user, ranges[0]);
    for (auto& read : later) parts.push_back(read.Take(conn));
    return parts;
}

// The first part's balance rows shown in the list, the other parts' and the subtotal rows put in.
void ShowParts(suite::ListControl& list, std::vector<PartRows> parts) {
    BalanceRows& first = parts[0].rows;
    list.ShowRows(first.announced, std::move(first.rows));
    list.TypeColumnsFrom(first.fields);
    Rows subtotals = std::move(parts[0].subtotals);
    std::vector<BalanceRows> later;
    for (size_t i = 1; i < parts.size(); ++i) {
        later.push_back(std::move(parts[i].rows));
        subtotals.insert(subtotals.end(), std::make_move_iterator(parts[i].subtotals.begin()),
                         std::make_move_iterator(parts[i].subtotals.end()));
    }
    PlaceRows(list, std::move(first.codes), std::move(later), std::move(subtotals));
}

// The user's balance rows as the server gives them, as the list keeps them, with the columns as
// the read announced them and as their values typed them.
struct ServerRows {
    std::vector<suite::FieldInfo> announced;
    BalanceRows read;
};

// `order`, when given, sees every row as it comes. Each load reads the same statements, on
// sessions that stay open between loads: their plans, slow to make for these wide rows, are kept.
ServerRows ReadServerRows(suite::Connection& conn, const std::string& sql, const std::string& user,
                          std::unique_ptr<BalanceRowOrder>* order) {
    ServerRows out;
    out.read.fields = conn.ReadRowsWithOnePlan(
        sql, {user, user},
        [&](const std::vector<suite::FieldInfo>& fields) {
            out.announced = fields;
            if (order) *order = std::make_unique<BalanceRowOrder>(fields);
        },
        [&](const suite::SqlRow& row) {
            out.read.rows.push_back(suite::FlexGrid::CellsOf(row, row.Size()));
            if (order) (*order)->Add(row);
        });
    return out;
}

// The user's balance rows of a part (of `parts`, by their plan), unordered, and their order.
struct ServerPart {
    ServerRows rows;
    std::unique_ptr<BalanceRowOrder> order;
};

// Parts by the plan, the work table's first column: a row of another part is passed over without
// its other columns being taken apart.
ServerPart ReadServerPart(suite::Connection& conn, const std::string& user, int part, int parts) {
    const std::string n = std::to_string(parts), k = std::to_string(part);
    const std::string condition = parts == 1 ? std::string()
                                  : part == 0 ? " and (id is null or id % " + n + " = 0)"
                                              : " and id % " + n + " = " + k;
    ServerPart out;
    out.rows = ReadServerRows(conn, ListQuery(condition, " and 1 = 0", ""), user, &out.order);
    return out;
}

// The user's balance rows unordered, read in `parts` parts side by side where sessions of their
// own can read them: the reading of the wide rows takes longer than the server's part of it. The
// user's lock of the work tables, held meanwhile, keeps a summary of the same user elsewhere from
// replacing them between the parts.
ServerPart ReadServerRowsInParts(suite::Connection& conn, const std::string& user, int parts) {
    if (parts < 2 || !suite::CanReadAsideOnServer(conn, conn.InTransaction(), parts - 1))
        return ReadServerPart(conn, user, 0, 1);
    conn.BeginTrans(suite::TransactionLocks::Keys);
    try {
        conn.LockKeys({WorkTablesLockKey(user)});
        std::vector<suite::AsideRead<ServerPart>> later;
        later.reserve(static_cast<size_t>(parts - 1));
        for (int part = 1; part < parts; ++part)
            later.emplace_back(conn.ConnectionString(), [user, part, parts](suite::Connection& c) {
                return ReadServerPart(c, user, part, parts);
            });
        ServerPart all = ReadServerPart(conn, user, 0, parts);
        for (auto& read : later) {
            ServerPart part = read.Take(conn);
            if (all.order && part.order) all.order->Append(*part.order);
            auto& into = all.rows.read.rows;
            into.insert(into.end(), std::make_move_iterator(part.rows.read.rows.begin()),
                        std::make_move_iterator(part.rows.read.rows.end()));
        }
        conn.CommitTrans();
        return all;
    } catch (...) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
}

// The server reads the balance rows and they are put in order here; where they cannot be ordered
// here exactly, the server sorts them. The subtotal rows are formed from the ordered rows; where
// they cannot be formed exactly here, the server forms them in the one statement.
void ShowServerList(suite::Connection& conn, const std::string& user, suite::ListControl& list, int parts) {
    ServerPart read = ReadServerRowsInParts(conn, user, parts);
    ServerRows& rows = read.rows;
    std::unique_ptr<BalanceRowOrder>& order = read.order;
    if (order && order->Ordered()) {
        const std::vector<size_t> places = order->Order();
        Rows ordered;
        ordered.reserve(rows.read.rows.size());
        for (size_t at : places) ordered.push_back(std::move(rows.read.rows[at]));
        rows.read.rows.swap(ordered);
        rows.read.fields = order->TypedIn(places);
    } else if (order) {
        rows = ReadServerRows(conn, ServerListQuery(" and 1 = 0"), user, nullptr);
    }
    FormedSubtotals subtotals = FormSubtotals(KeysOf(rows.announced), rows.read.rows, parts);
    const bool any = !rows.read.rows.empty();
    if (!rows.announced.empty()) {
        list.ShowRows(rows.announced, std::move(rows.read.rows));
        list.TypeColumnsFrom(rows.read.fields);
    }
    if (!any) return;
    if (subtotals.exact)
        list.InsertRows(subtotals.before, std::move(subtotals.rows));
    else
        list.ShowQuery(conn, ServerListQuery(""), {user, user});
}

}  // namespace

std::string UserItemColumns(const std::string& open, const std::string& close) {
    std::string out;
    auto add = [&](const std::string& name) { out += (out.empty() ? "" : ", ") + open + name + close; };
    for (int i = 1; i <= 16; ++i) add("cdefine" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) add("cfree" + std::to_string(i));
    for (int i = 22; i <= 37; ++i) add("cdefine" + std::to_string(i));
    return out;
}

std::string BalanceListQuery() { return ListQuery("", ""); }

int BalanceListParts() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)); }

void ShowBalanceList(suite::Connection& conn, const std::string& user, suite::ListControl& list, int parts) {
    if (conn.Can().sortsLargeSets) {
        ShowServerList(conn, user, list, parts);
        return;
    }
    // Uncommitted rows of the caller's transaction are seen on its connection only.
    if (!suite::CanReadAside(conn, conn.InTransaction())) {
        ShowParts(list, ReadParts(conn, user, RangesBetween({})));
        return;
    }
    // The pages the summary left in the connection's cache go back to the heap first, which keeps
    // them: the first part's rows are made there. The other parts' rows are made in the heaps of
    // their readers' threads, which hold what the summary's readers aside freed: cut from blocks of
    // their own, they added to that memory instead of reusing it.
    suite::ReturnCachedPages(conn);
    // The items are read in parts: the first part's rows on the station's connection, while
    // connections of their own read the other parts' rows; each part then groups its subtotals
    // from the rows its connection has just read. The write lock, held meanwhile, keeps other
    // stations from committing, so the parts show one state of the account. The first part is
    // read through a mapping of the file too.
    const suite::MappedReads mapped(conn);
    conn.BeginTrans();
    try {
        std::vector<ItemRange> ranges = ListParts(conn, user, parts);
        std::vector<PartRows> read = ReadParts(conn, user, ranges);
        if (!std::all_of(read.begin(), read.end(), [](const PartRows& part) { return part.rows.asIndexed; })) {
            read.clear();
            for (ItemRange& range : ranges) range.stored.reset();
            read = ReadParts(conn, user, ranges);
        }
        conn.CommitTrans();
        ShowParts(list, std::move(read));
    } catch (...) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
}

}  // namespace balance
