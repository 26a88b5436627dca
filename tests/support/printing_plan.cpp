/*
 * Fills an account with one large plan to print: nine items copied from demo items, a department
 * given a long name, and 120 lines that cycle through the items. kItems drives both the stored
 * items and the lines, so the codes from PrintingItemCodes are those the plan names. The demo
 * items and department 0101 must already be there, because the items are selected from existing
 * rows and the department is only updated.
 */
#include "support/printing_plan.h"

#include "support/plan_builder.h"

namespace testsupport {
namespace {

struct PrintingItem {
    const char* code;
    const char* name;
    const char* like;  // the demo item whose unit, class and costs it takes
};

// One item for each main unit of the demo account: 公斤 套 顶 支 个 米 升 双 包.
const PrintingItem kItems[] = {
    {"0101000000101", "热轧圆钢棒料Q235B第一批次用料", "0101001"},
    {"0201000004", "深沟球轴承六二零五电机维修备件套装", "0201004"},
    {"02020000020", "安全帽ABS工程防护用黄色带透气孔", "0202002"},
    {"030100000002", "中性笔零点五毫米黑色办公文具用品盒", "0301002"},
    {"0201000000001", "六角头螺栓M12乘50高强度镀锌件", "0201001"},
    {"0101000003", "等边角钢五十乘五钢结构平台用料板材", "0101003"},
    {"01020000001", "抗磨液压油四十六号设备润滑用油桶装", "0102001"},
    {"020200000001", "劳保手套帆布加厚耐磨金工车间通用款", "0202001"},
    {"0301000000001", "复印纸A4七十克白色办公打印纸箱装", "0301001"},
};

}  // namespace

std::vector<std::string> PrintingItemCodes() {
    std::vector<std::string> codes;
    for (const PrintingItem& item : kItems) codes.push_back(item.code);
    return codes;
}

void StoreItemLike(suite::Connection& db, const std::string& code, const std::string& name, const std::string& model,
                   const std::string& like) {
    // The select supplies the row, so a `like` that matches no item inserts nothing.
    db.Execute("insert into inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,"
               " cstcomunitcode, cpucomunitcode, cdefwarehouse, bpurchase, bComsume, iinvrcost, iinvncost)"
               " select ?, ?, ?, cinvccode, ccomunitcode, cgroupcode, igrouptype, cstcomunitcode, cpucomunitcode,"
               " cdefwarehouse, bpurchase, bComsume, iinvrcost, iinvncost from inventory where cinvcode = ?",
               {code, name, model, like});
}

void StorePrintingPlan(suite::Connection& db, long long id, const std::string& code) {
    int n = 0;
    // The counter goes into the model, from D40 for the first item to D48 for the ninth. A tenth
    // item would give D410 and a model of 41 characters instead of 40.
    for (const PrintingItem& item : kItems)
        StoreItemLike(db, item.code, item.name, "GB/T702-2017-D4" + std::to_string(n++) + "x6000-Q235B-HOT-ROLLED-X",
                      item.like);
    db.Execute("update department set cdepname = ? where cdepcode = '0101'", {kLongDepartment});

    PlanBuilder plan(db);
    plan.Id(id).Code(code).Date("2026-12-01").VoucherType(1).Department("0101").Type("01").MadeBy()
        .QuantitiesApproved("审核人", "2026-12-01").Set("cmemo", kLongMemo);
    for (int line = 1; line <= 120; ++line) {
        // Quantities as people ask for them: whole, with one decimal, with three.
        const std::string quantity = std::to_string(100 + line * 1037) + (line % 3 == 0 ? "" : line % 3 == 1 ? ".5" : ".125");
        plan.Line(PlanLineBuilder(id * 1000 + line, kItems[line % 9].code)
                      .Quantity(quantity)
                      .Approved(quantity)
                      .Cost("12.5")
                      .Due("2026-12-20"));
    }
    plan.Insert();
}

}  // namespace testsupport
