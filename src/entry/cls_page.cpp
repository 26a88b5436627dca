/*
 * Stores the paging condition piece by piece for the getters to hand out; nothing is checked or
 * queried here.
 */
#include "entry/cls_page.h"

#include "entry/text.h"

namespace entry {

void ClsPage::SetPage(int32_t PageSize, int32_t PageCurrent) {
    pageSize_ = PageSize;
    pageCurrent_ = PageCurrent;
}

void ClsPage::SetVouchCondition(const std::string& swhere, const std::string& IDName, const std::string& VoucViewName,
                                const std::string& sordercode) {
    std::string condition = Trim(swhere);
    // Without brackets, "a=1 or b=2" followed by "and c=3" would bind as b=2 and c=3. Blank text
    // stays empty because "()" is no condition.
    where_ = condition.empty() ? std::string() : "(" + condition + ")";
    key_ = IDName;
    from_ = VoucViewName;
    order_ = sordercode;
}

void ClsPage::SetKeyReading(const std::string& keySource, const std::string& rowWhere) {
    keySource_ = Trim(keySource);
    const std::string condition = Trim(rowWhere);
    rowWhere_ = condition.empty() ? std::string() : "(" + condition + ")";
}

// Stores both values, unlike the other setters of the interface, whose bodies are empty.
bool ClsPage::SetPageConi(int32_t npageSize, int32_t pageCurrent) {
    SetPage(npageSize, pageCurrent);
    return true;
}

}  // namespace entry
