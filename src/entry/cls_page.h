// The paging condition of the module's paged lists: a plain holder that the list window fills
// before the pager runs, and that the pager reads through IPagedivConi. The pager's own writes
// are ignored, so what the window set is what the pager gets.
#pragma once

#include <cstdint>
#include <string>

#include "suite/controls/list_pager.h"

namespace entry {

class ClsPage : public suite::IPagedivConi {
public:
    // The select list (what stands between "select " and " from ").
    void SetSql(const std::string& sql) { select_ = sql; }
    void SetPage(int32_t PageSize, int32_t PageCurrent);
    // swhere: a condition built by the module, values quoted; IDName: key column; VoucViewName:
    // table or view; sordercode: order column(s), empty when the list has no order.
    void SetVouchCondition(const std::string& swhere, const std::string& IDName, const std::string& VoucViewName,
                           const std::string& sordercode);

    std::string From() const override { return from_; }
    void SetFrom(const std::string&) override {}
    std::string GetExecuteSQL() const override { return {}; }
    std::string GroupBy() const override { return {}; }
    void SetGroupBy(const std::string&) override {}
    std::string OrderID() const override { return order_; }
    void SetOrderID(const std::string&) override {}
    int32_t pageCurrent() const override { return pageCurrent_; }
    int32_t pageSize() const override { return pageSize_; }
    std::string RealPrimaryKey() const override { return key_; }
    void SetRealPrimaryKey(const std::string&) override {}
    std::string RealTableName() const override { return from_; }
    void SetRealTableName(const std::string&) override {}
    std::string SelectConi() const override { return select_; }
    void SetSelectConi(const std::string&) override {}
    bool SetPageConi(int32_t npageSize, int32_t pageCurrent) override;
    std::string SumConi() const override { return {}; }
    void SetSumConi(const std::string&) override {}
    // The condition in brackets, so that the pager may combine it with its own; empty when the
    // list has none.
    std::string Where() const override { return where_; }
    void SetWhere(const std::string&) override {}
    // How the pager may read the keys and test rows found by them (see IPagedivConi); empty: the
    // source and the condition themselves.
    void SetKeyReading(const std::string& keySource, const std::string& rowWhere);
    std::string KeySource() const override { return keySource_.empty() ? from_ : keySource_; }
    std::string RowWhere() const override { return rowWhere_.empty() ? where_ : rowWhere_; }

private:
    std::string select_, where_, key_, from_, order_, keySource_, rowWhere_;
    int32_t pageSize_ = 0, pageCurrent_ = 0;
};

}  // namespace entry
