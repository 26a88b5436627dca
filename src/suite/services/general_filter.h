// The general filter: a named filter of a sub-system whose items the person fills in a dialog
// (through the Ui); the result is whether he confirmed and an SQL condition over the target's
// columns.
//
// Definitions are data (suite_filter_def, suite_filter_item): each item has a key, a caption, the
// column its condition is over, a kind (code list, range, text, date) and optionally a source
// table whose codes it offers and a rights object ("Department") that limits the offer when the
// login's AuthString is "department=true". The last confirmed values are remembered per user and
// filter; after a cancel the condition is the one of those values (empty when there are none).
//
// Conditions: every value goes through QuoteSql; each item's condition and the whole condition
// are bracketed, since the module splices the result after "and".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/console/interaction.h"
#include "suite/services/login.h"
#include "suite/base/session.h"

namespace suite {

// ---- definitions -----------------------------------------------------------------------------

struct FilterItemDef {
    std::string key;
    std::string caption;
    std::string column;  // qualified where the target joins sources that share the name
    FilterItemKind kind = FilterItemKind::Text;
    std::string rightsObject;  // "Department": limited by the data rights when asked to
    std::string source;        // table or view whose codes are offered; empty: any value
    std::string sourceCode;
    std::string sourceName;
};

struct FilterDef {
    std::string subSystem;
    std::string name;
    std::string target;  // what the condition is over (documentation for people and tests)
    std::vector<FilterItemDef> items;
};

std::string FilterKeyOf(const std::string& subSystem, const std::string& name);  // "ST[__]name"
std::string ToString(FilterItemKind kind);                                       // "list", "range", "text", "date"
std::optional<FilterItemKind> FilterItemKindFrom(const std::string& text);

std::optional<FilterDef> LoadFilterDefinition(Connection& conn, const std::string& subSystem, const std::string& name);
void StoreFilterDefinition(Connection& conn, const FilterDef& def);
// The module's filters. Existing definitions are replaced.
void SeedFilterDefinitions(Connection& conn);

// ---- the filter object handed to callbacks ---------------------------------------------------

class FilterItem {
public:
    virtual ~FilterItem() = default;
    virtual std::string ItemValue() const = 0;  // chosen values, tab-separated
    virtual std::string ItemText() const = 0;   // their display texts, tab-separated
    virtual std::string ItemWhere() const = 0;  // " cwhcode in ('01','03')"; empty without values
};

class Filter {
public:
    virtual ~Filter() = default;
    virtual std::string FilterKey() const = 0;
    virtual void SetItemFlag(const std::string& itemKey, int16_t flag) = 0;
    // Limits the values offered for the item to those of its source meeting `sqlCondition`.
    virtual void SetItemCondition(const std::string& itemKey, const std::string& text,
                                  const std::string& sqlCondition) = 0;
    // Throws suite::Error for a key the filter does not have.
    virtual FilterItem& FilterItems(const std::string& itemKey) = 0;
};

// Implemented by the module's ClsFilterBack.
class FilterCallback {
public:
    virtual ~FilterCallback() = default;
    virtual void CallBack_FilterInit(Filter& flt) = 0;
    virtual void CallBack_ValueChange(const std::string& sKey, Filter& flt) = 0;
    // Cancel true refuses the confirmation; the dialog stays open.
    virtual void CallBack_FilterClick(Filter& flt, bool& Cancel) = 0;
};

// ---- the dialog -------------------------------------------------------------------------------

class GeneralFilter {
public:
    virtual ~GeneralFilter() = default;
    virtual void SetFilterCallback(std::shared_ptr<FilterCallback> callback) = 0;
    // -1 confirmed, 0 cancelled.
    virtual int16_t ShowFilter(Login& login, const std::string& reserved, const std::string& filterName,
                               const std::string& subSystem, std::string& filterText, int16_t& flag) = 0;
    virtual std::string GetFilterWhere() const = 0;
    virtual int16_t ShowFilterSetup(Login& login, const std::string& reserved, const std::string& filterName,
                                    std::string& subSystem, std::string& filterText) = 0;
};

class LocalGeneralFilter : public GeneralFilter, public Filter {
public:
    LocalGeneralFilter(Ui& ui, CallLog& log);
    ~LocalGeneralFilter() override;

    void SetFilterCallback(std::shared_ptr<FilterCallback> callback) override { callback_ = std::move(callback); }
    int16_t ShowFilter(Login& login, const std::string& reserved, const std::string& filterName,
                       const std::string& subSystem, std::string& filterText, int16_t& flag) override;
    std::string GetFilterWhere() const override;
    int16_t ShowFilterSetup(Login& login, const std::string& reserved, const std::string& filterName,
                            std::string& subSystem, std::string& filterText) override;

    std::string FilterKey() const override { return key_; }
    void SetItemFlag(const std::string& itemKey, int16_t flag) override;
    void SetItemCondition(const std::string& itemKey, const std::string& text,
                          const std::string& sqlCondition) override;
    FilterItem& FilterItems(const std::string& itemKey) override;

    // A readable summary of the current values ("部门编码: D01,D02; 日期: 2024-01-01..2024-01-31").
    std::string Summary() const;

private:
    class Item;
    using Values = std::map<std::string, std::vector<std::string>>;

    Item& Find(const std::string& itemKey);
    void Prepare(Login& login, const std::string& subSystem, const std::string& filterName);
    void RefreshOffer(Item& item);
    void SetValues(Item& item, std::vector<std::string> values);
    static std::string ValueRefusal(const Item& item, const std::vector<std::string>& values);
    Values CurrentValues() const;
    void Restore(const Values& values);
    Values Remembered();
    void Remember();

    Ui& ui_;
    CallLog& log_;
    std::shared_ptr<FilterCallback> callback_;
    std::unique_ptr<Connection> db_;
    std::string key_, userId_;
    std::optional<std::vector<std::string>> grantedDepartments_;  // nullopt: not limited
    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace suite
