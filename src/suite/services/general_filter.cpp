/*
 * Runs a filter dialog from a stored definition and turns the answers into an SQL condition.
 * ShowFilter calls Prepare, which loads the items, the granted departments, the offered codes and
 * the user's remembered values; it then repeats the dialog until it is confirmed or cancelled.
 * Item values change through SetValues, which normalises them by kind, so ItemWhere and Summary
 * can rely on their shape. GetFilterWhere and the item methods work on the items of the latest
 * Prepare.
 */
#include "suite/services/general_filter.h"

#include <strings.h>

#include <algorithm>

#include "suite/base/check.h"
#include "suite/base/text.h"
#include "suite/base/text_encoding.h"
#include "suite/db/sql_text.h"
#include "suite/db/typed_value.h"
#include "suite/services/data_rights.h"

namespace suite {
namespace {

constexpr const char* kComponent = "GeneralFilter";
constexpr const char* kDepartmentObject = "Department";

std::string Join(const std::vector<std::string>& values, const std::string& sep) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) s += (i ? sep : "") + values[i];
    return s;
}

// Puts a backslash before the LIKE wildcards and before the backslash itself: 5%_a becomes 5\%\_a.
// It works only together with the escape clause that ItemWhere adds.
std::string EscapeLike(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

bool IsRange(FilterItemKind kind) { return kind == FilterItemKind::Range || kind == FilterItemKind::Date; }

}  // namespace

// ---- items ------------------------------------------------------------------------------------

class LocalGeneralFilter::Item : public FilterItem {
public:
    explicit Item(FilterItemDef d) : def(std::move(d)) {}

    // Tab-separated; a range with only a lower bound of 5 gives "5" followed by a tab, so the
    // position still tells which bound is set.
    std::string ItemValue() const override { return Join(values, "\t"); }
    std::string ItemText() const override { return Join(texts, "\t"); }
    std::string ItemWhere() const override;

    FilterItemDef def;
    std::vector<std::string> values;  // code list: codes; range and date: {from, to}; text: {text}
    std::vector<std::string> texts;
    // SQL text narrowing the codes read from the item's source; it does not enter the filter's own
    // condition.
    std::string condition;  // SetItemCondition
    std::string conditionText;
    int16_t flag = 0;
    // True when a code list accepts nothing but offered codes. False lets any typed code through.
    bool limited = false;
    std::vector<FilterOffer> offered;
};

// An item without values sets no condition and gives empty text. Otherwise the text starts with a
// space, which GetFilterWhere trims off. Values are quoted as text for each kind, range bounds
// included.
std::string LocalGeneralFilter::Item::ItemWhere() const {
    if (values.empty()) return {};
    const std::string& column = def.column;
    switch (def.kind) {
        case FilterItemKind::CodeList:
            return " " + column + " in (" + QuoteSqlList(values) + ")";
        case FilterItemKind::Text:
            // What is typed is looked for as it stands: % and _ are no wildcards here.
            return " " + column + " like " + QuoteSql("%" + EscapeLike(values[0]) + "%") + " escape '\\'";
        case FilterItemKind::Range:
        case FilterItemKind::Date: {
            std::vector<std::string> bounds;
            // An empty bound leaves its side open: {"10", ""} gives only the >= part.
            if (!values[0].empty()) bounds.push_back(column + " >= " + QuoteSql(values[0]));
            if (values.size() > 1 && !values[1].empty()) {
                // A date-time on the last day still lies inside a range of dates.
                std::string to = def.kind == FilterItemKind::Date ? values[1] + " 23:59:59" : values[1];
                bounds.push_back(column + " <= " + QuoteSql(to));
            }
            return bounds.empty() ? std::string() : " " + Join(bounds, " and ");
        }
    }
    return {};
}

// ---- definitions --------------------------------------------------------------------------------

std::string FilterKeyOf(const std::string& subSystem, const std::string& name) { return subSystem + "[__]" + name; }

std::string ToString(FilterItemKind kind) {
    switch (kind) {
        case FilterItemKind::CodeList:
            return "list";
        case FilterItemKind::Range:
            return "range";
        case FilterItemKind::Text:
            return "text";
        case FilterItemKind::Date:
            return "date";
    }
    // Reached only for a value outside the enumeration.
    return "text";
}

