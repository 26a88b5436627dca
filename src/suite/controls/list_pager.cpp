#include "suite/controls/list_pager.h"

#include <algorithm>

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/base/number_format.h"
#include "suite/base/session.h"
#include "suite/db/sql_text.h"

namespace suite {

void ListPager::Setup(Connection& conn, std::shared_ptr<IPagedivConi> condition) {
    conn_ = &conn;
    condition_ = std::move(condition);
    page_ = 0;
    total_ = 0;
    exact_ = true;
    rows_ = Recordset();
}

std::string ListPager::Body() const {
    Require(condition_ != nullptr, "分页条件未设置");
    std::string executed = condition_->GetExecuteSQL();
    if (!executed.empty()) return "select * from (" + executed + ") paged";
    std::string sql = "select " + condition_->SelectConi() + " from " + condition_->From();
    std::string where = Bracket(condition_->Where());
    if (!where.empty()) sql += " where " + where;
    if (!condition_->GroupBy().empty()) sql += " group by " + condition_->GroupBy();
    return sql;
}

std::string ListPager::AllSql() const {
    std::string order = condition_ ? condition_->OrderID() : std::string();
    if (order.empty() && condition_) order = condition_->RealPrimaryKey();
    std::string sql = Body();
    return order.empty() ? sql : sql + " order by " + order;
}

std::string ListPager::PageSql() const { return AllSql() + " limit ? offset ?"; }

void ListPager::ReadAll(const Connection::SqlRowSink& eachRow) {
    Require(conn_ != nullptr, "分页连接未设置");
    conn_->ReadRows(AllSql(), {}, {}, eachRow);
}

std::string ListPager::CountSql() const {
    Require(condition_ != nullptr, "分页条件未设置");
    if (!condition_->GetExecuteSQL().empty() || !condition_->GroupBy().empty())
        return "select count(*) from (" + Body() + ") counted";
    std::string sql = "select count(*) from " + condition_->From();
    std::string where = Bracket(condition_->Where());
    return where.empty() ? sql : sql + " where " + where;
}

std::string ListPager::BoundedCountSql(int32_t bound) const {
    Require(condition_ != nullptr, "分页条件未设置");
    std::string rows;
    if (!condition_->GetExecuteSQL().empty() || !condition_->GroupBy().empty()) {
        rows = Body();
    } else {
        rows = "select 1 from " + condition_->From();
        std::string where = Bracket(condition_->Where());
        if (!where.empty()) rows += " where " + where;
    }
    return "select count(*) from (" + rows + " limit " + std::to_string(bound + 1) + ") counted";
}

int32_t ListPager::PageCount() const {
    int32_t size = PageSize();
    if (!exact_) return total_ / size;
    return total_ <= 0 ? 1 : (total_ + size - 1) / size;
}

std::string ListPager::RecordCountText() const {
    const std::string number = ApplyNumberFormat(std::to_string(total_), exact_ ? "0" : "#,##0");
    return exact_ ? number : number + "+";
}

int32_t ListPager::Bound() const { return std::max(kCountedAtOnce, PageSize()); }

void ListPager::Count() {
    auto count = conn_->Scalar(CountSql());
    total_ = count ? static_cast<int32_t>(count->Int()) : 0;
    exact_ = true;
}

void ListPager::CountUpToBound() {
    const int32_t bound = Bound();
    auto count = conn_->Scalar(BoundedCountSql(bound));
    const int32_t counted = count ? static_cast<int32_t>(count->Int()) : 0;
    exact_ = counted <= bound;
    total_ = exact_ ? counted : bound;
}

bool ListPager::LastPage() {
    Require(conn_ != nullptr, "分页连接未设置");
    if (!exact_) Count();
    return GoToPage(PageCount());
}

void ListPager::CountAll() {
    Require(conn_ != nullptr, "分页连接未设置");
    Count();
    if (page_ > PageCount()) {
        GoToPage(PageCount());
        return;
    }
    Deliver();
}

int32_t ListPager::RowsOnPage(int32_t page) const {
    if (page < PageCount() || !exact_) return PageSize();
    return total_ - (PageCount() - 1) * PageSize();
}

std::string ListPager::PagingKey() const {
    if (!keyPaging_ || !condition_ || !condition_->GetExecuteSQL().empty() || !condition_->GroupBy().empty())
        return {};
    std::string key = condition_->RealPrimaryKey();
    std::string order = condition_->OrderID();
    if (!IsColumnReference(key) || (!order.empty() && order != key)) return {};
    return key;
}

namespace {

// The key's value in the row as a parameter of the same kind.
Param KeyParam(const FieldValue& value) {
    if (value.GetKind() == FieldValue::Kind::Integer) return value.Int();
    return value.Text();
}

const FieldValue* KeyOf(const Recordset& rows, const std::string& key, bool last) {
    int column = rows.FieldIndex(key.substr(key.rfind('.') == std::string::npos ? 0 : key.rfind('.') + 1));
    if (column < 0 || rows.Rows().empty()) return nullptr;
    const FieldValue& value = rows.Rows()[last ? rows.Rows().size() - 1 : 0][static_cast<size_t>(column)];
    return value.IsNull() ? nullptr : &value;
}

}  // namespace

Recordset ListPager::FetchByKey(const std::string& key, const char* compare, const FieldValue* from, int32_t rows,
                                bool fromEnd) {
    std::string sql = "select " + condition_->SelectConi() + " from " + condition_->From();
    std::string where = Bracket(condition_->Where());
    Params params;
    if (from) {
        where += (where.empty() ? "" : " and ") + key + " " + compare + " ?";
        params.push_back(KeyParam(*from));
    }
    if (!where.empty()) sql += " where " + where;
    // The row count is part of the statement: a server plans a limit given as a parameter for a
    // tenth of the source, so on a large list its kept plan looked dearer than planning anew and
    // every page was planned again (the plan took longer than the read).
    sql += " order by " + key + (fromEnd ? " desc" : "") + " limit " + std::to_string(rows);
    Recordset page = conn_->Query(sql, params);
    if (!fromEnd) return page;
    std::vector<std::vector<FieldValue>> reversed(page.Rows().rbegin(), page.Rows().rend());
    return Recordset(page.Fields(), std::move(reversed));
}

Recordset ListPager::Fetch(int32_t page) {
    const std::string key = PagingKey();
    if (!key.empty() && page_ > 0) {
        const int32_t rows = RowsOnPage(page);
        if (page == page_ + 1) {
            if (const FieldValue* last = KeyOf(rows_, key, true)) return FetchByKey(key, ">", last, rows, false);
        } else if (page == page_ - 1) {
            if (const FieldValue* first = KeyOf(rows_, key, false)) return FetchByKey(key, "<", first, rows, true);
        }
        if (page == 1) return FetchByKey(key, "", nullptr, rows, false);
        if (exact_ && page == PageCount()) return FetchByKey(key, "", nullptr, rows, true);
    }
    return conn_->Query(PageSql(), {static_cast<long long>(PageSize()), static_cast<long long>(page - 1) * PageSize()});
}

bool ListPager::GoToPage(int32_t page) {
    Require(conn_ != nullptr, "分页连接未设置");
    if (page_ == 0) CountUpToBound();
    // A page past the bound: the total is counted now.
    if (!exact_ && page > PageCount()) Count();
    if (page < 1 || (page_ > 0 && page > PageCount())) return false;
    if (page > PageCount()) page = PageCount();
    condition_->SetPageConi(PageSize(), page);
    Recordset rows = Fetch(page);
    if (static_cast<int32_t>(rows.RecordCount()) < RowsOnPage(page)) {
        // Rows went since the count: count again and show the last page there is.
        Count();
        if (page > PageCount()) {
            page = PageCount();
            condition_->SetPageConi(PageSize(), page);
        }
        rows = conn_->Query(PageSql(), {static_cast<long long>(PageSize()),
                                        static_cast<long long>(page - 1) * PageSize()});
    }
    rows_ = std::move(rows);
    page_ = page;
    Deliver();
    return true;
}

void ListPager::Deliver() {
    if (site_.log)
        site_.log->Append("ListPager", "GetData", {std::to_string(page_), std::to_string(PageSize())},
                          RecordCountText());
    if (AfterGetData) AfterGetData(rows_, total_);
}

std::string PagedivCtl::Draw() const {
    if (!pager_) return {};
    return "第 " + std::to_string(pager_->PageCurrent()) + "/" + std::to_string(pager_->PageCount()) +
           (pager_->RecordCountExact() ? "" : "+") + " 页  共 " + pager_->RecordCountText() + " 条";
}

}  // namespace suite
