#include "planlist/made_documents.h"

namespace planlisttest {

void StoreMadeDocuments(suite::Connection& db) {
    db.ExecuteScript(R"sql(
INSERT INTO pu_appvouch (ID, cCode, dDate) VALUES (50, 'QG001', '2026-12-05');
INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity) VALUES (50, 501, '0101001', 10);
INSERT INTO CM_Contract_Item_B (strContractID, dblquantity, cappcode, strInvoiceID, iappids)
    VALUES ('HT001', 8, 'QG001', '0101001', 501);
INSERT INTO zpurpoheader (poid, cpoid, dpodate) VALUES (60, 'PO001', '2026-12-06'), (61, 'PO00', '2026-12-06');
INSERT INTO zpurpotail (id, poid, cinvcode, iquantity, iappids) VALUES (601, 60, '0101001', 8, 501);
INSERT INTO pu_ArrHead (id, ddate, ccode) VALUES (70, '2026-12-07', 'DH001'), (71, '2026-12-07', 'DH002');
INSERT INTO pu_ArrBody (id, cinvcode, fvalidquantity, cordercode, iposid) VALUES
    (70, '0101001', 6, 'PO001', 601), (71, '0101001', 100, 'PO00', 1601);
INSERT INTO rdrecord (id, ccode, ddate, cvouchtype, cordercode) VALUES (80, 'RK001', '2026-12-08', '01', 'PO001');
INSERT INTO rdrecords (autoid, id, cinvcode, iquantity, iposid) VALUES (801, 80, '0101001', 5, 601);
INSERT INTO MaterialAppVouch (id, ccode, ddate) VALUES (90, 'LL001', '2026-12-09');
INSERT INTO MaterialAppVouchs (autoid, id, cinvcode, iquantity, cdefine29, cdefine30)
    VALUES (901, 90, '0101001', 3, 'P001', '11');
INSERT INTO rdrecord (id, ccode, ddate, cvouchtype, cbuscode) VALUES
    (100, 'CK001', '2026-12-10', '11', 'LL001'), (101, 'CK002', '2026-12-11', '11', NULL);
INSERT INTO rdrecords (autoid, id, cinvcode, iquantity, cdefine29, cdefine30) VALUES
    (1001, 100, '0101001', 2, 'P001', '11'), (1011, 101, '0101001', 1, 'P999', '11');
)sql");
}

}  // namespace planlisttest