// Compares with the texts ToString writes, so both directions share one spelling. A new kind must
// be added to this list too, or definitions stored with it are refused on loading.
std::optional<FilterItemKind> FilterItemKindFrom(const std::string& text) {
    for (FilterItemKind k :
         {FilterItemKind::CodeList, FilterItemKind::Range, FilterItemKind::Text, FilterItemKind::Date})
        if (SameText(ToString(k), text)) return k;
    return std::nullopt;
}

// An unknown filter gives nullopt, but a single bad item makes the whole load throw: leaving the
// item out would silently drop a restriction from the filter.
std::optional<FilterDef> LoadFilterDefinition(Connection& conn, const std::string& subSystem, const std::string& name) {
    Recordset head = conn.Query("SELECT csubsys, cname, ctarget FROM suite_filter_def WHERE csubsys = ? AND cname = ?",
                                {subSystem, name});
    if (head.Eof()) return std::nullopt;
    FilterDef def{head.Text("csubsys"), head.Text("cname"), head.Text("ctarget"), {}};
    Recordset rs = conn.Query(
        "SELECT ckey, ccaption, ccolumn, ckind, crightsobject, csource, csourcecode, csourcename FROM "
        "suite_filter_item "
        "WHERE csubsys = ? AND cfilter = ? ORDER BY iorder",
        {subSystem, name});
    for (; !rs.Eof(); rs.MoveNext()) {
        // Text is only a placeholder for the kind, replaced below once the stored kind has been
        // recognised.
        FilterItemDef item{rs.Text("ckey"),        rs.Text("ccaption"),      rs.Text("ccolumn"),
                           FilterItemKind::Text,   rs.Text("crightsobject"), rs.Text("csource"),
                           rs.Text("csourcecode"), rs.Text("csourcename")};
        // Without a source the code and name columns go unchecked, as RefreshOffer reads them only
        // when a source is set. With a source the name column may be empty, and the code column
        // then serves for both.
        std::optional<FilterItemKind> kind = FilterItemKindFrom(rs.Text("ckind"));
        // Names from the table go into SQL text: only plain column and table references pass.
        bool sourceOk = item.source.empty() || (IsColumnReference(item.source) && IsColumnReference(item.sourceCode) &&
                                                (item.sourceName.empty() || IsColumnReference(item.sourceName)));
        if (!kind || !IsColumnReference(item.column) || !sourceOk)
            throw Error(5, "过滤项定义错误: " + FilterKeyOf(subSystem, name) + " " + item.key);
        item.kind = *kind;
        def.items.push_back(std::move(item));
    }
    return def;
}

