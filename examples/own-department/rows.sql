-- A department's own rows in an empty account (plenmor init own-account --empty): what the
-- platform's archives keep for it. The account holds already the administrator "demo", the
-- module's roles (PLANNER, STOCKKEEPER, APPROVER) with their function rights and the plan's
-- approval flow (not released, no approver yet). Change the codes and names to your own.
-- The same script runs on a file account (sqlite3) and on a server account (psql): flags are
-- written '0' and '1', dates as text.

-- Departments: the code of an upper department leads the codes of the lower ones; idepgrade is
-- the level (1 the top), bdepend '1' for a department without lower ones.
INSERT INTO department (cdepcode, cdepname, idepgrade, bdepend, ddependdate) VALUES
    ('01', '生产部', 1, '0', NULL),
    ('0101', '工具车间', 2, '1', NULL),
    ('02', '物资部', 1, '1', NULL);

-- Persons, each of one department, valid from dpvaliddate; hr_hi_person says what a person is
-- (rPersonType 10: a purchaser).
INSERT INTO person (cpersoncode, cpersonname, cdepcode, dpvaliddate, dpinvaliddate) VALUES
    ('001', '周敏', '01', '2000-01-01', NULL),
    ('002', '孙磊', '0101', '2000-01-01', NULL),
    ('003', '钱勇', '02', '2000-01-01', NULL),
    ('004', '吴刚', '02', '2000-01-01', NULL);
INSERT INTO hr_hi_person (cpsn_num, cpsn_name, rPersonType) VALUES
    ('001', '周敏', 1), ('002', '孙磊', 1), ('003', '钱勇', 1), ('004', '吴刚', 10);

-- Warehouses: bmrp '1' for one the balance counts.
INSERT INTO warehouse (cwhcode, cwhname, bmrp) VALUES ('01', '工具库', '1'), ('02', '管材库', '1');

-- Item classes on the account's coding rule "222" (two characters a level).
INSERT INTO InventoryClass (cinvccode, cinvcname, iinvcgrade, binvcend) VALUES
    ('01', '五金工具', 1, '0'),
    ('0101', '钻头刀具', 2, '1'),
    ('02', '管材管件', 1, '1');

-- Units: a group's main unit is inumber 0; group '01' has no second unit, group '02' counts in
-- 米 and keeps lengths (根) of 6 米 at a fixed rate (igrouptype 1; 2 a floating one).
INSERT INTO ComputationGroup (cgroupcode, cgroupname, igrouptype) VALUES ('01', '无换算率', 0), ('02', '管材', 1);
INSERT INTO ComputationUnit (ccomunitcode, ccomunitname, cgroupcode, inumber, ichangrate) VALUES
    ('0101', '支', '01', 0, 1), ('0201', '米', '02', 0, 1), ('0202', '根', '02', 1, 6);

-- Items: class, main unit and its unit group, the warehouse a plan line proposes, safety stock
-- (isafenum) and cost; Inventory_sub carries every item too.
INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cdefwarehouse, dsdate, bpurchase, bComsume, bInvBatch, iinvrcost, iinvncost, isafenum,
                       itaxrate, iimptaxrate, ccreateperson, cvaluetype)
VALUES ('6901234500017', '麻花钻', 'Φ8 HSS', '0101', '0101', '01', 0,
        '01', '2000-01-01', '1', '1', '0', 12.5, 12, 20, 13, 13, '演示用户', '全月平均法');
-- An item with a second unit names it in cstcomunitcode (the stock unit: a plan line's 件数 and
-- its rate, the issuing documents), cpucomunitcode (the purchase requisition's unit),
-- csacomunitcode (the rate of plan lines taken from work plans) and casscomunitcode (the other
-- modules'). Without them 件数 stays closed: "存货的计量单位组无换算".
INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cstcomunitcode, cpucomunitcode, csacomunitcode, casscomunitcode,
                       cdefwarehouse, dsdate, bpurchase, bComsume, bInvBatch, iinvrcost, iinvncost, isafenum,
                       itaxrate, iimptaxrate, ccreateperson, cvaluetype)
VALUES ('6901234500024', 'PE给水管', 'DN110 1.0MPa', '02', '0201', '02', 1,
        '0202', '0202', '0202', '0202',
        '02', '2000-01-01', '1', '1', '0', 38.6, 37, 0, 13, 13, '演示用户', '全月平均法');
INSERT INTO Inventory_sub (cinvsubcode) VALUES ('6901234500017'), ('6901234500024');

-- Opening stock: the quantity on hand of an item in a warehouse (without batch).
INSERT INTO CurrentStock (cWhCode, cInvCode, cBatch, iQuantity, iNum, fStopQuantity, fInQuantity, fOutQuantity,
                          bStopFlag, bGSPStop, isotype, isodid)
VALUES ('01', '6901234500017', NULL, 30, NULL, 0, 0, 0, '0', '0', 0, NULL);

-- Users: the log-in name, not an administrator, the module's role whose function rights he has,
-- and the person he is (the approval flow's tasks go to persons). Under department rights
-- (option 7241) a user reaches only the departments granted to him: brestricted '1' and his
-- department, or '0' for every one.
INSERT INTO hxsystem.ky_user (cuser_id, cuser_name, badmin) VALUES ('sun', '孙磊', 0), ('qian', '钱勇', 0), ('zhou', '周敏', 0);
INSERT INTO hxsystem.ky_user_role (cuser_id, crole_id) VALUES ('sun', 'PLANNER'), ('qian', 'STOCKKEEPER'), ('zhou', 'APPROVER');
INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('sun', '002'), ('qian', '003'), ('zhou', '001');
-- 孙磊 plans for 工具车间; 钱勇 issues its plans (the issuing reference lists only plans of the
-- departments he may write); 周敏 approves the plans of every department.
INSERT INTO suite_user (cuser_id, cuser_name, brestricted) VALUES ('sun', '孙磊', '1'), ('qian', '钱勇', '1'), ('zhou', '周敏', '0');
INSERT INTO suite_data_right (cuser_id, cobject, cright, ccode) VALUES
    ('sun', 'Department', 'W', '0101'), ('qian', 'Department', 'W', '0101');

-- Numbering: plans and quotas take a running number of ten digits, shown when a voucher is added
-- (bmanual '0'); as an account ships, their codes are typed (bmanual '1').
UPDATE suite_numbering_rule SET bmanual = '0', bretake = '0';
