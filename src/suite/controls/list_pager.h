// Paging of a list's query. The pager reads the select list, source, key, condition and order
// of a paged list from a paging condition (IPagedivConi, implemented by the module's ClsPage),
// fetches one page at a time on the connection it was handed and raises AfterGetData with the
// page and the total row count. The paging control lets the person move between pages.
//
// The page query is
//   select <SelectConi> from <From> [where (<Where>)] [group by <GroupBy>]
//   order by <OrderID, else RealPrimaryKey> limit ? offset ?
// (GetExecuteSQL, when not empty, stands for everything before the order), and the total a count
// over the same source and condition. The condition travels as text and is bracketed here.
//
// When the pager runs, the rows are counted only up to a bound (kCountedAtOnce, or a page if that
// is more), so that a list of a million rows opens as fast as one of a thousand: beyond the bound
// the total is "1,000+" until the person asks for the count (CountAll). No page move counts every
// row: a page past the bound is read without a count (a short or empty page tells where the list
// ends, and then the total is known), and the last page of a list paged by key is read from the
// end (its last page of rows; its number is "…" until counted). A list whose key is unique and which is ordered by it alone
// may page by key (UseKeyPaging): the next and previous pages continue from the key of the
// page shown, the last page is read from the end, so that a page costs the same at any depth.
// A page walked by key reads its keys first and then its rows by those keys, with one statement
// for the rows of every page, which a server plans once (Connection::QueryWithOnePlan).
// Under a condition such a list first reads the keys the condition meets, up to the bound, in
// whatever order finds them quickest: a short list's pages are read by those keys (the rows are
// searched for once, not again for each page), and a long list's pages walk the key, which stops
// with the page however many rows the condition meets. The keys may be read from a lighter source
// than the rows (KeySource), and the rows found by them tested by the condition without what only
// helps to find them (RowWhere).
// Rows that went since the count are followed: a page that comes back short of what the count
// promised is counted again the way the total was known, and the last page there is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "suite/controls/control_site.h"
#include "suite/db/database.h"

namespace suite {

class IPagedivConi {
public:
    virtual ~IPagedivConi() = default;

    virtual std::string From() const = 0;
    virtual void SetFrom(const std::string& value) = 0;
    virtual std::string GetExecuteSQL() const = 0;
    virtual std::string GroupBy() const = 0;
    virtual void SetGroupBy(const std::string& value) = 0;
    virtual std::string OrderID() const = 0;
    virtual void SetOrderID(const std::string& value) = 0;
    virtual int32_t pageCurrent() const = 0;
    virtual int32_t pageSize() const = 0;
    virtual std::string RealPrimaryKey() const = 0;
    virtual void SetRealPrimaryKey(const std::string& value) = 0;
    virtual std::string RealTableName() const = 0;
    virtual void SetRealTableName(const std::string& value) = 0;
    virtual std::string SelectConi() const = 0;
    virtual void SetSelectConi(const std::string& value) = 0;
    // Page size and page (from 1) of the next fetch; true when taken.
    virtual bool SetPageConi(int32_t npageSize, int32_t pageCurrent) = 0;
    virtual std::string SumConi() const = 0;
    virtual void SetSumConi(const std::string& value) = 0;
    virtual std::string Where() const = 0;
    virtual void SetWhere(const std::string& value) = 0;
    // Where the keys the condition meets are searched for: a source that gives the same keys under
    // the same names for the condition, lighter to read; the source itself by default.
    virtual std::string KeySource() const { return From(); }
    // The condition as it tests rows already found by their keys: the same rows as Where(), which
    // may carry what only helps to find them (an index's narrowing).
    virtual std::string RowWhere() const { return Where(); }
};

class ListPager {
public:
    explicit ListPager(const ControlSite& site = {}) : site_(site) {}

    // A page arrived: its rows and the total row count of the query.
    std::function<void(Recordset&, int32_t)> AfterGetData;

    // The connection the pages are read on and the paging condition; the condition is kept, so a
    // window's own holder stays what it handed over.
    void Setup(Connection& conn, std::shared_ptr<IPagedivConi> condition);
    // Fetches the first page, counting the rows anew.
    void Run() {
        page_ = 0;
        GoToPage(1);
    }
    // The key names one row and the list has no order of its own: pages may be read by key.
    void UseKeyPaging(bool on = true) { keyPaging_ = on; }

    // Fetch the page and raise AfterGetData; a move past the first or last page does nothing.
    bool FirstPage() { return GoToPage(1); }
    bool PreviousPage() { return pageKnown_ ? GoToPage(page_ - 1) : StepFromEnd(false); }
    bool NextPage() { return pageKnown_ ? GoToPage(page_ + 1) : StepFromEnd(true); }
    // Read from the end when the list pages by key and its total is not known; otherwise (a list
    // paged by row number) the rows are counted first.
    bool LastPage();
    bool GoToPage(int32_t page);

