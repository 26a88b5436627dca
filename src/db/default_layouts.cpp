/*
 * Builds default column layouts for a fixed table of lists and stores those an account does not
 * have yet. A layout starts from the columns the account's relations really have; the table picks
 * which of them show, with their order, width and number format, and the rest follow hidden. A
 * caption comes from the table, else from the card's items in the database, else from a common
 * list, else it is the field name. Seeding does its work in one transaction: it first corrects old
 * captions in stored layouts, then adds the missing ones.
 */
#include "db/default_layouts.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <strings.h>

#include "db/option_registry.h"
#include "suite/services/column_sets.h"

namespace db {
namespace {

// How a column's cells read: the decimals a number column shows come from the account.
enum class Kind { Text, Quantity, Price, Amount, Pieces };

// One visible column of a list. The field is matched without regard to case, and a field the
// account's relations lack is passed over, so a row may name columns that not every account has.
struct Shown {
    const char* field;
    const char* caption;  // nullptr: the card item's name, else the common caption below
    int width;
    // Text leaves the number settings of the layout column alone; the other kinds set its refer
    // type and its decimals.
    Kind kind = Kind::Text;
};

// One list: where its columns come from and which of them show. The texts must not be null, as
// they are read without a check; "" stands for nothing.
struct ListDefault {
    // Compared exactly, case included, unlike the field names.
    const char* key;
    const char* card;     // card whose items name the columns; "" for none
    const char* sources;  // relations whose columns the list selects, comma-separated
    // Added whether or not the account has the relations, after the columns these give, and
    // dropped where they already gave the name.
    const char* extra;    // columns the list adds to them, comma-separated
    // The order here is the order on screen; columns of the relations not named here end up hidden
    // behind these.
    std::vector<Shown> shown;
};

// The plan list shows the stock stored with the line when it was typed, not today's stock (the
// plan window reads that anew): its caption says so.
constexpr const char* kStockWhenTyped = "录入时现存量";

// The balance's unit column holds the item's main unit, the unit of its figures, not the unit a
// requisition may buy in: its caption says so.
constexpr const char* kBalanceUnit = "主计量单位";

// A caption to replace in stored layouts. The old text is part of the match, so a caption that
// reads otherwise, say because a person changed it, is left as it is.
struct RenamedCaption {
    const char* key;
    // Must be in lower case: the update compares it with lower(cfield).
    const char* field;
    const char* before;
    const char* after;
};
// Running these again is harmless: once 启用 has become 停用 for "buse" in 7203, the old text no
// longer matches.
constexpr RenamedCaption kRenamedCaptions[] = {
    {"7201", "icurreq", "现存量", kStockWhenTyped},
    {"7203", "buse", "启用", "停用"},
    {"7203", "iday", "有效天数", "超期天数"},
    {"7235", "cpucomunitname", "采购单位", kBalanceUnit},
};

// Widths by what a column holds; kCode also serves for the hidden columns, which have no width of
// their own in the table.
constexpr int kCode = 1100, kName = 1800, kQty = 1100, kDate = 1100, kPerson = 900, kNote = 2000;

// Captions of columns no card names; a column in neither list keeps its field name.
struct Caption {
    // Matched without regard to case, so "cInvCode" finds "cinvcode".
    const char* field;
    const char* caption;
};
// Searched from the top, and the first match wins, so a second entry for a field would have no
// effect. Two fields may share a caption, as ssautoid and sautoid do, since the search goes from
// field to caption and not back.
constexpr Caption kCaptions[] = {
    {"ccode", "单据编号"},      {"ddate", "单据日期"},        {"cdepcode", "部门编码"},
    {"cdepname", "部门"},       {"cpersoncode", "业务员编码"}, {"cpersonname", "业务员"},
    {"crdcode", "需求类型编码"}, {"crdname", "需求类型"},     {"cinvcode", "存货编码"},
    {"cinvname", "存货名称"},   {"cinvstd", "规格型号"},      {"cinvm_unit", "主计量单位"},
    {"cpucomunitname", kBalanceUnit}, {"dduedate", "需求日期"},  {"iquantity", "数量"},
    {"pfiquantity", "批复数量"}, {"cwhcode", "仓库编码"},      {"cwhname", "仓库"},
    {"cinvccode", "存货分类编码"}, {"cinvcname", "存货分类"},  {"cfxcode", "指标编码"},
    {"cfxname", "指标名称"},    {"cmemo", "备注"},            {"cfxreserve", "备用"},
    {"id", "单据ID"},           {"autoid", "行ID"},           {"hxts", "时间戳"},
    {"bhxts", "行时间戳"},      {"ssautoid", "序号"},         {"sautoid", "序号"},
    {"cpucode", "请购单号"},    {"cpautoid", "请购单行ID"},   {"ipuquantity", "请购数量"},
    {"dblquantity", "合同数量"}, {"ipoquantity", "订单数量"}, {"fvalidquantity", "到货数量"},
    {"iinquantity", "入库数量"}, {"iappquantity", "领料申请数量"}, {"ioutquantity", "出库数量"},
    {"xciquantity", "现存量"},  {"isafenum", "安全库存"},      {"cuiquantity", "可用供应量"},
    {"fpiquantity", "分配供应量"}, {"iusecurrent", "占用现存量"}, {"puiquantity", "计划采购量"},
    {"tziquantity", "请购数量"}, {"fsupplymulti", "供应倍数"}, {"fminsupply", "最低供应量"},
    {"iwckquantity", "已批未出量"}, {"iwrkquantity", "已请未入量"}, {"hhl", "换算率"},
    {"jh", "参与平衡"},         {"cuser", "操作员"},          {"cbs", "已生单"},
    {"citemname", "项目名称"},  {"cyear", "年度"},            {"cmonth", "月份"},
    {"cmaker", "制单人"},       {"verify", "审核人"},         {"verifydate", "审核日期"},
    {"imoney", "定额金额"},     {"bdepend", "是否末级"},      {"ddependdate", "撤销日期"},
    {"csign", "是否费用部门"},        {"cneedid", "需求类型编码"},  {"cneedname", "需求类型名称"},
    {"brefpl", "参与平衡"},     {"buse", "停用"},             {"cdemo", "说明"},
    {"iday", "超期天数"},       {"ctitem_class", "表头项目大类编码"}, {"ctitemcname", "表头项目大类名称"},
    {"ctitemcode", "表头项目编码"}, {"ctname", "表头项目名称"}, {"iverifystate", "审批状态"},
    {"ireturncount", "退回次数"}, {"iswfcontrolled", "受工作流控制"}, {"dnmaketime", "制单时间"},
    {"dnmodifytime", "修改时间"}, {"dnverifytime", "审核时间"}, {"fkoutnum", "累计申请件数"},
    {"foutnum", "累计出库件数"}, {"doutdate", "出库日期"},    {"cmakevouchperson", "生单人"},
    {"cmakevouchdate", "生单日期"}, {"cplanautoid", "作业计划行ID"}, {"ctwhcode", "调入仓库"},
    {"vt_id", "模版"},          {"bappend", "是否补充计划"},
};

// Built once at the first call and kept until the program ends, so references and pointers into
// it, such as the one Find returns, stay valid.
const std::vector<ListDefault>& Defaults() {
    // A nullptr caption leaves the choice to CaptionOf. Fields such as pcost or chandler are not
    // among the common captions, so they read well only where the card names them; otherwise the
    // field name itself shows. A caption is written out where that search would give another word,
    // as with the 现存量 column of 7201, or where no entry covers the field, as with cplancode.
    static const std::vector<ListDefault> defaults = {
        {"7201", "7201", "qv_kcmaterialapplist", "",
         {{"ccode", nullptr, kCode},         {"ddate", nullptr, kDate},
          {"cdepname", nullptr, kName},      {"cpersonname", nullptr, kPerson},
          {"crdname", nullptr, kName},       {"cinvcode", nullptr, kCode},
          {"cinvname", nullptr, kName},      {"cinvstd", nullptr, kCode},
          {"cinvm_unit", nullptr, 700},      {"iquantity", nullptr, kQty, Kind::Quantity},
          {"pfiquantity", nullptr, kQty, Kind::Quantity}, {"dduedate", nullptr, kDate},
          {"cwhname", nullptr, kName},       {"pcost", nullptr, kQty, Kind::Price},
          {"pprice", nullptr, kQty, Kind::Amount}, {"fkoutquantity", nullptr, kQty, Kind::Quantity},
          {"foutquantity", nullptr, kQty, Kind::Quantity}, {"icurreq", kStockWhenTyped, kQty, Kind::Quantity},
          {"iusecurrent", nullptr, kQty, Kind::Quantity}, {"cpcode", nullptr, kCode},
          {"bappend", nullptr, 800},         {"cmaker", nullptr, kPerson},
          {"chandler", nullptr, kPerson},    {"dveridate", nullptr, kDate},
          {"ccloser", nullptr, kPerson},     {"cbcloser", nullptr, kPerson},
          {"cmemo", nullptr, kNote}}},
        {"QVGZ", "7201", "qv_track", "ssautoid,sautoid",
         {{"ccode", nullptr, kCode},        {"ddate", nullptr, kDate},
          {"cdepname", nullptr, kName},     {"crdname", nullptr, kName},
          {"cinvcode", nullptr, kCode},     {"cinvname", nullptr, kName},
          {"cinvstd", nullptr, kCode},      {"cinvm_unit", nullptr, 700},
          {"dduedate", nullptr, kDate},     {"iquantity", nullptr, kQty, Kind::Quantity},
          {"pfiquantity", nullptr, kQty, Kind::Quantity}, {"cpucode", nullptr, kCode},
          {"ipuquantity", nullptr, kQty, Kind::Quantity}, {"dblquantity", nullptr, kQty, Kind::Quantity},
          {"ipoquantity", nullptr, kQty, Kind::Quantity}, {"fvalidquantity", nullptr, kQty, Kind::Quantity},
          {"iinquantity", nullptr, kQty, Kind::Quantity}, {"iappquantity", nullptr, kQty, Kind::Quantity},
          {"ioutquantity", nullptr, kQty, Kind::Quantity}}},
        {"7235", "", "qv_matter", "",
         {{"cinvcode", nullptr, kCode},     {"cinvname", nullptr, kName},
          {"cinvstd", nullptr, kCode},      {"cpucomunitname", nullptr, 800},
          {"cdepname", nullptr, kName},     {"crdname", nullptr, kName},
          {"ccode", nullptr, kCode},        {"dduedate", nullptr, kDate},
          {"iquantity", "需求数量", kQty, Kind::Quantity}, {"pfiquantity", nullptr, kQty, Kind::Quantity},
          {"xciquantity", nullptr, kQty, Kind::Quantity}, {"isafenum", nullptr, kQty, Kind::Quantity},
          {"iwrkquantity", nullptr, kQty, Kind::Quantity}, {"iwckquantity", nullptr, kQty, Kind::Quantity},
          {"cuiquantity", nullptr, kQty, Kind::Quantity}, {"fpiquantity", nullptr, kQty, Kind::Quantity},
          {"iusecurrent", nullptr, kQty, Kind::Quantity}, {"fminsupply", nullptr, kQty, Kind::Quantity},
          {"fsupplymulti", nullptr, kQty, Kind::Quantity}, {"puiquantity", nullptr, kQty, Kind::Quantity},
          {"tziquantity", nullptr, kQty, Kind::Quantity}, {"jh", nullptr, 800},
          {"cpersonname", nullptr, kPerson}}},
        {"7211", "7201", "qv_materialappm", "",
         {{"ccode", nullptr, kCode},     {"ddate", nullptr, kDate},     {"cdepname", nullptr, kName},
          {"cpersonname", nullptr, kPerson}, {"crdname", nullptr, kName}, {"cname", nullptr, kName},
          {"cmaker", nullptr, kPerson},  {"chandler", nullptr, kPerson}, {"dveridate", nullptr, kDate},
          {"cmemo", nullptr, kNote}}},
        {"7221", "7201", "qv_materialappd", "",
         {{"ccode", "单据编号", kCode},  {"cinvcode", nullptr, kCode},  {"cinvname", nullptr, kName},
          {"cinvstd", nullptr, kCode},   {"cinvm_unit", nullptr, 700},  {"iquantity", nullptr, kQty, Kind::Quantity},
          {"pfiquantity", nullptr, kQty, Kind::Quantity}, {"fkoutquantity", nullptr, kQty, Kind::Quantity},
          {"foutquantity", nullptr, kQty, Kind::Quantity}, {"cwhname", nullptr, kName},
          {"dduedate", nullptr, kDate},  {"cbatch", nullptr, kCode}}},
        {"EQ_QWorkPlanItems", "", "EQ_QWorkPlan", "",
         {{"cplancode", "作业计划号", kCode}, {"dplandate", "计划日期", kDate}, {"cworkdep", "作业部门", kCode},
          {"cobj_e", "设备", kName},      {"cshowinfo", "说明", kNote}, {"cmaker", nullptr, kPerson},
          {"cChecker", "审核人", kPerson}}},
        {"EQ10", "", "EQ_QPlanInventory", "",
         {{"cBillCode", "作业计划号", kCode}, {"cInvCode", "存货编码", kCode}, {"cInvName", "存货名称", kName},
          {"cInvStd", "规格型号", kCode},  {"cJldwName", "计量单位", 700}, {"fValue", "数量", kQty, Kind::Quantity},
          {"fPrice", "单价", kQty, Kind::Price}, {"fMoney", "金额", kQty, Kind::Amount},
          {"cWhName", "仓库", kName}}},
        {"7701", "7701", "v_qv_informationlist", "",
         {{"ccode", nullptr, kCode},     {"ddate", nullptr, kDate},     {"cyear", nullptr, 600},
          {"cmonth", nullptr, 600},      {"cdepcode", nullptr, kCode},  {"cdepname", nullptr, kName},
          {"cfxcode", nullptr, kCode},   {"cfxname", nullptr, kName},   {"imoney", nullptr, kQty, Kind::Amount},
          {"cmaker", nullptr, kPerson},  {"verify", nullptr, kPerson},  {"verifydate", nullptr, kDate}}},
        {"7771", "", "v_qv_depsign", "",
         {{"cdepcode", nullptr, kCode},  {"cdepname", nullptr, kName},  {"csign", nullptr, 1000},
          {"bdepend", nullptr, 800},     {"ddependdate", nullptr, kDate}}},
        {"7203", "", "qv_xq", "",
         {{"cneedid", nullptr, kCode},   {"cneedname", nullptr, kName}, {"brefpl", nullptr, 800},
          {"buse", nullptr, 600},        {"iday", nullptr, 800},        {"cdemo", nullptr, kNote}}},
        {"qv11", "", "qv_invfx", "",
         {{"cfxcode", nullptr, kCode},   {"cfxname", nullptr, kName},   {"cmemo", nullptr, kNote}}},
        {"qv12", "", "v_qv_invdzitem,V_QV_InvDz", "",
         {{"cfxcode", nullptr, kCode},   {"cfxname", nullptr, kName},   {"cinvccode", nullptr, kCode},
          {"cinvcname", nullptr, kName}, {"cinvcode", nullptr, kCode},  {"cinvname", nullptr, kName},
          {"cinvstd", nullptr, kCode},   {"cmemo", nullptr, kNote}}},
        {"qv17", "", "V_QV_WhDep", "",
         {{"cwhcode", nullptr, kCode},   {"cwhname", nullptr, kName},   {"cdepcode", nullptr, kCode},
          {"cdepname", nullptr, kName}}},
    };
    return defaults;
}

// Splits at commas and drops empty names, so "" gives an empty list and "a,,b" gives a and b.
// Blanks are not trimmed: the lists must be written without them.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

// Case is ignored because the table, the cards and the relations may spell one column differently;
// the SQL here does the same with lower().
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The columns of the relations, each name once, in their order; a relation the account lacks adds none.
std::vector<std::string> SourceColumns(suite::Connection& conn, const ListDefault& d) {
    std::vector<std::string> columns;
    // Keeps the spelling met first. For qv12, a column found in both relations is listed once, at
    // its place in the first.
    auto add = [&](const std::string& name) {
        if (std::none_of(columns.begin(), columns.end(), [&](const std::string& c) { return SameName(c, name); }))
            columns.push_back(name);
    };
    for (const std::string& source : SplitNames(d.sources)) {
        for (const std::string& name : conn.RelationColumns(source)) add(name);
    }
    // Extra names come last, so a relation's own spelling and place win over them.
    for (const std::string& name : SplitNames(d.extra)) add(name);
    return columns;
}

std::string CommonCaption(const std::string& field) {
    // The table is short enough for a plain search for each column.
    for (const Caption& c : kCaptions)
        if (SameName(c.field, field)) return c.caption;
    return field;
}

// The card's item name of a field (its body item first), else the common caption.
std::string CaptionOf(suite::Connection& conn, const ListDefault& d, const std::string& field) {
    // A list with "" for its card skips the query and goes straight to the common caption.
    if (*d.card) {
        // Body items ('b') sort as 0 and all others as 1, so LIMIT 1 takes a header item only
        // where the body has none for this field.
        auto name = conn.Scalar(
            "SELECT carditemname FROM VoucherItems WHERE cardnum = ? AND lower(fieldname) = lower(?) "
            "ORDER BY CASE cardsection WHEN 'b' THEN 0 ELSE 1 END LIMIT 1",
            {std::string(d.card), field});
        // No item, or one with an empty name, falls through to the common caption.
        if (name && !name->Text().empty()) return name->Text();
    }
    return CommonCaption(field);
}

// Reads a number of decimals from the account's options. Empty text or anything but digits, such
// as "-1" or "2.0", gives the fallback; a larger number is cut to 6, so "8" gives 6. With a
// fallback of one digit the result is one digit too, which DefaultLayout needs to write it as one
// character.
int AccountDecimals(suite::Connection& conn, const char* cid, int fallback) {
    const std::string value = ReadOptionText(conn, sys::kAccount, cid);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::min(std::atoi(value.c_str()), 6);
}

// Null for a key the table does not have; callers must test for it.
const ListDefault* Find(const std::string& key) {
    for (const ListDefault& d : Defaults())
        if (key == d.key) return &d;
    return nullptr;
}

}  // namespace

// The keys in table order, read without a connection. A key listed here may still get an empty
// layout from DefaultLayout where the account lacks the relations.
std::vector<std::string> DefaultLayoutKeys() {
    std::vector<std::string> keys;
    for (const ListDefault& d : Defaults()) keys.emplace_back(d.key);
    return keys;
}

// Computes the layout afresh from the table and the account and stores nothing. `columns` works as
// a pool: the first loop takes out each column it shows, and the second hides whatever is left, so
// a column appears once.
suite::ColumnLayout DefaultLayout(suite::Connection& conn, const std::string& key) {
    suite::ColumnLayout layout{key, {}};
    const ListDefault* d = Find(key);
    // An unknown key gives a layout with that key and no columns, not an error.
    if (!d) return layout;
    std::vector<std::string> columns = SourceColumns(conn, *d);
    // Without columns there is nothing to lay out; SeedDefaultLayouts recognises this by Empty()
    // and stores nothing.
    if (columns.empty()) return layout;
    // Read once here rather than for each column; an account without a usable setting gets 2
    // decimals.
    const int quantity = AccountDecimals(conn, option::kQuantityDecimals, 2),
              price = AccountDecimals(conn, option::kPriceDecimals, 2),
              pieces = AccountDecimals(conn, option::kPieceDecimals, 2);
    int order = 0;
    for (const Shown& s : d->shown) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const std::string& c) { return SameName(c, s.field); });
        // Skipped before the order is raised, so the numbers run without gaps: if the second of
        // three fields is missing, the others get 1 and 2.
        if (it == columns.end()) continue;
        suite::LayoutColumn c;
        // Takes the spelling of the relation, not of the table, so the field name fits the data
        // the list selects.
        c.field = *it;
        // The table's own caption goes first; the card is asked only where there is none.
        c.caption = s.caption ? s.caption : CaptionOf(conn, *d, *it);
        c.width = s.width;
        c.order = ++order;
        c.canModify = false;
        if (s.kind != Kind::Text) {
            // Amounts have 2 decimals whatever the account says; the other number kinds follow its
            // options.
            const int digits = s.kind == Kind::Quantity ? quantity
                               : s.kind == Kind::Price  ? price
                               : s.kind == Kind::Pieces ? pieces
                                                        : 2;
            c.referType = std::string(1, '2');
            // Gives a single character, "3" for 3 decimals. This holds for 0 to 9 only, and the
            // cap in AccountDecimals keeps the value inside that range.
            c.pointBit = std::string(1, static_cast<char>('0' + digits));
        }
        layout.columns.push_back(std::move(c));
        // Must stay after the last use of `it`, which the erase invalidates. Without it the column
        // would come up a second time among the hidden ones.
        columns.erase(it);
    }
    // Every other column stays hidden until a person shows it in the column dialog.
    for (const std::string& field : columns) {
        suite::LayoutColumn c;
        c.field = field;
        c.caption = CaptionOf(conn, *d, field);
        c.shown = false;
        c.width = kCode;
        // Counting goes on from the shown columns: after 10 of them the first hidden one gets 11,
        // so a column switched on later has a place behind them.
        c.order = ++order;
        c.canModify = false;
        layout.columns.push_back(std::move(c));
    }
    return layout;
}

