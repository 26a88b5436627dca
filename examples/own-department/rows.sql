-- A department of your own on the demo account: 工具车间 (04) with its planner 孙磊, who logs in as
-- "sun" and plans as the demo's planners do (role PLANNER), its stock keeper 钱勇 ("qian", role
-- STOCKKEEPER), two items of your own (a twist drill with its 13-digit code, counted in 支, and a
-- water pipe counted in 米 and kept in lengths of 6 米, 根), and an opening stock of 30 drills.
-- The same script runs on a file account (sqlite3) and on a server account (psql): flags are
-- written '0' and '1', dates as text.

-- Departments: the code of an upper department leads the codes of the lower ones; idepgrade is
-- the level (1 the top), bdepend '1' for a department without lower ones.
INSERT INTO department (cdepcode, cdepname, idepgrade, bdepend, ddependdate)
VALUES ('04', '工具车间', 1, '1', NULL);

-- Persons, each of one department, valid from dpvaliddate; hr_hi_person says what a person is
-- (rPersonType 10: a purchaser).
INSERT INTO person (cpersoncode, cpersonname, cdepcode, dpvaliddate, dpinvaliddate)
VALUES ('007', '孙磊', '04', '2000-01-01', NULL), ('008', '钱勇', '04', '2000-01-01', NULL);
INSERT INTO hr_hi_person (cpsn_num, cpsn_name, rPersonType) VALUES ('007', '孙磊', 1), ('008', '钱勇', 1);

-- Items: class, main unit and its unit group (group '01' has no second unit), the warehouse a
-- plan line proposes, safety stock (isafenum) and cost; Inventory_sub carries every item too.
INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cdefwarehouse, dsdate, bpurchase, bComsume, bInvBatch, iinvrcost, iinvncost, isafenum,
                       itaxrate, iimptaxrate, ccreateperson, cvaluetype)
VALUES ('6901234500017', '麻花钻', 'Φ8 HSS', '0201', '0104', '01', 0,
        '02', '2000-01-01', '1', '1', '0', 12.5, 12, 20, 13, 13, '演示用户', '全月平均法');
INSERT INTO Inventory_sub (cinvsubcode) VALUES ('6901234500017');

-- An item with a second unit: its unit group ('03' 型钢: 米, and 根 of 6 米) with igrouptype 1
-- (a fixed rate; 2 a floating one). The unit columns name the second unit: cstcomunitcode (the
-- stock unit: a plan line's 件数 and its rate, the issuing documents), cpucomunitcode (the
-- purchase requisition's unit), csacomunitcode (the rate of plan lines taken from work plans),
-- casscomunitcode (the other modules' auxiliary unit). Without them 件数 stays closed:
-- "存货的计量单位组无换算".
INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cstcomunitcode, cpucomunitcode, csacomunitcode, casscomunitcode,
                       cdefwarehouse, dsdate, bpurchase, bComsume, bInvBatch, iinvrcost, iinvncost, isafenum,
                       itaxrate, iimptaxrate, ccreateperson, cvaluetype)
VALUES ('6901234500024', 'PE给水管', 'DN110 1.0MPa', '0201', '0301', '03', 1,
        '0302', '0302', '0302', '0302',
        '02', '2000-01-01', '1', '1', '0', 38.6, 37, 0, 13, 13, '演示用户', '全月平均法');
INSERT INTO Inventory_sub (cinvsubcode) VALUES ('6901234500024');

-- Users: the log-in name, not an administrator, the role whose function rights he has, and the
-- person he is. Under department rights (option 7241, on in the demo) a user reaches only the
-- departments granted to him: brestricted '1' and his one department, or '0' for every one.
INSERT INTO hxsystem.ky_user (cuser_id, cuser_name, badmin) VALUES ('sun', '孙磊', 0);
INSERT INTO hxsystem.ky_user_role (cuser_id, crole_id) VALUES ('sun', 'PLANNER');
INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('sun', '007');
INSERT INTO suite_user (cuser_id, cuser_name, brestricted) VALUES ('sun', '孙磊', '1');
INSERT INTO suite_data_right (cuser_id, cobject, cright, ccode) VALUES ('sun', 'Department', 'W', '04');

-- A stock keeper: the role STOCKKEEPER gives him the stock and purchasing documents; the issuing
-- reference lists only plans of departments he may write, so he needs his department rights rows
-- as the planner does (without them the reference is empty and says so).
INSERT INTO hxsystem.ky_user (cuser_id, cuser_name, badmin) VALUES ('qian', '钱勇', 0);
INSERT INTO hxsystem.ky_user_role (cuser_id, crole_id) VALUES ('qian', 'STOCKKEEPER');
INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('qian', '008');
INSERT INTO suite_user (cuser_id, cuser_name, brestricted) VALUES ('qian', '钱勇', '1');
INSERT INTO suite_data_right (cuser_id, cobject, cright, ccode) VALUES ('qian', 'Department', 'W', '04');

-- Opening stock: the quantity on hand of an item in a warehouse (without batch).
INSERT INTO CurrentStock (cWhCode, cInvCode, cBatch, iQuantity, iNum, fStopQuantity, fInQuantity, fOutQuantity,
                          bStopFlag, bGSPStop, isotype, isodid)
VALUES ('02', '6901234500017', NULL, 30, NULL, 0, 0, 0, '0', '0', 0, NULL);
