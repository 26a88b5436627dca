#include "suite/controls/list_pager.h"

#include <algorithm>

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/base/number_format.h"
#include "suite/base/session.h"
#include "suite/console/interaction.h"
#include "suite/db/sql_text.h"

namespace suite {

void ListPager::Setup(Connection& conn, std::shared_ptr<IPagedivConi> condition) {
    conn_ = &conn;
    condition_ = std::move(condition);
    page_ = 0;
    pageKnown_ = true;
    after_ = 0;
    total_ = 0;
    exact_ = true;
    countedAll_ = false;
    rows_ = Recordset();
    listKeys_.reset();
    nextWalkPlanned_.clear();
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

namespace {

// The key's value in the row as a parameter of the same kind.
Param KeyParam(const FieldValue& value) {
    if (value.GetKind() == FieldValue::Kind::Integer) return value.Int();
    return value.Text();
}

// "?,?,…": `count` places for values.
std::string Marks(size_t count) {
    std::string marks;
    for (size_t i = 0; i < count; ++i) marks += i == 0 ? "?" : ",?";
    return marks;
}

const FieldValue* KeyOf(const Recordset& rows, const std::string& key, bool last) {
    int column = rows.FieldIndex(key.substr(key.rfind('.') == std::string::npos ? 0 : key.rfind('.') + 1));
    if (column < 0 || rows.Rows().empty()) return nullptr;
    const FieldValue& value = rows.Rows()[last ? rows.Rows().size() - 1 : 0][static_cast<size_t>(column)];
    return value.IsNull() ? nullptr : &value;
}

}  // namespace

int32_t ListPager::PageCount() const {
    int32_t size = PageSize();
    if (!exact_) return std::max(total_ / size, 1);
    return total_ <= 0 ? 1 : (total_ + size - 1) / size;
}

std::string ListPager::RecordCountText() const {
    const std::string number = ApplyNumberFormat(std::to_string(total_), exact_ ? "0" : "#,##0");
    return exact_ ? number : number + "+";
}

int32_t ListPager::Bound() const { return std::max(kCountedAtOnce, PageSize()); }

void ListPager::Count() {
    listKeys_.reset();  // counted anew: the pages walk the key again
    auto count = conn_->Scalar(CountSql());
    total_ = count ? static_cast<int32_t>(count->Int()) : 0;
    exact_ = true;
    countedAll_ = true;
}

void ListPager::CountUpToBound() {
    listKeys_.reset();
    const int32_t bound = Bound();
    auto count = conn_->Scalar(BoundedCountSql(bound));
    const int32_t counted = count ? static_cast<int32_t>(count->Int()) : 0;
    exact_ = counted <= bound;
    total_ = exact_ ? counted : bound;
    countedAll_ = false;
}

void ListPager::CountAgain() {
    if (countedAll_) Count();
    else CountUpToBound();
}

bool ListPager::LastPage() {
    Require(conn_ != nullptr, "分页连接未设置");
    if (page_ == 0) CountUpToBound();
    if (exact_) return GoToPage(PageCount());
    const std::string key = PagingKey();
    if (key.empty()) {
        // Rows in an order of the list's own: counted, then the page by its number.
        Count();
        return GoToPage(PageCount());
    }
    Recordset rows = FetchByKey(key, "", nullptr, PageSize(), true);
    if (static_cast<int32_t>(rows.RecordCount()) < PageSize()) {
        // Fewer rows than the bound now: rows went since the count.
        CountUpToBound();
        page_ = 0;
        pageKnown_ = true;
        return GoToPage(PageCount());
    }
    condition_->SetPageConi(PageSize(), 0);
    rows_ = std::move(rows);
    page_ = std::max(page_, 1);
    pageKnown_ = false;
    after_ = 0;
    Deliver();
    return true;
}

bool ListPager::StepFromEnd(bool forward) {
    const std::string key = PagingKey();
    if (forward && after_ == 0) return false;
    const FieldValue* from = KeyOf(rows_, key, forward);
    if (!from) return false;
    Recordset rows = FetchByKey(key, forward ? ">" : "<", from, PageSize(), !forward);
    const int32_t got = static_cast<int32_t>(rows.RecordCount());
    if (!forward && got < PageSize()) {
        // The start of the list: every row is known now, and the pages are numbered from the first.
        total_ = got + static_cast<int32_t>(rows_.RecordCount()) + after_;
        exact_ = true;
        countedAll_ = total_ > Bound();
        pageKnown_ = true;
        if (got == 0) {
            page_ = 1;  // the page shown begins the list
            return false;
        }
        page_ = 0;  // the first page afresh, not from the keys of the page shown
        condition_->SetPageConi(PageSize(), 1);
        return Show(1, Fetch(1));
    }
    if (forward && got < PageSize()) {
        // Rows went since: the last page there is.
        return LastPage();
    }
    after_ += forward ? -got : static_cast<int32_t>(rows_.RecordCount());
    rows_ = std::move(rows);
    Deliver();
    return true;
}

void ListPager::CountAll() {
    Require(conn_ != nullptr, "分页连接未设置");
    if (site_.ui) site_.ui->Notice("正在统计全部记录, 记录多时可能需要一些时间");
    Count();
    if (!pageKnown_) {
        // The last page stays the last; another, the page that holds its first row.
        const int32_t first = std::max(total_ - after_ - static_cast<int32_t>(rows_.RecordCount()), 0);
        const int32_t page = after_ == 0 ? PageCount() : std::min(first / PageSize() + 1, PageCount());
        pageKnown_ = true;
        page_ = 0;  // read afresh, not from the keys of the page shown
        condition_->SetPageConi(PageSize(), page);
        Show(page, Fetch(page));
        return;
    }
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

std::string ListPager::KeyWalkSource(const std::string& key, const char* compare, bool fromEnd, bool from) const {
    const std::string select = key;
    const std::string order = " order by " + key + (fromEnd ? " desc" : "");
    const std::string where = Bracket(condition_->Where());
    const std::string source = condition_->From();
    const std::string past = from ? key + " " + compare + " ?" : std::string();
    if (longList_ && !where.empty() && !conn_->Can().sortsLargeSets && IsColumnReference(source) &&
        source.find('.') == std::string::npos) {
        // This engine would gather every row an index of the condition finds and sort them all for
        // one page (a department's quarter of a million lines for 50). Instead: the source's rows
        // in key order, the condition applied to them as they come, so that the walk stops with
        // the page; the inner limit keeps the engine from moving the condition inside. Named as
        // the source, for a condition that names it.
        const std::string walk =
            "select * from " + source + (past.empty() ? "" : " where " + past) + order + " limit -1";
        return "select " + select + " from (" + walk + ") " + source + " where " + where;
    }
    std::string sql = "select " + select + " from " + source;
    std::string all = where;
    if (!past.empty()) all += (all.empty() ? "" : " and ") + past;
    if (!all.empty()) sql += " where " + all;
    return sql + order;
}

// The page's keys first, then its rows by those keys. Walking the key reads the key alone, which
// a server plans in a moment whichever way and from wherever the walk goes (the joins that only
// bring columns drop out); the rows of any page are read by one statement, whose plan (the
// source's joins, dear to make) is made once, when the list is first shown.
Recordset ListPager::FetchByKey(const std::string& key, const char* compare, const FieldValue* from, int32_t rows,
                                bool fromEnd) {
    Params params;
    if (from) params.push_back(KeyParam(*from));
    // The row count is part of the statement: a server plans a limit given as a parameter for a
    // tenth of the source, so on a large list its kept plan looked dearer than planning anew.
    const std::string sql = KeyWalkSource(key, compare, fromEnd, from != nullptr) + " limit " + std::to_string(rows);
    if (from || fromEnd) return RowsOfKeys(key, conn_->QueryWithOnePlan(sql, params));
    // The first page: the walk to the next page goes along, from no key (it finds nothing), so
    // that its plan is made now rather than on the person's first next press.
    const std::string next = KeyWalkSource(key, ">", false, true) + " limit " + std::to_string(PageSize());
    if (next == nextWalkPlanned_) return RowsOfKeys(key, conn_->QueryWithOnePlan(sql, params));
    std::vector<Recordset> read = conn_->QueryAllWithOnePlan({{sql, params}, {next, {Null{}}}});
    nextWalkPlanned_ = next;
    return RowsOfKeys(key, read.front());
}

Recordset ListPager::RowsOfKeys(const std::string& key, const Recordset& keys) {
    // A page's worth of keys, those past the page's rows no value, so that every page is the
    // same statement.
    const auto size = static_cast<size_t>(std::max<int32_t>(PageSize(), static_cast<int32_t>(keys.RecordCount())));
    Params among(size, Null{});
    size_t next = 0;
    for (const auto& row : keys.Rows())
        if (!row.empty() && !row[0].IsNull()) among[next++] = KeyParam(row[0]);
    const std::string sql = "select " + condition_->SelectConi() + " from " + condition_->From() + " where " + key +
                            " in (" + Marks(size) + ") order by " + key;
    return conn_->QueryWithOnePlan(sql, among);
}

Recordset ListPager::FetchAmongKeys(const std::string& key, int32_t page) {
    const std::string among = Marks(listKeys_->size());
    // The page's place is a value: every page of the list is the same statement, planned once.
    const std::string sql = "select " + condition_->SelectConi() + " from " + condition_->From() + " where " +
                            Bracket(condition_->RowWhere()) + " and " +
                            (among.empty() ? std::string("1=0") : key + " in (" + among + ")") + " order by " + key +
                            " limit " + std::to_string(PageSize()) + " offset ?";
    Params params = *listKeys_;
    params.push_back(static_cast<long long>(page - 1) * PageSize());
    return conn_->QueryWithOnePlan(sql, params);
}

Recordset ListPager::Fetch(int32_t page) {
    const std::string key = PagingKey();
    if (!key.empty() && listKeys_) return FetchAmongKeys(key, page);
    if (!key.empty()) {
        const int32_t rows = RowsOnPage(page);
        // From the keys of the page shown, when its number is known.
        if (page_ > 0 && pageKnown_ && page == page_ + 1) {
            if (const FieldValue* last = KeyOf(rows_, key, true)) return FetchByKey(key, ">", last, rows, false);
        } else if (page_ > 0 && pageKnown_ && page == page_ - 1) {
            if (const FieldValue* first = KeyOf(rows_, key, false)) return FetchByKey(key, "<", first, rows, true);
        }
        if (page == 1) return FetchByKey(key, "", nullptr, rows, false);
        if (exact_ && page == PageCount()) return FetchByKey(key, "", nullptr, rows, true);
    }
    return conn_->Query(PageSql(), {static_cast<long long>(PageSize()), static_cast<long long>(page - 1) * PageSize()});
}

bool ListPager::GoToPage(int32_t page) {
    Require(conn_ != nullptr, "分页连接未设置");
    if (page_ == 0 && page == 1) return ShowFirstPage();
    if (page_ == 0) CountUpToBound();
    if (page < 1 || (page_ > 0 && exact_ && page > PageCount())) return false;
    if (exact_ && page > PageCount()) page = PageCount();
    condition_->SetPageConi(PageSize(), page);
    return Show(page, Fetch(page));
}

// A first page that is not full is the whole list: counting would read the rows again.
bool ListPager::ShowFirstPage() {
    exact_ = false;
    total_ = 0;
    pageKnown_ = true;
    longList_ = false;
    listKeys_.reset();
    condition_->SetPageConi(PageSize(), 1);
    const std::string key = PagingKey();
    if (!key.empty() && !Bracket(condition_->Where()).empty()) return ShowFirstPageFromKeys(key);
    Recordset rows = Fetch(1);
    const auto got = static_cast<int32_t>(rows.RecordCount());
    if (got < PageSize()) {
        total_ = got;
        exact_ = true;
        countedAll_ = false;
    } else {
        CountUpToBound();
    }
    return Show(1, std::move(rows));
}

bool ListPager::ShowFirstPageFromKeys(const std::string& key) {
    const int32_t bound = Bound();
    Recordset keys = conn_->Query("select " + key + " from " + condition_->KeySource() + " where " +
                                  Bracket(condition_->Where()) + " limit " + std::to_string(bound + 1));
    const auto met = static_cast<int32_t>(keys.RecordCount());
    countedAll_ = false;
    if (met > bound) {
        total_ = bound;
        longList_ = true;
        return Show(1, FetchByKey(key, "", nullptr, PageSize(), false));
    }
    total_ = met;
    exact_ = true;
    // Every row of the list is among these keys: its pages are read by them, not by the condition
    // alone, which may have to read the whole source again to find them.
    listKeys_.emplace();
    for (const auto& row : keys.Rows())
        if (!row.empty() && !row[0].IsNull()) listKeys_->push_back(KeyParam(row[0]));
    return Show(1, FetchAmongKeys(key, 1));
}

bool ListPager::Show(int32_t page, Recordset rows) {
    const int32_t got = static_cast<int32_t>(rows.RecordCount());
    if (got < RowsOnPage(page)) {
        if (!exact_ && page > 1 && (got > 0 || (pageKnown_ && page == page_ + 1))) {
            // Past the bound, the end of the list: the rows before it are all known.
            total_ = (page - 1) * PageSize() + got;
            exact_ = true;
            if (got == 0) return false;
        } else if (!exact_ && page > 1) {
            return false;  // no such page, as far as anyone has counted
        } else {
            // Rows went since the count: count again and show the last page there is.
            CountAgain();
            if (page > PageCount()) {
                page = PageCount();
                condition_->SetPageConi(PageSize(), page);
            }
            rows = conn_->Query(PageSql(), {static_cast<long long>(PageSize()),
                                            static_cast<long long>(page - 1) * PageSize()});
        }
    } else if (!exact_) {
        total_ = std::max(total_, page * PageSize());
    }
    rows_ = std::move(rows);
    page_ = page;
    pageKnown_ = true;
    after_ = 0;
    Deliver();
    return true;
}

void ListPager::Deliver() {
    if (site_.log)
        site_.log->Append("ListPager", "GetData", {std::to_string(PageCurrent()), std::to_string(PageSize())},
                          RecordCountText());
    if (AfterGetData) AfterGetData(rows_, total_);
}

bool PagedivCtl::UserCount() {
    if (!pager_) return false;
    pager_->CountAll();
    return true;
}

std::string PagedivCtl::Draw() const {
    if (!pager_) return {};
    const int32_t page = pager_->PageCurrent();
    return "第 " + (page > 0 ? std::to_string(page) : std::string("…")) + "/" + std::to_string(pager_->PageCount()) +
           (pager_->RecordCountExact() ? "" : "+") + " 页  共 " + pager_->RecordCountText() + " 条";
}

}  // namespace suite