    int32_t PageSize() const { return site_.pageSize > 0 ? site_.pageSize : 1; }
    // The page shown (from 1); 0 while its number is not known (read from the end, not counted).
    int32_t PageCurrent() const { return pageKnown_ ? page_ : 0; }
    // At least 1; while the total is not known exactly, the full pages known to be there.
    int32_t PageCount() const;
    // The total row count; while it is not known exactly, the rows known to be there (at least
    // the bound).
    int32_t RecordCount() const { return total_; }
    bool RecordCountExact() const { return exact_; }
    // "230", or "1,000+" while the total is not known exactly.
    std::string RecordCountText() const;
    // Counts every row of the condition (the person asked: it may take a while) and raises
    // AfterGetData with the page shown again, numbered; a page read from the end becomes the last
    // page, or the page that holds its first row when the person moved back from there.
    void CountAll();

    // Rows counted at once when the pager runs.
    static constexpr int32_t kCountedAtOnce = 1000;
    const Recordset& Page() const { return rows_; }

    // Every row of the condition in the list's order, each handed to the sink as it is read.
    void ReadAll(const Connection::SqlRowSink& eachRow);

    // The page statement and the count statement of a page.
    std::string PageSql() const;
    // The statement of every row, in the list's order.
    std::string AllSql() const;
    std::string CountSql() const;
    // The count of the rows up to `bound` + 1.
    std::string BoundedCountSql(int32_t bound) const;

private:
    std::string Body() const;
    void Count();
    void CountUpToBound();
    // Counts again as the total was known: every row when the person had asked, else up to the bound.
    void CountAgain();
    int32_t Bound() const;
    void Deliver();
    int32_t RowsOnPage(int32_t page) const;
    bool ShowFirstPage();
    // The first page of a list paged by key under a condition: the keys the condition meets are
    // read first, up to the bound and one more, in whatever order finds them quickest. Up to the
    // bound they are the whole list (its total), and the page is read by them; past it the list
    // is long, and its pages walk the key.
    bool ShowFirstPageFromKeys(const std::string& key);
    // Shows `rows` as page `page`; false (nothing shown) when the page has no rows although it should.
    bool Show(int32_t page, Recordset rows);
    // Moves from a page read from the end, whose number is not known.
    bool StepFromEnd(bool forward);
    // The key column when this page may be read by key; empty for OFFSET.
    std::string PagingKey() const;
    Recordset Fetch(int32_t page);
    Recordset FetchByKey(const std::string& key, const char* compare, const FieldValue* from, int32_t rows,
                         bool fromEnd);
    // The keys of a page walked along the key: from the list's own source, or where the engine
    // would rather sort all that the condition meets, from its rows in key order with the
    // condition applied after.
    std::string KeyWalkSource(const std::string& key, const char* compare, bool fromEnd, bool from) const;
    // The rows of `keys` (a page's worth at most), in key order.
    Recordset RowsOfKeys(const std::string& key, const Recordset& keys);
    // Page `page` of a list whose keys are all known (listKeys_).
    Recordset FetchAmongKeys(const std::string& key, int32_t page);

    ControlSite site_;
    Connection* conn_ = nullptr;
    std::shared_ptr<IPagedivConi> condition_;
    int32_t page_ = 0;
    bool pageKnown_ = true;  // false: the page was read from the end, before a count
    int32_t after_ = 0;      // rows after the page shown, while its number is not known
    int32_t total_ = 0;
    bool exact_ = true;
    bool countedAll_ = false;  // the total comes from counting every row
    Recordset rows_;
    bool keyPaging_ = false;
    bool longList_ = false;  // the condition met more rows than the bound when the list was run
    // The keys of every row of a list that met no more rows than the bound when it was run, until
    // it is counted again.
    std::optional<Params> listKeys_;
    // The walk to a next page whose plan was made along with a first page.
    std::string nextWalkPlanned_;
};

// The paging bar: bound to a pager, it moves between its pages for the person.
class PagedivCtl {
public:
    void Attach(std::shared_ptr<ListPager> pager) { pager_ = std::move(pager); }
    ListPager* Pager() const { return pager_.get(); }

    // Layout only.
    int Left = 0, Top = 0, Width = 0, Height = 360;
    bool Visible = true;

    // The person's page moves; false when there is no pager or no such page.
    bool UserFirstPage() { return pager_ && pager_->FirstPage(); }
    bool UserPreviousPage() { return pager_ && pager_->PreviousPage(); }
    bool UserNextPage() { return pager_ && pager_->NextPage(); }
    bool UserLastPage() { return pager_ && pager_->LastPage(); }
    bool UserGoToPage(int32_t page) { return pager_ && pager_->GoToPage(page); }
    // The person asks how many rows there are: told first that it may take a while.
    bool UserCount();

    // "第 2/5 页  共 230 条" ("第 2/20+ 页  共 1,000+ 条" before the count, "第 …/20+ 页  共 1,000+ 条"
    // on a page read from the end), empty without a pager.
    std::string Draw() const;

private:
    std::shared_ptr<ListPager> pager_;
};

}  // namespace suite
