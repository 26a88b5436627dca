-- A department of your own on the demo account: 工具车间 (04) with its planner 孙磊, who logs in as
-- "sun" and plans as the demo's planners do (role PLANNER), one item of your own (a twist drill
-- with its 13-digit code, in the class 五金配件, counted in 支, kept in 五金库) and its opening
-- stock of 30. The same script runs on a file account (sqlite3) and on a server account (psql):
-- flags are written '0' and '1', dates as text.

-- Departments: the code of an upper department leads the codes of the lower ones; idepgrade is
-- the level (1 the top), bdepend '1' for a department without lower ones.
INSERT INTO department (cdepcode, cdepname, idepgrade, bdepend, ddependdate)
VALUES ('04', '工具车间', 1, '1', NULL);

-- Persons, each of one department, valid from dpvaliddate; hr_hi_person says what a person is
-- (rPersonType 10: a purchaser).
INSERT INTO person (cpersoncode, cpersonname, cdepcode, dpvaliddate, dpinvaliddate)
VALUES ('007', '孙磊', '04', '2000-01-01', NULL);
INSERT INTO hr_hi_person (cpsn_num, cpsn_name, rPersonType) VALUES ('007', '孙磊', 1);

-- Items: class, main unit and its unit group (group '01' has no second unit), the warehouse a
-- plan line proposes, safety stock (isafenum) and cost; Inventory_sub carries every item too.
INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cdefwarehouse, dsdate, bpurchase, bComsume, bInvBatch, iinvrcost, iinvncost, isafenum,
                       itaxrate, iimptaxrate, ccreateperson, cvaluetype)
VALUES ('6901234500017', '麻花钻', 'Φ8 HSS', '0201', '0104', '01', 0,
        '02', '2000-01-01', '1', '1', '0', 12.5, 12, 20, 13, 13, '演示用户', '全月平均法');
INSERT INTO Inventory_sub (cinvsubcode) VALUES ('6901234500017');

-- Users: the log-in name, not an administrator, the role whose function rights he has, and the
-- person he is. Under department rights (option 7241, on in the demo) a user reaches only the
-- departments granted to him: brestricted '1' and his one department, or '0' for every one.
INSERT INTO hxsystem.ky_user (cuser_id, cuser_name, badmin) VALUES ('sun', '孙磊', 0);
INSERT INTO hxsystem.ky_user_role (cuser_id, crole_id) VALUES ('sun', 'PLANNER');
INSERT INTO UserHRPersonContro (cuser_id, cpsn_num) VALUES ('sun', '007');
INSERT INTO suite_user (cuser_id, cuser_name, brestricted) VALUES ('sun', '孙磊', '1');
INSERT INTO suite_data_right (cuser_id, cobject, cright, ccode) VALUES ('sun', 'Department', 'W', '04');

-- Opening stock: the quantity on hand of an item in a warehouse (without batch).
INSERT INTO CurrentStock (cWhCode, cInvCode, cBatch, iQuantity, iNum, fStopQuantity, fInQuantity, fOutQuantity,
                          bStopFlag, bGSPStop, isotype, isodid)
VALUES ('02', '6901234500017', NULL, 30, NULL, 0, 0, 0, '0', '0', 0, NULL);
