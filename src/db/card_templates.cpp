// The cards and templates the module opens: the plan card "7201" and
// the expense quota card "7701" with a display and a print template each and their items (a print
// template chooses fewer items, some printed under the lines, and its paper), and
// one display template of each host card the module offers or looks up ("0413", "0412", "27",
// "24", "EQ08"; their items belong to the host stand-ins).
//
// VoucherItems lists every item of the two cards; a body item of "7201" is selectable
// (cannotselect 0) when a person may enter it and the spreadsheet import may fill it, so the
// computed, approval and execution columns and the class code are not.
#include <string>

#include "db/plan_line_columns.h"
#include "db/setup_rows.h"

namespace db::setup_detail {
namespace {

// One row describes an item for two tables. InsertCardItem takes the key, caption and selectable
// flag for VoucherItems; InsertTemplateItem takes everything but that flag for
// suite_template_item. The rows are filled by position and four flags stand side by side, so two
// swapped flags still compile: check their order when adding a row. An item's place in its array
// becomes its order number, so inserting a row in the middle moves all later ones down by one in
// new accounts.
struct Item {
    // The key must be unique within its own array only: "cname" and "citem_class" stand in both
    // the header and the body of "7201" and are told apart by the section stored with them.
    const char* field;
    const char* caption;
    char type;        // 'T' text, 'N' number, 'D' date, 'B' yes/no
    // Applies to display templates. A print template writes its chosen items as visible whatever
    // stands here.
    bool visible;
    // Independent of `selectable`: "pfiquantity" can be edited but not selected, while "cinvname"
    // can be selected but not edited.
    bool editable;
    bool required;
    bool selectable;  // VoucherItems.cannotselect = 0 (body items of "7201")
    const char* ref;  // standard reference id, or a user-defined reference "UserDefine,cValue,<card>"
    // Key of the item in the same array that goes with this one, as "cdepname" goes with
    // "cdepcode"; empty when there is none. In the tables below, each item named here is itself
    // visible or hidden together with its code and is not editable.
    const char* second;
};

// Header items of the plan card "7201".
constexpr Item kPlanHead[] = {
    {"ccode", "单据编号", 'T', true, true, true, true, "", ""},
    {"ddate", "单据日期", 'D', true, true, true, true, "", ""},
    {"cdepcode", "部门编码", 'T', true, true, true, true, "department_aa", "cdepname"},
    {"cdepname", "部门", 'T', true, false, false, false, "", ""},
    {"cpersoncode", "业务员编码", 'T', true, true, false, true, "person_aa", "cpersonname"},
    {"cpersonname", "业务员", 'T', true, false, false, false, "", ""},
    {"crdcode", "需求类型编码", 'T', true, true, true, true, "qvxq_HH", "crdname"},
    {"crdname", "需求类型", 'T', true, false, false, false, "", ""},
    {"citem_class", "项目大类编码", 'T', true, true, false, true, "", "citemcname"},
    {"citemcname", "项目大类名称", 'T', true, false, false, false, "", ""},
    {"citemcode", "项目编码", 'T', true, true, false, true, "", "cname"},
    {"cname", "项目名称", 'T', true, false, false, false, "", ""},
    {"bappend", "是否补充计划", 'B', true, true, false, true, "", ""},
    {"cmemo", "备注", 'T', true, true, false, true, "", ""},
    {"currentquantity", "现存量", 'N', true, false, false, false, "", ""},
    {"cdefine1", "表头自定义项1", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine2", "表头自定义项2", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine3", "表头自定义项3", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine4", "表头自定义项4", 'D', false, true, false, true, "", ""},
    {"cdefine5", "表头自定义项5", 'N', false, true, false, true, "", ""},
    {"cdefine6", "表头自定义项6", 'D', false, true, false, true, "", ""},
    {"cdefine7", "表头自定义项7", 'N', false, true, false, true, "", ""},
    {"cdefine8", "表头自定义项8", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine9", "表头自定义项9", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine10", "表头自定义项10", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine11", "表头自定义项11", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine12", "表头自定义项12", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine13", "表头自定义项13", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine14", "表头自定义项14", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine15", "表头自定义项15", 'N', false, true, false, true, "", ""},
    {"cdefine16", "表头自定义项16", 'N', false, true, false, true, "", ""},
    {"cmaker", "制单人", 'T', true, false, false, false, "", ""},
    {"cmodifyperson", "修改人", 'T', true, false, false, false, "", ""},
    {"dmodifydate", "修改日期", 'D', true, false, false, false, "", ""},
    {"cperf", "批复人", 'T', true, false, false, false, "", ""},
    {"cperfdate", "批复日期", 'D', true, false, false, false, "", ""},
    {"chandler", "审核人", 'T', true, false, false, false, "", ""},
    {"dveridate", "审核日期", 'D', true, false, false, false, "", ""},
    {"ccloser", "关闭人", 'T', true, false, false, false, "", ""},
};

// Body items of the plan card "7201".
constexpr Item kPlanBody[] = {
    {"cinvcode", "存货编码", 'T', true, true, true, true, "inventory_AA", ""},
    {"cinvaddcode", "存货代码", 'T', true, false, false, true, "", ""},
    {"cinvname", "存货名称", 'T', true, false, false, true, "", ""},
    {"cinvstd", "规格型号", 'T', true, false, false, true, "", ""},
    {"cinvccode", "存货分类", 'T', false, false, false, false, "", ""},
    {"cinvm_unit", "主计量单位", 'T', true, false, false, true, "", ""},
    {"iquantity", "数量", 'N', true, true, true, true, "", ""},
    {"cassunit", "辅计量单位编码", 'T', false, false, false, false, "", ""},
    {"cinva_unit", "辅计量单位", 'T', true, false, false, false, "", ""},
    {"iinvexchrate", "换算率", 'N', true, true, false, true, "", ""},
    {"inum", "件数", 'N', true, true, false, true, "", ""},
    {"pfiquantity", "批复数量", 'N', true, true, false, false, "", ""},
    {"pcost", "计划单价", 'N', true, true, false, true, "", ""},
    {"pprice", "计划金额", 'N', true, false, false, false, "", ""},
    {"tcost", "参考单价", 'N', true, true, false, true, "", ""},
    {"tprice", "参考金额", 'N', true, false, false, false, "", ""},
    {"cwhcode", "仓库编码", 'T', true, true, false, true, "warehouse_AA", "cwhname"},
    {"cwhname", "仓库", 'T', true, false, false, true, "", ""},
    {"dduedate", "需求日期", 'D', true, true, false, true, "", ""},
    {"cbatch", "批号", 'T', true, true, false, true, "", ""},
    {"dmadedate", "生产日期", 'D', true, true, false, true, "", ""},
    {"cmassunit", "保质期单位", 'N', false, false, false, false, "", ""},
    {"imassdate", "保质期", 'N', true, false, false, false, "", ""},
    {"dvdate", "失效日期", 'D', true, true, false, true, "", ""},
    {"citem_class", "项目大类编码", 'T', false, true, false, true, "", "citemcname"},
    {"citemcname", "项目大类名称", 'T', false, false, false, false, "", ""},
    {"citemcode", "项目编码", 'T', false, true, false, true, "", "cname"},
    {"cname", "项目名称", 'T', false, false, false, false, "", ""},
    {"cfree1", "存货自由项1", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree2", "存货自由项2", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree3", "存货自由项3", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree4", "存货自由项4", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree5", "存货自由项5", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree6", "存货自由项6", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree7", "存货自由项7", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree8", "存货自由项8", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree9", "存货自由项9", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cfree10", "存货自由项10", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine22", "表体自定义项1", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine23", "表体自定义项2", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine24", "表体自定义项3", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine25", "表体自定义项4", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine26", "表体自定义项5", 'N', false, true, false, true, "", ""},
    {"cdefine27", "表体自定义项6", 'N', false, true, false, true, "", ""},
    {"cdefine28", "表体自定义项7", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine29", "表体自定义项8", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine30", "表体自定义项9", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine31", "表体自定义项10", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine32", "表体自定义项11", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine33", "表体自定义项12", 'T', false, true, false, true, "UserDefine,cValue,7201", ""},
    {"cdefine34", "表体自定义项13", 'N', false, true, false, true, "", ""},
    {"cdefine35", "表体自定义项14", 'N', false, true, false, true, "", ""},
    {"cdefine36", "表体自定义项15", 'D', false, true, false, true, "", ""},
    {"cdefine37", "表体自定义项16", 'D', false, true, false, true, "", ""},
    {"cinvdefine1", "存货自定义项1", 'T', false, false, false, true, "", ""},
    {"cinvdefine2", "存货自定义项2", 'T', false, false, false, true, "", ""},
    {"cinvdefine3", "存货自定义项3", 'T', false, false, false, true, "", ""},
    {"cinvdefine4", "存货自定义项4", 'T', false, false, false, true, "", ""},
    {"cinvdefine5", "存货自定义项5", 'T', false, false, false, true, "", ""},
    {"cinvdefine6", "存货自定义项6", 'T', false, false, false, true, "", ""},
    {"cinvdefine7", "存货自定义项7", 'T', false, false, false, true, "", ""},
    {"cinvdefine8", "存货自定义项8", 'T', false, false, false, true, "", ""},
    {"cinvdefine9", "存货自定义项9", 'T', false, false, false, true, "", ""},
    {"cinvdefine10", "存货自定义项10", 'T', false, false, false, true, "", ""},
    {"cinvdefine11", "存货自定义项11", 'T', false, false, false, true, "", ""},
    {"cinvdefine12", "存货自定义项12", 'T', false, false, false, true, "", ""},
    {"cinvdefine13", "存货自定义项13", 'T', false, false, false, true, "", ""},
    {"cinvdefine14", "存货自定义项14", 'T', false, false, false, true, "", ""},
    {"cinvdefine15", "存货自定义项15", 'T', false, false, false, true, "", ""},
    {"cinvdefine16", "存货自定义项16", 'T', false, false, false, true, "", ""},
    {"icurreq", "现存量", 'N', true, false, false, false, "", ""},
    {"iusecurrent", "占用现存量", 'N', true, false, false, false, "", ""},
    {"fkoutquantity", "累计申请数量", 'N', true, false, false, false, "", ""},
    {"foutquantity", "累计出库数量", 'N', true, false, false, false, "", ""},
    {"cpcode", "请购单号", 'T', true, false, false, false, "", ""},
    {"cbcloser", "行关闭人", 'T', true, false, false, false, "", ""},
    {"cplancode", "作业计划号", 'T', false, false, false, false, "", ""},
};

// Header and body items of the expense quota card "7701".
constexpr Item kQuotaHead[] = {
    {"ccode", "单据编号", 'T', true, true, true, true, "", ""},
    {"ddate", "单据日期", 'D', true, true, true, true, "", ""},
    {"cyear", "年度", 'N', true, true, true, true, "", ""},
    {"cmonth", "月份", 'N', true, true, true, true, "", ""},
    {"cdefine1", "表头自定义项1", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine2", "表头自定义项2", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine3", "表头自定义项3", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine4", "表头自定义项4", 'D', false, true, false, true, "", ""},
    {"cdefine5", "表头自定义项5", 'N', false, true, false, true, "", ""},
    {"cdefine6", "表头自定义项6", 'D', false, true, false, true, "", ""},
    {"cdefine7", "表头自定义项7", 'N', false, true, false, true, "", ""},
    {"cdefine8", "表头自定义项8", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine9", "表头自定义项9", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine10", "表头自定义项10", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine11", "表头自定义项11", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine12", "表头自定义项12", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine13", "表头自定义项13", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine14", "表头自定义项14", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine15", "表头自定义项15", 'N', false, true, false, true, "", ""},
    {"cdefine16", "表头自定义项16", 'N', false, true, false, true, "", ""},
    {"cmaker", "制单人", 'T', true, false, false, false, "", ""},
    {"verify", "审核人", 'T', true, false, false, false, "", ""},
    {"verifydate", "审核日期", 'D', true, false, false, false, "", ""},
};

// The key "cdepcode" uses another reference here than in the plan header, "v_qv_depsign" instead
// of "department_aa". The user-defined references end in this card's number, 7701, so a row copied
// over from the plan card needs that part changed. The free and user-defined items start hidden
// but editable.
constexpr Item kQuotaBody[] = {
    {"cdepcode", "部门编码", 'T', true, true, true, true, "v_qv_depsign", "cdepname"},
    {"cdepname", "部门名称", 'T', true, false, false, false, "", ""},
    {"cfxcode", "指标编码", 'T', true, true, true, true, "qv_invfx", "cfxname"},
    {"cfxname", "指标名称", 'T', true, false, false, false, "", ""},
    {"imoney", "定额金额", 'N', true, true, true, true, "", ""},
    {"cfree1", "存货自由项1", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree2", "存货自由项2", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree3", "存货自由项3", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree4", "存货自由项4", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree5", "存货自由项5", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree6", "存货自由项6", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree7", "存货自由项7", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree8", "存货自由项8", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree9", "存货自由项9", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cfree10", "存货自由项10", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine22", "表体自定义项1", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine23", "表体自定义项2", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine24", "表体自定义项3", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine25", "表体自定义项4", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine26", "表体自定义项5", 'N', false, true, false, true, "", ""},
    {"cdefine27", "表体自定义项6", 'N', false, true, false, true, "", ""},
    {"cdefine28", "表体自定义项7", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine29", "表体自定义项8", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine30", "表体自定义项9", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine31", "表体自定义项10", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine32", "表体自定义项11", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine33", "表体自定义项12", 'T', false, true, false, true, "UserDefine,cValue,7701", ""},
    {"cdefine34", "表体自定义项13", 'N', false, true, false, true, "", ""},
    {"cdefine35", "表体自定义项14", 'N', false, true, false, true, "", ""},
    {"cdefine36", "表体自定义项15", 'D', false, true, false, true, "", ""},
    {"cdefine37", "表体自定义项16", 'D', false, true, false, true, "", ""},
};

// The number is text because it is a key and not a quantity: "0413" would lose its zero as a
// number, and "EQ08" is none at all.
struct Card {
    const char* number;
    const char* name;
    const char* app;
};

// Each number here is repeated by at least one row of kTemplates. Only "7201" and "7701" get items
// from this code; the other five cards get their card row and one display template row.
constexpr Card kCards[] = {
    {"7201", "Tavrel单", "ST"},       {"7701", "部门费用定额", "ST"}, {"0413", "领料申请单", "ST"},
    {"0412", "材料出库单", "ST"},     {"27", "采购请购单", "PU"},     {"24", "采购入库单", "ST"},
    {"EQ08", "作业计划", "EQ"},
};

// The ids are fixed by hand, not drawn from a counter, and other code repeats them as plain
// numbers: InsertCardTemplates uses 1 to 4 for the items, kPrintPaper uses 2 and 4, and
// AppendPlanLineCardItem uses 1. An id changed in kTemplates must change in all of these, or items
// and paper end up under another template.
struct Template {
    long long id;
    const char* card;
    const char* name;
    int mode;  // 0 display, 1 print
};

// Template ids of the module's cards; plans store the display template in vt_id.
constexpr Template kTemplates[] = {
    {1, "7201", "Tavrel单显示模版", 0},        {2, "7201", "Tavrel单打印模版", 1},
    {3, "7701", "部门费用定额显示模版", 0},    {4, "7701", "部门费用定额打印模版", 1},
    {5, "0413", "领料申请单显示模版", 0},      {6, "0412", "材料出库单显示模版", 0},
    {7, "27", "采购请购单显示模版", 0},        {8, "24", "采购入库单显示模版", 0},
    {9, "EQ08", "作业计划显示模版", 0},
};

// A print template's items by key, in print order; caption and type come from the card's items.
// A leading '+' marks a line column summed in the total row.
constexpr const char* kPlanPrintHead[] = {"ccode", "ddate", "cdepname", "cpersonname", "crdname", "cname", "cmemo"};
// Every key, without its '+', must be spelled exactly as in kPlanBody, because a key that matches
// no item is passed over without an error. The quantities and the amount are summed; "pcost" is a
// price per unit, whose sum would mean nothing.
constexpr const char* kPlanPrintBody[] = {"cinvcode",     "cinvname", "cinvstd", "cinvm_unit", "+iquantity",
                                          "+pfiquantity", "pcost",    "+pprice", "cwhname",    "dduedate"};
// Printed under the lines, yet these are header items: InsertCardTemplates looks them up in
// kPlanHead and stores them under section "F".
constexpr const char* kPlanPrintFoot[] = {"cmaker", "chandler", "dveridate", "cperf", "cperfdate"};
constexpr const char* kQuotaPrintHead[] = {"ccode", "ddate", "cyear", "cmonth"};
// The only total is "imoney"; the other four columns are codes and names, which cannot be added
// up.
constexpr const char* kQuotaPrintBody[] = {"cdepcode", "cdepname", "cfxcode", "cfxname", "+imoney"};
// Looked up in kQuotaHead, as the plan's foot is in kPlanHead. The keys differ from the plan's:
// this card has "verify" and "verifydate" where the plan has "chandler" and "dveridate".
constexpr const char* kQuotaPrintFoot[] = {"cmaker", "verify", "verifydate"};

// Paper of the two print templates: the plan's lines need the width of landscape paper.
struct FixedRow {
    // Must be the id of a print template in kTemplates, 2 for the plan card or 4 for the quota
    // card; nothing here checks it.
    long long templateId;
    const char* name;
    const char* text;
};
constexpr FixedRow kPrintPaper[] = {{2, "paper", "A4"}, {2, "orientation", "landscape"},
                                    {4, "paper", "A4"}, {4, "orientation", "portrait"}};

// Adds one item to the card's own list, which is separate from any template. The caller supplies
// the order number, so this can serve both a whole array counted from 1 and a single column added
// at the end.
void InsertCardItem(suite::Connection& conn, const char* card, const char* section, const Item& i, long long order) {
    // The last value turns the flag round, because the column says what may not be selected:
    // selectable true is stored as 0, false as 1.
    conn.Execute(
        "INSERT INTO VoucherItems (cardnum, cardsection, fieldname, carditemname, coy, cannotselect) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {std::string(card), std::string(section), std::string(i.field), std::string(i.caption), order,
         static_cast<long long>(i.selectable ? 0 : 1)});
}

// Adds one item to a display template, with its flags as the table row gives them. Print templates
// go through InsertPrintItems instead, which fixes some of these values and also writes btotal, a
// column this statement leaves at the table's default.
void InsertTemplateItem(suite::Connection& conn, long long templateId, const char* section, const Item& i,
                        long long order) {
    std::string ref = i.ref, refFields;
    // A comma marks a user-defined reference. "UserDefine,cValue,7201" goes whole into creffields
    // and leaves crefid empty, while "department_aa" goes into crefid and leaves creffields empty.
    // The clear after the move is needed because a moved-from string may hold anything.
    if (ref.find(',') != std::string::npos) refFields = std::move(ref), ref.clear();
    // The width depends on the type alone: 120 for text and 90 for numbers, dates and yes/no
    // items, so "cmemo" gets 120 and "bappend" 90. A new text item therefore starts at 120 however
    // long its values are.
    conn.Execute(
        "INSERT INTO suite_template_item (vt_id, csection, cfieldname, ccaption, iorder, cdatatype, bvisible, "
        "beditable, brequired, crefid, csecondname, creffields, iwidth) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {templateId, std::string(section), std::string(i.field), std::string(i.caption), order,
         std::string(1, i.type), static_cast<long long>(i.visible), static_cast<long long>(i.editable),
         static_cast<long long>(i.required), ref, std::string(i.second), refFields,
         static_cast<long long>(i.type == 'T' ? 120 : 90)});
}

// Takes the array by reference so that the compiler knows its length and no count has to be kept
// beside it; a bare pointer would not compile here.
template <size_t N>
void InsertCardItems(suite::Connection& conn, const char* card, const char* section, const Item (&items)[N]) {
    // Raised before each use, so numbering starts at 1: in kPlanHead "ccode" gets 1 and "ddate" 2.
    // Every call counts afresh, so header and body each have their own sequence.
    long long order = 0;
    for (const Item& i : items) InsertCardItem(conn, card, section, i, ++order);
}

template <size_t N>
void InsertTemplateItems(suite::Connection& conn, long long templateId, const char* section, const Item (&items)[N]) {
    // Counts just as InsertCardItems does. Given the same array, both give an item the same number
    // in the card's list and in the display template.
    long long order = 0;
    for (const Item& i : items) InsertTemplateItem(conn, templateId, section, i, ++order);
}

// The place after the last item of a card's section or a template's section.
long long NextOrder(suite::Connection& conn, const std::string& sql, const std::vector<suite::Param>& params) {
    auto last = conn.Scalar(sql, params);
    // max() over no rows still returns one row, holding null, so an empty section yields 0 + 1 =
    // 1. After the 77 rows of kPlanBody it yields 78.
    return (last && !last->IsNull() ? last->Int() : 0) + 1;
}

// Writes one section of a print template. The keys decide which items appear and in what order;
// the item array only supplies caption, type and the required flag. The search covers just the
// array passed in, so a column appended through AppendPlanLineCardItem cannot be found by a print
// key unless it also stands in that array.
template <size_t K, size_t N>
void InsertPrintItems(suite::Connection& conn, long long templateId, const char* section, const char* const (&keys)[K],
                      const Item (&items)[N]) {
    long long order = 0;
    for (const char* key : keys) {
        bool total = key[0] == '+';
        // Steps over the mark by moving the pointer one character on: "+iquantity" is looked up
        // and stored as "iquantity", with total set, while "pcost" is taken from its first
        // character.
        std::string field = key + (total ? 1 : 0);
        for (const Item& i : items) {
            // The comparison is exact, including case. Keys are unique within each item array, so
            // a print key matches one item at most and the loop needs no early exit.
            if (field != i.field) continue;
            // Printed items are fixed as visible and not editable, and carry no references, since
            // nothing is entered on paper. The order is raised only when an item is written, so a
            // key without a match leaves no gap in the numbers.
            conn.Execute(
                "INSERT INTO suite_template_item (vt_id, csection, cfieldname, ccaption, iorder, cdatatype, bvisible, "
                "beditable, brequired, crefid, csecondname, creffields, iwidth, btotal) "
                "VALUES (?, ?, ?, ?, ?, ?, 1, 0, ?, '', '', '', ?, ?)",
                {templateId, std::string(section), field, std::string(i.caption), ++order, std::string(1, i.type),
                 static_cast<long long>(i.required), static_cast<long long>(i.type == 'T' ? 120 : 90),
                 static_cast<long long>(total)});
        }
    }
}

}  // namespace

// Expects the tables of CreateSchema and runs inside the transaction FillAccount has begun, so a
// failing insert undoes the whole set. It uses plain inserts with fixed numbers and ids and looks
// for no existing rows: it is meant to run once, on a new account.
void InsertCardTemplates(suite::Connection& conn) {
    for (const Card& c : kCards)
        conn.Execute("INSERT INTO Vouchers (CardNumber, cCardName, AppName) VALUES (?, ?, ?)",
                     {std::string(c.number), std::string(c.name), std::string(c.app)});
    // Stores the display and the print templates alike, told apart by mode. The items inserted
    // further down refer to these rows by id.
    for (const Template& t : kTemplates)
        conn.Execute("INSERT INTO VoucherTemplates (VT_ID, VT_Name, VT_CardNumber, vt_templatemode) VALUES (?, ?, ?, ?)",
                     {t.id, std::string(t.name), std::string(t.card), static_cast<long long>(t.mode)});

    // The card's own lists use small section letters, "t" for the header and "b" for the body,
    // while the templates use capitals. AppendPlanLineCardItem follows the same spelling in its
    // queries, so changing a letter here means changing it there too, or its numbering would start
    // again at 1.
    InsertCardItems(conn, "7201", "t", kPlanHead);
    InsertCardItems(conn, "7201", "b", kPlanBody);
    InsertCardItems(conn, "7701", "t", kQuotaHead);
    InsertCardItems(conn, "7701", "b", kQuotaBody);

    // A display template takes every item of the card, hidden ones included, so "cdefine1" has a
    // row with bvisible 0.
    InsertTemplateItems(conn, 1, "T", kPlanHead);
    InsertTemplateItems(conn, 1, "B", kPlanBody);
    // Must come after the body items of both the card and template 1, because each added column
    // takes the number after the last one stored. Run earlier, the first added column would get 1,
    // the number "cinvcode" also gets.
    for (const PlanLineColumn* c : AddedPlanLineColumns()) AppendPlanLineCardItem(conn, *c);
    // Template 2 takes only the listed keys. Its foot is a third section, "F", and restarts at 1
    // like the other two.
    InsertPrintItems(conn, 2, "T", kPlanPrintHead, kPlanHead);
    InsertPrintItems(conn, 2, "B", kPlanPrintBody, kPlanBody);
    InsertPrintItems(conn, 2, "F", kPlanPrintFoot, kPlanHead);
    InsertTemplateItems(conn, 3, "T", kQuotaHead);
    InsertTemplateItems(conn, 3, "B", kQuotaBody);
    // The quota card's print template is built as the plan's is: head and foot both draw on
    // kQuotaHead, the lines on kQuotaBody.
    InsertPrintItems(conn, 4, "T", kQuotaPrintHead, kQuotaHead);
    InsertPrintItems(conn, 4, "B", kQuotaPrintBody, kQuotaBody);
    InsertPrintItems(conn, 4, "F", kQuotaPrintFoot, kQuotaHead);
    // Runs on across both templates and does not restart: the plan's paper rows get 1 and 2, the
    // quota card's 3 and 4. Within one template the rows still keep the order of kPrintPaper.
    long long order = 0;
    for (const FixedRow& f : kPrintPaper)
        conn.Execute("INSERT INTO suite_template_fixed (vt_id, iorder, cname, ctext) VALUES (?, ?, ?, ?)",
                     {f.templateId, ++order, std::string(f.name), std::string(f.text)});
}

// Puts one further plan line column at the end of the body of card "7201" and of its display
// template, and writes nothing to the print template. It does not look whether the column is
// already there, so a second call for the same column would insert its rows again.
void AppendPlanLineCardItem(suite::Connection& conn, const PlanLineColumn& column) {
    // One flag, `entered`, decides both whether the item is editable and whether it is selectable;
    // the item is visible, not required and without a reference. It only points at the column's
    // texts, which is enough because both inserts are done before it goes out of scope.
    const Item item{column.name, column.caption, column.cardType, true, column.entered, false, column.entered, "", ""};
    InsertCardItem(conn, "7201", "b", item,
                   NextOrder(conn, "SELECT max(coy) FROM VoucherItems WHERE cardnum = ? AND cardsection = ?",
                             {std::string("7201"), std::string("b")}));
    // The template's order is read from its own table and not taken over from the card's list, so
    // each sequence continues from its own last number. The id 1 is that of the plan's display
    // template in kTemplates.
    InsertTemplateItem(conn, 1, "B", item,
                       NextOrder(conn, "SELECT max(iorder) FROM suite_template_item WHERE vt_id = ? AND csection = ?",
                                 {1LL, std::string("B")}));
}

}  // namespace db::setup_detail
