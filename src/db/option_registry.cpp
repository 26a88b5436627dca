/*
 * Turns one constant table of option declarations into the rows of accinformation and into the
 * lists the options dialog works from. Reading and writing an option both look its declaration up
 * first, since that decides which column finds the row and supplies the value or caption when the
 * row is absent. A new account gets a row for each declaration, while an opened one gets just
 * those its stored keys lack. Pairs of sub-system and id are matched without regard to letter case
 * throughout the lookups made in memory. The pointers handed out lead into the table itself, which
 * is never changed after it is built, so callers need not free or copy them.
 */
#include "db/option_registry.h"

#include <algorithm>
#include <set>
#include <utility>

#include "suite/base/error.h"

namespace db {
namespace {

using T = OptionType;

// New-account values follow the options dialog's initial states and the account's seeds: 7205 on,
// 7217 "200", 7238 "1" (quota control at verify), 7207/7209/7237 empty, 7245 "0" (plans lead to
// material requisitions), every other flag "0"; VouchViewMode empty (the plan window opens on an
// empty voucher). Suite options: "ST" 246 "TRUE" (the receipt procedure runs at verify and
// unverify), "AA" 19/20/42 two decimals for quantities, prices and pieces and 43 four for
// conversion rates, "AA" 01 "222" (three class levels of two characters), iFloatRateRule "1" (a
// floating rate keeps the quantity), "EQ" 603 empty (no work-plan link), "PU" 8505 "false".
const std::vector<OptionSpec> kRegistry = {
    {sys::kStock, option::kSafeStock, false, T::Flag, "0", "需求汇总平衡时考虑安全库存量", "ChkSafe", 1},
    {sys::kStock, option::kTotalByItem, false, T::Flag, "1", "Tavrel平衡库存后生成请购单时相同存货需要汇总", "ChkTotal",
     2},
    {sys::kStock, option::kPurchaseType, false, T::Text, "", "生成请购单默认采购类型", "RefPU", 3},
    {sys::kStock, option::kSummaryDepartment, false, T::Text, "", "汇总生成请购单的部门", nullptr, 0},
    {sys::kStock, option::kOverPlan, false, T::Flag, "0", "允许超Tavrel填制领料申请单", "ChkAgree", 4},
    {sys::kStock, option::kLinesPerRequisition, false, T::Number, "200", "生成请购单时每张请购单记录数", "TxtQuantity",
     5},
    {sys::kStock, option::kAskExecutingDepartment, false, T::Flag, "0", "Tavrel均衡生单时录入采购执行部门", "ChkDep",
     7},
    {sys::kStock, option::kAskPurchaseType, false, T::Flag, "0", "生成请购单时选择采购类型", "ChkRdtype", 6},
    {sys::kStock, option::kOpenSupply, false, T::Flag, "0", "需求汇总平衡时考虑请购未入库和计划未领用量", "ChkDay", 8},
    {sys::kStock, option::kAutoApprove, false, T::Flag, "0", "Tavrel单保存时自动批复", "ChkAutoPf", 9},
    {sys::kStock, option::kMustFromPlan, false, T::Flag, "0", "领料申请单必须依据Tavrel生成", "ChkMakeVouchContorl",
     11},
    {sys::kStock, option::kCostQuota, false, T::Flag, "0", "启用Tavrel费用定额控制", "ChkCost", 10},
    {sys::kStock, option::kDemandDepartmentField, false, T::Text, "", "生成请购单时需求部门对应表体自定义项",
     "RefPuDep", 12},
    {sys::kStock, option::kCostControlPoint, false, T::Choice, "1", "Tavrel费用定额控制点", "Opt(0)|Opt(1)", 13,
     {0, 1, ""}},
    {sys::kStock, option::kAskBusinessType, false, T::Flag, "0", "Tavrel均衡生单时录入采购业务类型", "chkObject", 14},
    {sys::kStock, option::kDepartmentRights, false, T::Flag, "0", "检查部门数据权限", "chkDepAuth", 15},
    {sys::kStock, option::kShowAvailable, false, T::Flag, "0", "需求汇总平衡界面显示可用量明细", "ChkDisplay", 16},
    {sys::kStock, option::kOutbound, false, T::Choice, "0", "Tavrel下游单据", "Opt(3)|Opt(2)", 17, {3, 2, "0"}},
    {sys::kStock, option::kOutboundLimit, false, T::Flag, "0", "出库超额上限控制", "chkLimtid", 18},
    {sys::kStock, option::kByWarehouse, false, T::Flag, "0", "按部门对应不同仓库汇总平衡库存", "chkWH", 19},
    {sys::kStock, option::kOutboundOnHand, false, T::Flag, "0", "Tavrel材料出库是否现存量控制", "chkCurr", 20},
    {sys::kStock, option::kRefuseOverdue, false, T::Choice, "0", "Tavrel汇总平衡日期大于需求日期时不能生成请购单",
     "RefMakeDate", 21},
    {sys::kStock, option::kVouchViewMode, true, T::Choice, "", "Tavrel单打开方式(Last 最后一张)", nullptr, 0},
    {sys::kStock, option::kReceiptUpdatesPlans, false, T::Choice, "TRUE", "采购入库单审核时更新Tavrel占用量", nullptr,
     0},
    {sys::kAccount, option::kQuantityDecimals, false, T::Number, "2", "数量小数位数", nullptr, 0},
    {sys::kAccount, option::kPriceDecimals, false, T::Number, "2", "单价小数位数", nullptr, 0},
    {sys::kAccount, option::kPieceDecimals, false, T::Number, "2", "件数小数位数", nullptr, 0},
    {sys::kAccount, option::kRateDecimals, false, T::Number, "4", "换算率小数位数", nullptr, 0},
    {sys::kAccount, option::kItemClassRule, false, T::Text, "222", "存货分类编码规则", nullptr, 0},
    {sys::kAccount, option::kFloatRateRule, true, T::Choice, "1", "浮动换算率计算规则(1 以数量为主)", nullptr, 0},
    {sys::kEquipment, option::kWorkPlanLink, false, T::Text, "", "设备作业计划生成Tavrel单", nullptr, 0},
    {sys::kPurchasing, option::kManagedPurchase, false, T::Choice, "false", "启用代管采购", nullptr, 0},
};

using Key = std::pair<std::string, std::string>;

// Ids compare as the account's code columns do: letter case aside.
struct NoCaseLess {
    bool operator()(const Key& a, const Key& b) const {
        // The id decides only between equal sub-systems, and it is compared as text: "246" comes
        // before "7201", and "01" differs from "1".
        const int first = suite::CompareNoCase(a.first, b.first);
        return first != 0 ? first < 0 : suite::CompareNoCase(a.second, b.second) < 0;
    }
};

// Equality is derived from the ordering, so FindOption and the set in AddMissingOptionRows agree
// on which keys are the same.
bool SameKey(const Key& a, const Key& b) { return !NoCaseLess()(a, b) && !NoCaseLess()(b, a); }

void InsertRow(suite::Connection& conn, const OptionSpec& o, const std::string& value) {
    // An option that is not named gets NULL in cName, not an empty text. A named one gets its id
    // there, which is what lets ReadOptionText and WriteOptionText find the row again by cname.
    conn.Execute(
        "INSERT INTO accinformation (csysid, cid, cName, cvalue, cCaption) VALUES (?, ?, ?, ?, ?)",
        {o.sysId, o.id, o.named ? suite::Param(std::string(o.id)) : suite::Param(suite::Null{}), value, o.caption});
}

void InsertRow(suite::Connection& conn, const OptionSpec& o) { InsertRow(conn, o, o.value); }

}  // namespace

const std::vector<OptionSpec>& OptionRegistry() { return kRegistry; }

const OptionSpec* FindOption(const std::string& sysId, const std::string& id) {
    for (const OptionSpec& o : kRegistry)
        if (SameKey({o.sysId, o.id}, {sysId, id})) return &o;
    // Callers must test for nullptr: ReadOptionText goes on without a declaration, WriteOptionText
    // throws.
    return nullptr;
}

std::vector<const OptionSpec*> DialogOptions() {
    std::vector<const OptionSpec*> shown;
    for (const OptionSpec& o : kRegistry)
        if (o.saveOrder > 0) shown.push_back(&o);
    // The table is not in save order: 7218 stands before 7219 there but has place 7 against 6, so
    // it is written after it. The sort is not stable, so two options sharing a place would come
    // out in no fixed order.
    std::sort(shown.begin(), shown.end(),
              [](const OptionSpec* a, const OptionSpec* b) { return a->saveOrder < b->saveOrder; });
    return shown;
}

std::vector<const OptionSpec*> DialogCheckBoxes() {
    std::vector<const OptionSpec*> boxes;
    // The type is tested as well as the control, because choices and texts name controls too: 7238
    // has a pair of option buttons and stays out.
    for (const OptionSpec& o : kRegistry)
        if (o.type == OptionType::Flag && o.control) boxes.push_back(&o);
    return boxes;
}

std::string ReadOptionText(suite::Connection& conn, const std::string& sysId, const std::string& id) {
    const OptionSpec* known = FindOption(sysId, id);
    // Only these two fixed column names are joined into the statement; the ids are bound as
    // parameters. An id without a declaration is looked up by cid.
    const std::string key = known && known->named ? "cname" : "cid";
    // The coalesce keeps a stored NULL apart from an absent row: for 7217, NULL reads as an empty
    // text, while no row at all reads as "200".
    auto value = conn.Scalar("select coalesce(cvalue,'') from accinformation where csysid=? and " + key + "=?",
                             {sysId, id});
    if (value) return value->Text();
    return known ? known->value : std::string();
}

void WriteOptionText(suite::Connection& conn, const std::string& sysId, const std::string& id, const std::string& value) {
    const OptionSpec* known = FindOption(sysId, id);
    if (!known) throw suite::Error(-1, "选项不存在: " + sysId + " " + id);
    const std::string key = known->named ? "cname" : "cid";
    // The update's row count tells whether the row exists. The row inserted at 0 takes its ids
    // from the declaration, so a caller's other letter case is not stored.
    if (conn.Execute("update accinformation set cvalue=? where csysid=? and " + key + "=?", {value, sysId, id}) == 0)
        InsertRow(conn, *known, value);
}

void InsertOptionRows(suite::Connection& conn) {
    // No existing row is looked for, and no transaction is opened here: a failing insert ends the
    // loop with its exception, and undoing the rows before it is up to the caller.
    for (const OptionSpec& o : kRegistry) InsertRow(conn, o);
}

std::vector<std::string> AddMissingOptionRows(suite::Connection& conn) {
    std::set<Key, NoCaseLess> present;
    // The keys are all read before the first insert, and the recordset ends with the loop.
    // Presence is judged by cid, for named options too.
    for (suite::Recordset rs = conn.Query("SELECT csysid, cid FROM accinformation"); !rs.Eof(); rs.MoveNext())
        present.insert({rs.Field(0).Text(), rs.Field(1).Text()});
    std::vector<std::string> added;
    for (const OptionSpec& o : kRegistry) {
        if (present.count({o.sysId, o.id})) continue;
        try {
            InsertRow(conn, o);
        } catch (const suite::DbError& e) {
            // Another station opening the account added it meanwhile.
            if (conn.InTransaction() || !e.IsUniqueViolation()) throw;
            // A row added by another station is left out of the answer, which lists only what this
            // call inserted. Inside a transaction the violation is thrown on instead, so there the
            // caller has to deal with it.
            continue;
        }
        added.push_back(std::string(o.sysId) + " " + o.id);
    }
    return added;
}

}  // namespace db
