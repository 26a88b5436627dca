// The list library's paging-condition interface: the pager asks it for the select list, source,
// key, condition and order of a paged list and tells it the page size and page it wants.
// Implemented by the module's ClsPage. Setters of the read members are accepted; what an
// implementation does with them is its own business.
#pragma once

#include <cstdint>
#include <string>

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
};

}  // namespace suite
