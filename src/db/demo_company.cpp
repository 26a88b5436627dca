// The demo company of `plenmor init DIR`: a small machine shop a person can plan materials for.
//
// - Departments: 生产部 (01) with 机加车间 (0101) and 装配车间 (0102), 设备部 (02), 采购部 (03);
//   persons in each, 刘洋 and 陈静 of 采购部 are purchasers, 赵敏 of 采购部 keeps the stock; user
//   "demo" is 张伟 (001).
// - Warehouses 原材料库 01, 五金库 02, 辅料库 03 (all counted for MRP) and 废品库 04 (not).
// - Inventory classes on the rule "222": 原材料 (钢材, 油品化工), 辅助材料 (五金配件, 劳保用品),
//   办公用品; twelve items in them with a main unit each; multi-unit items have a stock unit that
//   becomes the plan line's auxiliary unit: fixed rates (盒 = 100 个, 根 = 6 米, 桶 = 18 升,
//   打 = 12 双, 箱 = 5 包) and one floating rate (卷 ≈ 100 米 of cable).
// - Current stock of every item, one item in two warehouses.
// - Requirement types 生产领用 (balanced, valid 30 days), 设备维修 (balanced, unlimited),
//   办公耗用 (summed, purchased in full), 试制 (stopped).
// - Indicators 原材料费, 辅助材料费, 办公费 mapped to the three top classes; warehouses mapped to
//   the departments they serve; 机加车间 and 设备部 designated as expense departments.
// - Purchase types, one project class "00" with two projects.
// - Plans and quotas numbered by the running number, shown and not typed. The documents the
//   demo company holds are made by the console portal through the module's windows
//   (app/demo_documents.cpp).
#include <string>

#include "db/setup_rows.h"
#include "suite/db/suite_schema.h"

namespace db::setup_detail {
namespace {

constexpr const char* kOrganisation = R"sql(
INSERT INTO department (cdepcode, cdepname, idepgrade, bdepend, ddependdate) VALUES
    ('01', '生产部', 1, 0, NULL),
    ('0101', '机加车间', 2, 1, NULL),
    ('0102', '装配车间', 2, 1, NULL),
    ('02', '设备部', 1, 1, NULL),
    ('03', '采购部', 1, 1, NULL);

INSERT INTO person (cpersoncode, cpersonname, cdepcode, dpvaliddate, dpinvaliddate) VALUES
    ('001', '张伟', '0101', NULL, NULL),
    ('002', '李娜', '0102', NULL, NULL),
    ('003', '王强', '02', NULL, NULL),
    ('004', '刘洋', '03', NULL, NULL),
    ('005', '陈静', '03', NULL, NULL),
    ('006', '赵敏', '03', NULL, NULL);

INSERT INTO hr_hi_person (cpsn_num, cpsn_name, rPersonType) VALUES
    ('001', '张伟', 1), ('002', '李娜', 1), ('003', '王强', 1), ('004', '刘洋', 10), ('005', '陈静', 10), ('006', '赵敏', 1);

INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('demo', '001');

INSERT INTO warehouse (cwhcode, cwhname, bmrp) VALUES
    ('01', '原材料库', 1), ('02', '五金库', 1), ('03', '辅料库', 1), ('04', '废品库', 0);

INSERT INTO PurchaseType (cptcode, cptname) VALUES ('01', '普通采购'), ('02', '紧急采购');

INSERT INTO fitem (citem_class, citem_name) VALUES ('00', '工程项目');
)sql";

constexpr const char* kProjects = R"sql(
INSERT INTO fitemss00 (citemcode, citemname, bclose) VALUES
    ('001', '厂房改造工程', 0), ('002', '生产线技术改造', 0);
)sql";

constexpr const char* kItems = R"sql(
INSERT INTO InventoryClass (cinvccode, cinvcname, iinvcgrade, binvcend) VALUES
    ('01', '原材料', 1, 0),
    ('0101', '钢材', 2, 1),
    ('0102', '油品化工', 2, 1),
    ('02', '辅助材料', 1, 0),
    ('0201', '五金配件', 2, 1),
    ('0202', '劳保用品', 2, 1),
    ('03', '办公用品', 1, 1);

INSERT INTO ComputationGroup (cgroupcode, cgroupname, igrouptype) VALUES
    ('01', '无换算率', 0), ('02', '螺栓包装', 1), ('03', '型钢', 1), ('04', '油品', 1),
    ('05', '手套', 1), ('06', '纸张', 1), ('07', '线缆', 2);

