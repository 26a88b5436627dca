#include "balance/balance_list.h"

#include <future>
#include <optional>

#include "balance/balance_support.h"

namespace balance {
namespace {

constexpr const char* kBalanceRows = "select '' as selcol, * from qv_matter where cuser = ?";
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
// item's rows together with its subtotal row.
std::string ListQuery(const std::string& subtotalCondition) {
    return std::string("select * from (") + kBalanceRows + " union all" + SubtotalRows(subtotalCondition) +
           ") order by lower(case when selcol is null then substr(cinvcode, 1, length(cinvcode) - 2)"
           " else cinvcode end), selcol is null, dduedate, ccode, autoid";
}

using Rows = std::vector<suite::FlexGrid::Cells>;

// The subtotal rows in item order (the grouping reads the user's rows by item already), as the
// list keeps them.
Rows ReadSubtotals(suite::Connection& conn, const std::string& user) {
    Rows rows;
    conn.ReadRows(SubtotalRows() + " order by cinvcode", {user}, nullptr,
                  [&](const suite::SqlRow& row) { rows.push_back(suite::FlexGrid::CellsOf(row, row.Size())); });
    return rows;
}

// Item codes in list order: no code first, then the engine's NOCASE order.
bool CodeBefore(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && b;
    return suite::CompareNoCase(*a, *b) < 0;
}

std::optional<std::string> SubtotalCode(const suite::FlexGrid::Cells& row) {
    const suite::CompactText& code = row[kCodeColumn];
    if (code.IsNull()) return std::nullopt;
    const std::string_view suffix = kSubtotalSuffix;
    return std::string(code.View().substr(0, code.View().size() - suffix.size()));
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

std::string BalanceListQuery() { return ListQuery(""); }

void ShowBalanceList(suite::Connection& conn, const std::string& user, suite::ListControl& list) {
    // The server sorts the union itself; its letter-case order is its own.
    if (conn.GetDialect() == suite::Dialect::Server) {
        list.ShowQuery(conn, BalanceListQuery(), {user, user});
        return;
    }
    // The subtotals take as long to group as the balance rows to read: on a connection of their own
    // they are grouped meanwhile, unless uncommitted rows of the caller's transaction are to be seen.
    Rows subtotals;
    std::future<Rows> aside;
    if (conn.InTransaction() || conn.ConnectionString().empty())
        subtotals = ReadSubtotals(conn, user);
    else
        aside = std::async(std::launch::async, [text = conn.ConnectionString(), user] {
            suite::Connection reader;
            reader.Open(text);
            return ReadSubtotals(reader, user);
        });
    std::vector<std::optional<std::string>> codes;
    // The list's own statement without its subtotal rows: the same columns, typed alike, in the same order.
    list.ShowQuery(conn, ListQuery(" and 1 = 0"), {user, user},
                   [&](const suite::SqlRow& row) {
                       if (row.Kind(kCodeColumn) == suite::FieldValue::Kind::Null)
                           codes.emplace_back();
                       else
                           codes.emplace_back(std::string(row.Text(kCodeColumn)));
                   });
    if (aside.valid()) {
        try {
            subtotals = aside.get();
        } catch (const suite::DbError&) {
            subtotals = ReadSubtotals(conn, user);  // a connection of its own could not be had
        }
    }

    // Each subtotal row goes below the last balance row whose item does not come after its own.
    std::vector<int> before;
    before.reserve(subtotals.size());
    size_t next = 0;
    for (const auto& subtotal : subtotals) {
        const std::optional<std::string> code = SubtotalCode(subtotal);
        while (next < codes.size() && !CodeBefore(code, codes[next])) ++next;
        before.push_back(static_cast<int>(next) + 1);
    }
    list.InsertRows(before, std::move(subtotals));
}

}  // namespace balance
