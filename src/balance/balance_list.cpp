#include "balance/balance_list.h"

#include <optional>

#include "balance/balance_support.h"
#include "suite/aside_read.h"

namespace balance {
namespace {

constexpr int kCodeColumn = 2;  // selcol, id, cinvcode
// The page cache of a connection that reads a part of the list aside: the list itself holds the
// rows, and a large cache on each would double the memory a large list takes.
constexpr const char* kAsideCache = "PRAGMA cache_size=-8000;";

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
// the subtotals are made of.
std::string ListQuery(const std::string& balanceCondition, const std::string& subtotalCondition) {
    return "select * from (select '' as selcol, * from qv_matter where cuser = ?" + balanceCondition +
           " union all" + SubtotalRows(subtotalCondition) +
           ") order by lower(case when selcol is null then substr(cinvcode, 1, length(cinvcode) - 2)"
           " else cinvcode end), selcol is null, dduedate, ccode, autoid";
}

// The list's own statement without its subtotal rows: the same columns, typed alike, in the same
// order; `condition` narrows them to a range of items.
std::string BalanceRowsQuery(const std::string& condition) { return ListQuery(condition, " and 1 = 0"); }

using Rows = std::vector<suite::FlexGrid::Cells>;
using Code = std::optional<std::string>;

Code CodeOf(const suite::SqlRow& row) {
    if (row.Kind(kCodeColumn) == suite::FieldValue::Kind::Null) return std::nullopt;
    return std::string(row.Text(kCodeColumn));
}

// Balance rows read apart from the list, as it keeps them, with their item codes and the column
// types their values gave.
struct BalanceRows {
    Rows rows;
    std::vector<Code> codes;
    std::vector<suite::FieldInfo> fields;
};

BalanceRows ReadBalanceRows(suite::Connection& conn, const std::string& sql, const suite::Params& params) {
    BalanceRows out;
    out.fields = conn.ReadRows(sql, params, nullptr, [&](const suite::SqlRow& row) {
        out.rows.push_back(suite::FlexGrid::CellsOf(row, row.Size()));
        out.codes.push_back(CodeOf(row));
    });
    return out;
}

// A range of the user's items: all of them, those before a code (and those without one) or those
// from a code on, as a condition over qv_matter and its parameters.
struct ItemRange {
    std::string condition;
    suite::Params params;
};

ItemRange AllItems() { return {"", {}}; }
ItemRange ItemsBefore(const std::string& code) { return {" and (cinvcode is null or cinvcode < ?)", {code}}; }
ItemRange ItemsFrom(const std::string& code) { return {" and cinvcode >= ?", {code}}; }

// The user first, then the range's parameters, then `after`.
suite::Params WithRange(const std::string& user, const ItemRange& range, suite::Params after = {}) {
    suite::Params params{user};
    params.insert(params.end(), range.params.begin(), range.params.end());
    params.insert(params.end(), after.begin(), after.end());
    return params;
}

// The subtotal rows of a range of items in item order (the grouping reads the user's rows by item
// already), as the list keeps them.
Rows ReadSubtotals(suite::Connection& conn, const std::string& user, const ItemRange& range) {
    Rows rows;
    conn.ReadRows(SubtotalRows(range.condition) + " order by cinvcode", WithRange(user, range), nullptr,
                  [&](const suite::SqlRow& row) { rows.push_back(suite::FlexGrid::CellsOf(row, row.Size())); });
    return rows;
}

// Item codes in list order: no code first, then the engine's NOCASE order.
bool CodeBefore(const Code& a, const Code& b) {
    if (!a || !b) return !a && b;
    return suite::CompareNoCase(*a, *b) < 0;
}

Code SubtotalCode(const suite::FlexGrid::Cells& row) {
    const suite::CompactText& code = row[kCodeColumn];
    if (code.IsNull()) return std::nullopt;
    const std::string_view suffix = kSubtotalSuffix;
    return std::string(code.View().substr(0, code.View().size() - suffix.size()));
}

// The item code at the middle of the user's balance rows: the rows of the items before it and
// of the items from it on are read side by side. None when the rows have no code.
Code MiddleCode(suite::Connection& conn, const std::string& user) {
    auto code = conn.Scalar(
        "select cinvcode from qv_matter where cuser = ? and cinvcode is not null order by cinvcode"
        " limit 1 offset (select count(*) / 2 from qv_matter where cuser = ? and cinvcode is not null)",
        {user, user});
    if (!code || code->IsNull()) return std::nullopt;
    return code->Text();
}

// Puts the later balance rows and the subtotal rows in among the `shown` balance rows the list
// holds (the first ones): every subtotal row below the last balance row whose item does not come
// after its own.
void PlaceRows(suite::ListControl& list, std::vector<Code> codes, BalanceRows later, Rows subtotals) {
    const size_t shown = codes.size();
    codes.insert(codes.end(), std::make_move_iterator(later.codes.begin()), std::make_move_iterator(later.codes.end()));
    std::vector<int> before;
    Rows rows;
    before.reserve(later.rows.size() + subtotals.size());
    rows.reserve(before.capacity());
    size_t next = 0;
    auto passBalanceRow = [&] {
        if (next >= shown) {
            before.push_back(static_cast<int>(shown) + 1);
            rows.push_back(std::move(later.rows[next - shown]));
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
    list.TypeColumnsFrom(later.fields);
}

// Balance rows read into the list, their item codes kept.
std::vector<Code> ShowBalanceRows(suite::Connection& conn, suite::ListControl& list, const std::string& sql,
                                  const suite::Params& params) {
    std::vector<Code> codes;
    list.ShowQuery(conn, sql, params, [&](const suite::SqlRow& row) { codes.push_back(CodeOf(row)); });
    return codes;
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

void ShowBalanceList(suite::Connection& conn, const std::string& user, suite::ListControl& list) {
    // The server sorts the union itself; its letter-case order is its own.
    if (conn.GetDialect() == suite::Dialect::Server) {
        list.ShowQuery(conn, BalanceListQuery(), {user, user});
        return;
    }
    // Uncommitted rows of the caller's transaction are seen on its connection only.
    if (conn.InTransaction() || conn.ConnectionString().empty()) {
        Rows subtotals = ReadSubtotals(conn, user, AllItems());
        PlaceRows(list, ShowBalanceRows(conn, list, BalanceRowsQuery(""), {user, user}), {}, std::move(subtotals));
        return;
    }
    // The items are read in two halves: the first half's rows into the list, while connections of
    // their own read the second half's rows and group each half's subtotals. The write lock, held
    // meanwhile, keeps other stations from committing, so the parts show one state of the account.
    // The pages the summary left in the connection's cache are given back first: the list takes
    // as much memory again.
    conn.ExecuteScript("PRAGMA shrink_memory;");
    conn.BeginTrans();
    try {
        const Code middle = MiddleCode(conn, user);
        const ItemRange first = middle ? ItemsBefore(*middle) : AllItems();
        const std::string text = conn.ConnectionString();
        using Subtotals = suite::AsideRead<Rows>;
        std::vector<Subtotals> subtotals;
        subtotals.emplace_back(
            text, [user, first](suite::Connection& c) { return ReadSubtotals(c, user, first); }, kAsideCache);
        std::optional<suite::AsideRead<BalanceRows>> later;
        if (middle) {
            const ItemRange second = ItemsFrom(*middle);
            subtotals.emplace_back(
                text, [user, second](suite::Connection& c) { return ReadSubtotals(c, user, second); }, kAsideCache);
            later.emplace(
                text,
                [user, second](suite::Connection& c) {
                    return ReadBalanceRows(c, BalanceRowsQuery(second.condition), WithRange(user, second, {user}));
                },
                kAsideCache);
        }
        std::vector<Code> codes =
            ShowBalanceRows(conn, list, BalanceRowsQuery(first.condition), WithRange(user, first, {user}));
        BalanceRows laterRows = later ? later->Take(conn) : BalanceRows{};
        Rows subtotalRows;
        for (Subtotals& part : subtotals) {
            Rows rows = part.Take(conn);
            subtotalRows.insert(subtotalRows.end(), std::make_move_iterator(rows.begin()),
                                std::make_move_iterator(rows.end()));
        }
        conn.CommitTrans();
        PlaceRows(list, std::move(codes), std::move(laterRows), std::move(subtotalRows));
    } catch (...) {
        if (conn.InTransaction()) conn.RollbackTrans();
        throw;
    }
}

}  // namespace balance