INSERT INTO ComputationUnit (ccomunitcode, ccomunitname, cgroupcode, inumber, ichangrate) VALUES
    ('0101', '公斤', '01', 0, 1), ('0102', '套', '01', 0, 1), ('0103', '顶', '01', 0, 1),
    ('0104', '支', '01', 0, 1),
    ('0201', '个', '02', 0, 1), ('0202', '盒', '02', 1, 100),
    ('0301', '米', '03', 0, 1), ('0302', '根', '03', 1, 6),
    ('0401', '升', '04', 0, 1), ('0402', '桶', '04', 1, 18),
    ('0501', '双', '05', 0, 1), ('0502', '打', '05', 1, 12),
    ('0601', '包', '06', 0, 1), ('0602', '箱', '06', 1, 5),
    ('0701', '米', '07', 0, 1), ('0702', '卷', '07', 1, 100);

INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cstcomunitcode, csacomunitcode, cpucomunitcode, casscomunitcode, ccacomunitcode,
                       cproductunit, cshopunit, cmassunit, imassdate, cdefwarehouse, bpurchase, bComsume,
                       bInvBatch, iinvrcost, iinvncost, isafenum, fsupplymulti, fminsupply, itaxrate,
                       iimptaxrate, cPurPersonCode, fOutExcess, ccreateperson, cvaluetype) VALUES
    ('0101001', '圆钢', 'Φ20', '0101', '0101', '01', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, '01', 1, 1, 0, 4.8, 4.6, 500, NULL, 100, 13, 13, '004', 0.05, '演示用户', '全月平均法'),
    ('0101002', '钢板', 'δ10mm', '0101', '0101', '01', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, '01', 1, 1, 0, 5.2, 5, 300, NULL, NULL, 13, 13, '004', 0.05, '演示用户', '全月平均法'),
    ('0101003', '角钢', 'L50×5', '0101', '0301', '03', 1, '0302', '0302', '0302', '0302', '0302', '0302', '0302',
     NULL, NULL, '01', 1, 1, 0, 22.5, 21.8, 60, 6, NULL, 13, 13, '004', 0, '演示用户', '全月平均法'),
    ('0102001', '液压油', 'L-HM46', '0102', '0401', '04', 1, '0402', '0402', '0402', '0402', '0402', '0402', '0402',
     1, 2, '03', 1, 1, 0, 15, 14.5, 36, 18, NULL, 13, 13, '005', 0, '演示用户', '全月平均法'),
    ('0102002', '工业酒精', '95%', '0102', '0401', '04', 1, '0402', '0402', '0402', '0402', '0402', '0402', '0402',
     1, 1, '03', 1, 1, 0, 8.5, 8, 0, NULL, NULL, 13, 13, '005', 0, '演示用户', '全月平均法'),
    ('0201001', '六角螺栓', 'M12×50', '0201', '0201', '02', 1, '0202', '0202', '0202', '0202', '0202', '0202', '0202',
     NULL, NULL, '02', 1, 1, 0, 0.35, 0.32, 1000, 100, 500, 13, 13, '004', 0, '演示用户', '全月平均法'),
    ('0201003', '电缆线', 'YJV 3×4mm²', '0201', '0701', '07', 2, '0702', '0702', '0702', '0702', '0702', '0702', '0702',
     NULL, NULL, '02', 1, 1, 0, 12, 11.5, 200, NULL, NULL, 13, 13, '005', 0, '演示用户', '全月平均法'),
    ('0201004', '深沟球轴承', '6205', '0201', '0102', '01', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, '02', 1, 1, 0, 18, 17, 20, NULL, NULL, 13, 13, '004', 0, '演示用户', '全月平均法'),
    ('0202001', '劳保手套', '帆布', '0202', '0501', '05', 1, '0502', '0502', '0502', '0502', '0502', '0502', '0502',
     NULL, NULL, '03', 1, 1, 0, 3.5, 3.2, 120, 12, NULL, 13, 13, '005', 0, '演示用户', '全月平均法'),
    ('0202002', '安全帽', 'ABS', '0202', '0103', '01', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, '03', 1, 1, 0, 25, 24, 10, NULL, NULL, 13, 13, '005', 0, '演示用户', '全月平均法'),
    ('0301001', '复印纸', 'A4 70g', '03', '0601', '06', 1, '0602', '0602', '0602', '0602', '0602', '0602', '0602',
     NULL, NULL, '03', 1, 1, 0, 22, 21, 20, 5, NULL, 13, 13, '005', 0, '演示用户', '全月平均法'),
    ('0301002', '中性笔', '0.5mm', '03', '0104', '01', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, '03', 1, 1, 0, 1.5, 1.4, 100, NULL, NULL, 13, 13, '005', 0, '演示用户', '全月平均法');

