/*
 * Turns a paging condition into a count statement and a page statement, runs both for the page
 * asked for, and keeps the rows, total and page number that the display text is made from. Setup
 * must come before GoToPage, which throws without a connection. A fetch counts afresh before it
 * reads, so the total follows rows added or removed in between.
 */
#include "list_pager.h"

#include "error.h"
#include "session.h"
#include "sql_text.h"

namespace suite {

void ListPager::Setup(Connection& conn, std::shared_ptr<IPagedivConi> condition) {
    conn_ = &conn;
    condition_ = std::move(condition);
    page_ = 0;
    total_ = 0;
    rows_ = Recordset();
}

std::string ListPager::Body() const {
    if (!condition_) throw Error(91, "分页条件未设置");
    std::string executed = condition_->GetExecuteSQL();
    if (!executed.empty()) return "select * from (" + executed + ") paged";
    std::string sql = "select " + condition_->SelectConi() + " from " + condition_->From();
    std::string where = Bracket(condition_->Where());
    if (!where.empty()) sql += " where " + where;
    if (!condition_->GroupBy().empty()) sql += " group by " + condition_->GroupBy();
    return sql;
}

// Orders by the key when OrderID is empty, since without an order the database is free to return
// rows differently at each fetch. The placeholders are size, then offset, as GoToPage binds them.
std::string ListPager::PageSql() const {
    std::string order = condition_ ? condition_->OrderID() : std::string();
    if (order.empty() && condition_) order = condition_->RealPrimaryKey();
    std::string sql = Body();
    if (!order.empty()) sql += " order by " + order;
    return sql + " limit ? offset ?";
}

std::string ListPager::CountSql() const {
    if (!condition_) throw Error(91, "分页条件未设置");
    // A count(*) beside group by would give one count per group, so such a statement is counted as
    // a subquery.
    if (!condition_->GetExecuteSQL().empty() || !condition_->GroupBy().empty())
        return "select count(*) from (" + Body() + ") counted";
    std::string sql = "select count(*) from " + condition_->From();
    std::string where = Bracket(condition_->Where());
    return where.empty() ? sql : sql + " where " + where;
}

// Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3. An empty list still has one page.
int32_t ListPager::PageCount() const {
    int32_t size = PageSize();
    return total_ <= 0 ? 1 : (total_ + size - 1) / size;
}

bool ListPager::GoToPage(int32_t page) {
    if (!conn_) throw Error(91, "分页连接未设置");
    // Before the first fetch page_ is 0 and no total is known, so only the lower bound is tested;
    // page 9 of 41 rows at 20 a page is brought back to 3 after the count.
    if (page < 1 || (page_ > 0 && page > PageCount())) return false;
    auto count = conn_->Scalar(CountSql());
    total_ = count ? static_cast<int32_t>(count->Int()) : 0;
    if (page > PageCount()) page = PageCount();  // rows went since the last page
    condition_->SetPageConi(PageSize(), page);
    rows_ = conn_->Query(PageSql(), {static_cast<long long>(PageSize()),
                                     static_cast<long long>(page - 1) * PageSize()});
    page_ = page;
    if (site_.log)
        site_.log->Append("ListPager", "GetData", {std::to_string(page), std::to_string(PageSize())},
                          std::to_string(total_));
    if (AfterGetData) AfterGetData(rows_, total_);
    return true;
}

std::string PagedivCtl::Draw() const {
    if (!pager_) return {};
    return "第 " + std::to_string(pager_->PageCurrent()) + "/" + std::to_string(pager_->PageCount()) + " 页  共 " +
           std::to_string(pager_->RecordCount()) + " 条";
}

}  // namespace suite