// Replaces head and items in one transaction, so a failure part way leaves the earlier definition
// in place.
void StoreFilterDefinition(Connection& conn, const FilterDef& def) {
    conn.BeginTrans();
    try {
        conn.Execute("DELETE FROM suite_filter_item WHERE csubsys = ? AND cfilter = ?", {def.subSystem, def.name});
        conn.Execute("DELETE FROM suite_filter_def WHERE csubsys = ? AND cname = ?", {def.subSystem, def.name});
        conn.Execute("INSERT INTO suite_filter_def (csubsys, cname, ctarget) VALUES (?, ?, ?)",
                     {def.subSystem, def.name, def.target});
        // Numbers the items from 1 in the order of the vector; loading sorts by this number and so
        // restores that order.
        long long order = 0;
        for (const auto& i : def.items)
            conn.Execute(
                "INSERT INTO suite_filter_item (csubsys, cfilter, iorder, ckey, ccaption, ccolumn, ckind, "
                "crightsobject, "
                "csource, csourcecode, csourcename) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {def.subSystem, def.name, ++order, i.key, i.caption, i.column, ToString(i.kind), i.rightsObject,
                 i.source, i.sourceCode, i.sourceName});
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

// ---- the dialog ---------------------------------------------------------------------------------

LocalGeneralFilter::LocalGeneralFilter(Ui& ui, CallLog& log) : ui_(ui), log_(log) {}
// Defined here, where Item is a complete type, because destroying the pointers in items_ needs it.
LocalGeneralFilter::~LocalGeneralFilter() = default;

// The key must match exactly. The reference stays valid until the next Prepare, which rebuilds the
// items.
LocalGeneralFilter::Item& LocalGeneralFilter::Find(const std::string& itemKey) {
    for (auto& item : items_)
        if (item->def.key == itemKey) return *item;
    throw Error(5, "过滤项不存在: " + itemKey);
}

FilterItem& LocalGeneralFilter::FilterItems(const std::string& itemKey) { return Find(itemKey); }

void LocalGeneralFilter::SetItemFlag(const std::string& itemKey, int16_t flag) {
    Find(itemKey).flag = flag;
    log_.Append(kComponent, "SetItemFlag", {itemKey, std::to_string(flag)});
}

// Takes effect at once: the offer is read again and chosen codes that no longer appear in it are
// dropped. It needs the items and the connection set up by Prepare, so the callbacks during
// ShowFilter are the place to call it. The condition goes into the query as it stands.
void LocalGeneralFilter::SetItemCondition(const std::string& itemKey, const std::string& text,
                                          const std::string& sqlCondition) {
    Item& item = Find(itemKey);
    item.condition = sqlCondition;
    item.conditionText = text;
    RefreshOffer(item);
    log_.Append(kComponent, "SetItemCondition", {itemKey, text, sqlCondition});
}

// The codes a code-list item offers: its source's codes meeting the item's condition, narrowed
// to the granted departments where the rights apply.
void LocalGeneralFilter::RefreshOffer(Item& item) {
    item.offered.clear();
    item.limited = false;
    if (item.def.kind != FilterItemKind::CodeList) return;
    // Both must hold: the session limits departments, and this item is about departments. Other
    // items are offered in full.
    const bool rights = grantedDepartments_ && SameText(item.def.rightsObject, kDepartmentObject);
    if (!item.def.source.empty()) {
        // Without a name column the code is selected twice and shown as its own text.
        const std::string name = item.def.sourceName.empty() ? item.def.sourceCode : item.def.sourceName;
        std::string sql = "SELECT " + item.def.sourceCode + ", " + name + " FROM " + item.def.source;
        if (!Trim(item.condition).empty()) sql += " WHERE (" + item.condition + ")";
        sql += " ORDER BY " + item.def.sourceCode;
        Recordset rs = db_->Query(sql);
        for (; !rs.Eof(); rs.MoveNext()) item.offered.push_back(FilterOffer{rs.Field(0).Text(), rs.Field(1).Text()});
        // Set even if the query found nothing, so an empty offer accepts no code at all.
        item.limited = true;
    } else if (rights) {
        // With no source to read from, the granted codes themselves become the offer.
        for (const auto& code : *grantedDepartments_) item.offered.push_back(FilterOffer{code, code});
        item.limited = true;
    }
    if (rights) {
        std::erase_if(item.offered, [&](const FilterOffer& o) {
            return std::none_of(grantedDepartments_->begin(), grantedDepartments_->end(),
                                [&](const std::string& g) { return SameText(g, o.value); });
        });
    }
    SetValues(item, item.values);  // values no longer offered go
}

// Why the values typed for an item are refused, or empty text: text that is no text, or a date
// item's value that is no date.
std::string LocalGeneralFilter::ValueRefusal(const Item& item, const std::vector<std::string>& values) {
    // Applies to all kinds and stops at the first refusal, so the person sees one message per
    // item.
    for (const auto& v : values)
        if (std::string refusal = TextRefusal(item.def.caption, v); !refusal.empty()) return refusal;
    if (item.def.kind != FilterItemKind::Date) return {};
    // A blank date is accepted, as it stands for an open bound.
    for (const auto& v : values)
        if (!Trim(v).empty() && !ReadsAsDate(v)) return item.def.caption + ": " + Trim(v) + " 不是有效的日期!";
    return {};
}

// Stores values in the form their kind needs, replacing the old ones. The parameter is a copy on
// purpose: RefreshOffer passes item.values itself, which is cleared here before the new values are
// written.
void LocalGeneralFilter::SetValues(Item& item, std::vector<std::string> values) {
    for (auto& v : values) v = Trim(v);
    item.values.clear();
    item.texts.clear();
    if (IsRange(item.def.kind)) {
        // Forces the {from, to} shape: one value "5" becomes {"5", ""}, and a third would be cut
        // off. ItemWhere and Summary read both places.
        values.resize(2);
        if (item.def.kind == FilterItemKind::Date)
            for (auto& v : values) v = CanonicalDateText(v).substr(0, 10);  // filtered by day
        // With both bounds empty the item stays without values, which is how an unset item is
        // recognised throughout.
        if (values[0].empty() && values[1].empty()) return;
        item.values = values;
        item.texts = values;
        return;
    }
    if (item.def.kind == FilterItemKind::Text) {
        // A text item keeps only its first value.
        if (!values.empty() && !values[0].empty()) item.values = item.texts = {values[0]};
        return;
    }
    for (const auto& v : values) {
        if (v.empty()) continue;
        std::string value = v, text = v;
        if (item.limited) {
            auto offer = std::find_if(item.offered.begin(), item.offered.end(),
                                      [&](const FilterOffer& o) { return SameText(o.value, v); });
            if (offer == item.offered.end()) {
                log_.Append(kComponent, "NotOffered", {item.def.key, v});
                // A code that is not offered is dropped with a log entry and no error, so
                // remembered codes that have since gone away do not block the dialog.
                continue;
            }
            // Takes the offer's spelling instead of the typed one, so the SQL condition uses the
            // code as its source holds it.
            value = offer->value;
            text = offer->text;
        }
        // Checked after the spelling was replaced, so two spellings of one offered code count
        // once.
        if (std::find(item.values.begin(), item.values.end(), value) != item.values.end()) continue;
        item.values.push_back(value);
        item.texts.push_back(text);
    }
}

// Leaves out unset items; Restore clears whatever is missing from the map, so the pair also brings
// back an unset state.
LocalGeneralFilter::Values LocalGeneralFilter::CurrentValues() const {
    Values values;
    for (const auto& item : items_)
        if (!item->values.empty()) values[item->def.key] = item->values;
    return values;
}

void LocalGeneralFilter::Restore(const Values& values) {
    for (auto& item : items_) {
        auto it = values.find(item->def.key);
        // Goes through SetValues, so restored codes are checked against the current offer, which
        // may be narrower than when they were saved.
        SetValues(*item, it == values.end() ? std::vector<std::string>{} : it->second);
    }
}

LocalGeneralFilter::Values LocalGeneralFilter::Remembered() {
    Values values;
    // Ordering by iseq keeps a range's lower bound ahead of its upper one.
    Recordset rs = db_->Query(
        "SELECT citem, cvalue FROM suite_filter_memory WHERE cuser_id = ? AND cfilterkey = ? ORDER BY citem, iseq",
        {userId_, key_});
    for (; !rs.Eof(); rs.MoveNext()) values[rs.Text("citem")].push_back(rs.Text("cvalue"));
    return values;
}

// Replaces what this user last confirmed for this filter. Unset items write no rows, so clearing
// an item is remembered too. An open bound is saved as an empty value: {"", "9"} makes two rows,
// and 9 comes back as the upper bound.
void LocalGeneralFilter::Remember() {
    db_->BeginTrans();
    try {
        db_->Execute("DELETE FROM suite_filter_memory WHERE cuser_id = ? AND cfilterkey = ?", {userId_, key_});
        for (const auto& item : items_) {
            long long seq = 0;
            for (const auto& v : item->values)
                db_->Execute(
                    "INSERT INTO suite_filter_memory (cuser_id, cfilterkey, citem, iseq, cvalue) VALUES (?, ?, ?, ?, "
                    "?)",
                    {userId_, key_, item->def.key, ++seq, v});
        }
        db_->CommitTrans();
    } catch (...) {
        db_->RollbackTrans();
        throw;
    }
}

// The order matters: the definition needs the connection, the offers need the granted departments,
// and the remembered values come last because SetValues checks them against the offers.
void LocalGeneralFilter::Prepare(Login& login, const std::string& subSystem, const std::string& filterName) {
    key_ = FilterKeyOf(subSystem, filterName);
    userId_ = login.cUserId();
    db_ = OpenConnection(login.HxDbName());
    std::optional<FilterDef> def = LoadFilterDefinition(*db_, subSystem, filterName);
    if (!def) throw Error(5, "过滤方案不存在: " + key_);

    // Cleared first, so a login without department rights does not inherit the limits of the one
    // before.
    grantedDepartments_.reset();
    // Lower case and no spaces, so "Department = True" is found as department=true.
    std::string auth = Lower(login.AuthString());
    auth.erase(std::remove(auth.begin(), auth.end(), ' '), auth.end());
    if (auth.find("department=true") != std::string::npos) {
        LocalDataRights rights(log_);
        std::string err;
        if (!rights.InitDataRights(login.HxDbName(), userId_, 0, 0, err))
            Broken("过滤的数据权限初始化失败: " + err);
        // No value means an unrestricted user, and the offers stay whole, as without the setting.
        // An empty list is different: it removes all departments from the offer.
        grantedDepartments_ = rights.GrantedCodes(kDepartmentObject, "W");
    }

    items_.clear();
    for (auto& d : def->items) items_.push_back(std::make_unique<Item>(std::move(d)));
    for (auto& item : items_) RefreshOffer(*item);
    Restore(Remembered());
}

// Returns -1 when confirmed and 0 when cancelled. filterText is written only on confirmation; flag
// is logged and left unchanged.
int16_t LocalGeneralFilter::ShowFilter(Login& login, const std::string& reserved, const std::string& filterName,
                                       const std::string& subSystem, std::string& filterText, int16_t& flag) {
    log_.Append(kComponent, "ShowFilter", {reserved, filterName, subSystem, std::to_string(flag)});
    Prepare(login, subSystem, filterName);
    // Taken before the init callback, so cancelling also undoes values that the callback set.
    const Values remembered = CurrentValues();
    if (callback_) callback_->CallBack_FilterInit(*this);
    for (;;) {
        // Built anew each round, so a reopened dialog shows the accepted values and any offers the
        // callbacks changed.
        std::vector<FilterDialogItem> shown;
        for (const auto& item : items_)
            shown.push_back(FilterDialogItem{item->def.key, item->def.caption, item->def.kind, item->values,
                                             item->limited, item->offered});
        std::optional<FilterDialogAnswer> answer = ui_.FilterDialog(key_, shown);
        if (!answer) {
            Restore(remembered);
            log_.Append(kComponent, "ShowFilter", {key_}, "0");
            return 0;
        }
        bool refused = false;
        for (size_t i = 0; i < answer->changes.size(); ++i) {
            const FilterValueChange& change = answer->changes[i];
            // A value typed again for the same item replaces what was typed before: only the last is checked.
            const auto later = std::find_if(answer->changes.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            answer->changes.end(),
                                            [&](const FilterValueChange& c) { return c.itemKey == change.itemKey; });
            if (later != answer->changes.end()) continue;
            Item& item = Find(change.itemKey);
            if (std::string refusal = ValueRefusal(item, change.values); !refusal.empty()) {
                ui_.MessageBox(refusal, "提示", MsgIcon::Information, MsgButtons::Ok);
                refused = true;
                // The refused item keeps its former value, while the remaining changes are still
                // applied.
                continue;
            }
            // Changes are applied one by one with a callback after each, so a condition the
            // callback sets for another item already limits that item's later change.
            SetValues(item, change.values);
            if (callback_) callback_->CallBack_ValueChange(item.def.key, *this);
        }
        if (refused) continue;  // the dialog stays open with what was typed elsewhere
        bool cancel = false;
        if (callback_) callback_->CallBack_FilterClick(*this, cancel);
        // A cancel from the callback rejects the confirmation, not the dialog: it opens again with
        // the values kept.
        if (cancel) continue;
        // Saved only here, after the callback agreed, so abandoned input is not offered next time.
        Remember();
        filterText = Summary();
        log_.Append(kComponent, "ShowFilter", {key_, GetFilterWhere()}, "-1");
        return -1;
    }
}

// Brackets each item's condition before joining with "and", so the parts cannot regroup. Unset
// items are skipped, since an empty part would leave a dangling "and".
std::string LocalGeneralFilter::GetFilterWhere() const {
    std::vector<std::string> parts;
    for (const auto& item : items_) {
        std::string where = Trim(item->ItemWhere());
        if (!where.empty()) parts.push_back(Bracket(where));
    }
    return Bracket(Join(parts, " and "));
}

int16_t LocalGeneralFilter::ShowFilterSetup(Login&, const std::string& reserved, const std::string& filterName,
                                            std::string& subSystem, std::string& filterText) {
    const std::string key = FilterKeyOf(subSystem, filterName);
    // Keeps nothing from the setup: subSystem and filterText stay as passed, and only the yes or
    // no comes back.
    bool confirmed = ui_.FilterSetup(key);
    log_.Append(kComponent, "ShowFilterSetup", {reserved, key, filterText}, confirmed ? "-1" : "0");
    return confirmed ? -1 : 0;
}

std::string LocalGeneralFilter::Summary() const {
    std::vector<std::string> parts;
    for (const auto& item : items_) {
        if (item->values.empty()) continue;
        // Ranges show their bounds, with an open side left blank: {"10", ""} reads "10..". Other
        // kinds show the texts, so a code list appears by name where the source has one.
        std::string shown = IsRange(item->def.kind) ? item->values[0] + ".." + item->values[1] : Join(item->texts, ",");
        parts.push_back(item->def.caption + ": " + shown);
    }
    return Join(parts, "; ");
}

}  // namespace suite