INSERT INTO Inventory_sub (cinvsubcode) SELECT cinvcode FROM inventory;

INSERT INTO CurrentStock (cWhCode, cInvCode, cBatch, iQuantity, iNum, fStopQuantity, fInQuantity,
                          fOutQuantity, bStopFlag, bGSPStop, isotype, isodid) VALUES
    ('01', '0101001', NULL, 1200, NULL, 0, 0, 0, 0, 0, 0, NULL),
    ('01', '0101002', NULL, 800, NULL, 0, 0, 0, 0, 0, 0, NULL),
    ('01', '0101003', NULL, 120, 20, 0, 0, 0, 0, 0, 0, NULL),
    ('03', '0102001', NULL, 90, 5, 0, 0, 0, 0, 0, 0, NULL),
    ('03', '0102002', NULL, 36, 2, 0, 0, 0, 0, 0, 0, NULL),
    ('02', '0201001', NULL, 2500, 25, 0, 0, 0, 0, 0, 0, NULL),
    ('01', '0201001', NULL, 300, 3, 0, 0, 0, 0, 0, 0, NULL),
    ('02', '0201003', NULL, 450, 4.5, 0, 0, 0, 0, 0, 0, NULL),
    ('02', '0201004', NULL, 16, NULL, 0, 0, 0, 0, 0, 0, NULL),
    ('03', '0202001', NULL, 240, 20, 0, 0, 0, 0, 0, 0, NULL),
    ('03', '0202002', NULL, 8, NULL, 0, 0, 0, 0, 0, 0, NULL),
    ('03', '0301001', NULL, 15, 3, 0, 0, 0, 0, 0, 0, NULL),
    ('03', '0301002', NULL, 300, NULL, 0, 0, 0, 0, 0, 0, NULL);
)sql";

// The module's base data (written by the module's own base-data windows once the account runs).
constexpr const char* kModuleBaseData = R"sql(
INSERT INTO qv_xq (cneedid, cneedname, brefpl, buse, cdemo, iday) VALUES
    ('01', '生产领用', 1, 0, '车间生产用料', 30),
    ('02', '设备维修', 1, 0, '设备维修备件', 0),
    ('03', '办公耗用', 0, 0, '办公及劳保用品', NULL),
    ('04', '试制', 1, 1, '已停用', 0);

INSERT INTO qv_invfx (cfxcode, cfxname, cmemo, cfxreserve) VALUES
    ('01', '原材料费', '钢材、油品化工', NULL),
    ('02', '辅助材料费', '五金配件、劳保用品', NULL),
    ('03', '办公费', NULL, NULL);

INSERT INTO qv_invdz (cfxcode, cinvccode) VALUES ('01', '01'), ('02', '02'), ('03', '03');

INSERT INTO qv_whdep (cwhcode, cdepcode) VALUES
    ('01', '0101'), ('01', '0102'),
    ('02', '0101'), ('02', '0102'), ('02', '02'),
    ('03', '0101'), ('03', '0102'), ('03', '02'), ('03', '03');

INSERT INTO qv_depsign (cdepcode, ctype) VALUES ('0101', 1), ('02', 1);
)sql";

}  // namespace

void InsertDemoCompany(suite::Connection& conn, int year) {
    conn.ExecuteScript(kOrganisation);
    suite::CreateProjectClassTable(conn, "00");
    conn.ExecuteScript(kProjects);
    conn.ExecuteScript(kItems);
    // Items and persons are in use from the first day of the account's year.
    const std::string firstDay = std::to_string(year) + "-01-01";
    conn.Execute("UPDATE inventory SET dsdate = ?", {firstDay});
    conn.Execute("UPDATE person SET dpvaliddate = ?", {firstDay});
    conn.ExecuteScript(kModuleBaseData);
    InsertDemoWorkPlans(conn, year);
    // Plans and quotas take their codes from the running number; the code is shown, not typed.
    conn.Execute("UPDATE suite_numbering_rule SET bmanual = 0, bretake = 0");
}

}  // namespace db::setup_detail