// Meant to be run repeatedly: stored defaults are kept, missing ones added. All changes commit
// together or not at all, so an error halfway leaves no partly seeded account.
void SeedDefaultLayouts(suite::Connection& conn) {
    // Outside the try: if the transaction cannot begin, there is nothing to roll back.
    conn.BeginTrans();
    try {
        // Layouts stored with the captions of earlier versions: the plan list's stock column and the
        // balance's unit column named for what they hold, the requirement types' list named as their
        // card names them.
        for (const RenamedCaption& r : kRenamedCaptions)
            conn.Execute("UPDATE suite_column_layout SET ccaption = ? WHERE ckey = ? AND lower(cfield) = ?"
                         " AND ccaption = ?",
                         {std::string(r.after), std::string(r.key), std::string(r.field), std::string(r.before)});
        for (const ListDefault& d : Defaults()) {
            // A default already stored is left alone, even if the table or the account's columns
            // have changed since.
            if (suite::LoadColumnLayout(conn, d.key, suite::kDefaultLayoutUser)) continue;
            suite::ColumnLayout layout = DefaultLayout(conn, d.key);
            // An empty layout is not stored. The key thus stays open, and a later run can fill it
            // once the account has the relations.
            if (!layout.Empty()) suite::StoreColumnLayout(conn, layout, suite::kDefaultLayoutUser);
        }
        // Inside the try, so that a failed commit also reaches the rollback below.
        conn.CommitTrans();
    } catch (...) {
        // A failed store may have rolled back already; its error is the one to tell.
        if (conn.InTransaction()) conn.RollbackTrans();
        // Passes on the same exception, so the caller learns that seeding failed and why.
        throw;
    }
}

}  // namespace db
