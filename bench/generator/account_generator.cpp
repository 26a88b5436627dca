/*
 * Builds benchmark accounts from SQL scripts in which the database itself counts out the rows, so
 * a size needs only a few numbers filled in. Both makers, for a folder and for a server, first
 * look for an existing account and return if there is one; otherwise they set up the demo company
 * and pass an open connection to the same fill. The fill runs the base rows first, then the quotas
 * and the tracking links where the size asks for them, because the links rewrite plan lines that
 * the base rows made.
 */
#include "bench/generator/account_generator.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "db/account_setup.h"
#include "suite/db/account_folder.h"
#include "suite/db/database.h"

namespace bench {
namespace {

// Every $NAME in the text replaced by its number.
std::string Filled(std::string text, const std::vector<std::pair<std::string, long long>>& values) {
    // The search goes on from the place just replaced, which is enough because digits hold no $.
    // No name may be the start of a later one: a "$REQ" listed first would eat into "$REQLINES".
    for (const auto& [name, value] : values)
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), std::to_string(value));
    return text;
}

// Spread figures come from the row number n by fixed arithmetic: the same size, the same account.
// Row numbers are 64-bit: the spreading products pass 2^31 on the large account.
// Items G000001...; warehouses W01...; plans of the demo departments and requirement types, a
// third verified and open with lines not yet balanced, a fifth verified and balanced, some lines
// and plans closed; requisitions of ten lines, one in twenty closed.
constexpr const char* kFill = R"sql(
WITH RECURSIVE n(i) AS (SELECT CAST(1 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $WAREHOUSES)
INSERT INTO warehouse (cwhcode, cwhname, bmrp)
SELECT printf('W%02d', i), printf('仓库%02d', i), CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END FROM n;

WITH RECURSIVE n(i) AS (SELECT CAST(1 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $ITEMS)
INSERT INTO inventory (cinvcode, cinvname, cinvstd, cinvccode, ccomunitcode, cgroupcode, igrouptype,
                       cstcomunitcode, cdefwarehouse, bpurchase, bComsume, bInvBatch, iinvrcost, iinvncost, isafenum,
                       fsupplymulti, fminsupply, itaxrate, iimptaxrate, cPurPersonCode, fOutExcess)
SELECT printf('G%06d', i), '物料' || i, '规格' || (i % 97),
       CASE i % 3 WHEN 0 THEN '0101' WHEN 1 THEN '0201' ELSE '03' END, '0101', '01', 0,
       CASE WHEN i % 6 = 0 THEN '0302' END, 'W01', 1, 1, 0,
       1 + i % 50, 1 + i % 50, (i % 9) * 10,
       CASE WHEN i % 5 = 0 THEN 6 ELSE NULL END, CASE WHEN i % 4 = 0 THEN 25 ELSE NULL END, 13, 13,
       CASE WHEN i % 2 = 0 THEN '004' ELSE '005' END, 0
FROM n;

WITH RECURSIVE n(i) AS (SELECT CAST(0 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $ITEMS * $WAREHOUSES - 1)
INSERT INTO CurrentStock (cWhCode, cInvCode, iQuantity, fStopQuantity, fInQuantity, fOutQuantity, bStopFlag,
                          bGSPStop, isotype)
SELECT printf('W%02d', 1 + i % $WAREHOUSES), printf('G%06d', 1 + i / $WAREHOUSES), (i * 37) % 400,
       CASE WHEN i % 11 = 0 THEN 5 ELSE 0 END, (i % 13), (i % 17), CASE WHEN i % 101 = 0 THEN 1 ELSE 0 END, 0, 0
FROM n;

WITH RECURSIVE n(i) AS (SELECT CAST(1 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $PLANS)
INSERT INTO qv_MaterialAppVouch (id, ccode, ddate, cdepcode, cpersoncode, crdcode, cmaker, chandler, dveridate,
                                 ccloser, iverifystate, iswfcontrolled, bappend)
SELECT 1000000 + i, printf('G%08d', i), date('2026-06-14', '-' || (i % 40) || ' days'),
       CASE i % 4 WHEN 0 THEN '0101' WHEN 1 THEN '0102' WHEN 2 THEN '02' ELSE '03' END,
       CASE i % 4 WHEN 0 THEN '001' WHEN 1 THEN '002' WHEN 2 THEN '003' ELSE '004' END,
       CASE i % 10 WHEN 0 THEN '01' WHEN 1 THEN '03' ELSE '02' END, 'demo',
       CASE WHEN i % 15 < 8 THEN 'demo' END, CASE WHEN i % 15 < 8 THEN date('2026-06-14', '-' || (i % 40) || ' days') END,
       CASE WHEN i % 97 = 0 THEN 'demo' END, 0, 0, 0
FROM n;

WITH RECURSIVE n(i) AS (SELECT CAST(0 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $PLANS * $LINES - 1)
INSERT INTO qv_MaterialAppVouchs (autoid, id, cinvcode, iquantity, pfiquantity, pcost, pprice, dduedate, cpcode,
                                  cbcloser, foutquantity, iusecurrent)
SELECT 10000000 + i, 1000001 + i / $LINES, printf('G%06d', 1 + (i * 7919) % $ITEMS), 1 + i % 40,
       CASE WHEN i % 23 = 0 THEN 0 ELSE 1 + i % 40 END, 1 + i % 9, (1 + i % 40) * (1 + i % 9),
       date('2026-06-15', '+' || (i % 60) || ' days'),
       CASE WHEN (1 + i / $LINES) % 15 < 5 THEN '' WHEN (1 + i / $LINES) % 15 < 8 AND i % 3 = 0 THEN 'bsuscess'
            WHEN (1 + i / $LINES) % 15 < 8 THEN printf('R%09d', 1 + i % 1000) END,
       CASE WHEN i % 89 = 0 THEN 'demo' END, CASE WHEN i % 3 = 0 THEN i % 5 ELSE 0 END, i % 7
FROM n;

INSERT INTO qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity)
SELECT autoid, printf('W%02d', 1 + autoid % $WAREHOUSES), cinvcode, 1 + autoid % 5 FROM qv_MaterialAppVouchs
WHERE autoid >= 10000000 AND coalesce(cpcode, '') <> '';

WITH RECURSIVE n(i) AS (SELECT CAST(1 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $REQUISITIONS)
INSERT INTO pu_appvouch (ID, cCode, dDate, cDepCode, cMaker, cCloser)
SELECT 1000000 + i, printf('R%09d', i), '2026-06-01', '03', 'demo', CASE WHEN i % 20 = 0 THEN 'demo' END FROM n
WHERE $REQUISITIONS > 0;

WITH RECURSIVE n(i) AS (SELECT CAST(0 AS bigint) UNION ALL SELECT i + 1 FROM n WHERE i < $REQUISITIONS * $REQLINES - 1)
INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity, iReceivedQTY, cbCloser)
SELECT 1000001 + i / $REQLINES, 10000000 + i, printf('G%06d', 1 + (i * 104729) % $ITEMS), 10 + i % 90, (i * 3) % 70,
       CASE WHEN i % 31 = 0 THEN 'demo' END
FROM n WHERE $REQUISITIONS > 0;
)sql";

// One header a month with ids from 1001, which is what the filter on id picks up, then a line of
// 100000 for each pairing of department and cfxcode: 12 months, 4 departments and 5 codes would
// give 240 lines. The counter goes straight into cmonth, so keep $MONTHS within 12.
constexpr const char* kQuotas = R"sql(
WITH RECURSIVE m(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM m WHERE i < $MONTHS)
INSERT INTO QV_Information (id, ccode, ddate, cmaker, cyear, cmonth, verify)
SELECT 1000 + i, 'G' || i, '2026-01-01', 'demo', 2026, i, 'demo' FROM m;

INSERT INTO QV_Informations (autoid, id, cdepcode, cfxcode, imoney)
SELECT 100000 + row_number() OVER (), q.id, d.cdepcode, f.cfxcode, 100000
FROM QV_Information q CROSS JOIN department d CROSS JOIN qv_invfx f WHERE q.id > 1000;
)sql";

// Every plan line balanced by item: consecutive lines in groups of $GROUP on one requisition line
// (ten lines to a requisition), each line's share its approved quantity (every fifth line none:
// stock covered it), a seventh of the requisition lines raised by hand by 5. Two requisition
// lines in three ordered (a little less), and what was ordered arrived (a little less again).
constexpr const char* kTrackingLinks = R"sql(
UPDATE qv_MaterialAppVouchs SET cpautoid = 20000000 + (autoid - 10000000) / $GROUP,
       cpcode = printf('T%09d', (autoid - 10000000) / $GROUP / 10),
       cinvcode = printf('G%06d', 1 + ((autoid - 10000000) / $GROUP) % $ITEMS), pfiquantity = 1 + autoid % 40
WHERE autoid >= 10000000;

INSERT INTO qv_pushare (qvautoid, cpautoid, iquantity)
SELECT autoid, cpautoid, CASE WHEN autoid % 5 = 0 THEN 0 ELSE pfiquantity END FROM qv_MaterialAppVouchs
WHERE autoid >= 10000000;

INSERT INTO pu_appvouch (ID, cCode, dDate, cDepCode, cMaker)
SELECT 2000000 + (cpautoid - 20000000) / 10, printf('T%09d', (cpautoid - 20000000) / 10), '2026-06-01', '03', 'demo'
FROM qv_pushare GROUP BY (cpautoid - 20000000) / 10;

INSERT INTO pu_appvouchs (ID, AutoID, cInvCode, fQuantity)
SELECT 2000000 + (s.cpautoid - 20000000) / 10, s.cpautoid, min(o.cinvcode),
       sum(s.iquantity) + CASE WHEN s.cpautoid % 7 = 0 THEN 5 ELSE 0 END
FROM qv_pushare s JOIN qv_MaterialAppVouchs o ON o.autoid = s.qvautoid
GROUP BY s.cpautoid;

INSERT INTO zpurpoheader (poid, cpoid, dpodate)
SELECT ID, printf('P%09d', ID), '2026-06-05' FROM pu_appvouchs WHERE AutoID >= 20000000 AND AutoID % 3 <> 0
GROUP BY ID;

INSERT INTO zpurpotail (id, poid, cinvcode, iquantity, iappids)
SELECT AutoID, ID, cInvCode, fQuantity - AutoID % 4, AutoID FROM pu_appvouchs
WHERE AutoID >= 20000000 AND AutoID % 3 <> 0;

INSERT INTO pu_ArrBody (id, cinvcode, fvalidquantity, iposid)
SELECT poid, cinvcode, iquantity - id % 3, id FROM zpurpotail WHERE id >= 20000000;
)sql";

}  // namespace

// Only items, plans and requisitions shrink; warehouses, lines per document and quota months stay.
// Items and plans stop at 1, since the scripts take remainders by $ITEMS and their counters yield
// a first row anyway, while requisitions may reach 0. Large by 10 gives 2000 items, 1000 plans and
// 5000 requisitions.
AccountSize AccountSize::Scaled(int divisor) const {
    AccountSize s = *this;
    s.items = std::max(1, items / divisor);
    s.plans = std::max(1, plans / divisor);
    s.requisitions = std::max(0, requisitions / divisor);
    return s;
}

// Lines per plan and warehouses per item stay the same, so the row counts double rather than
// quadruple: 40000 items in 10 warehouses make 400000 stock rows.
AccountSize AccountSize::Double() {
    AccountSize s = Large();
    s.items *= 2;
    s.plans *= 2;
    s.requisitions *= 2;
    return s;
}

// make_accounts generates every entry here by default, so a new one adds to its run.
// Session(Backend) checks its own shorter list of names, and each of those must have an entry
// here.
const std::map<std::string, AccountSize>& AccountSize::Named() {
    static const std::map<std::string, AccountSize> sizes = {
        {"large", Large()}, {"double", Double()}, {"half", Half()}, {"tenth", Tenth()}, {"plans-1k", PlanList(1000)},
        {"plans-1m", PlanList(1000000)}};
    return sizes;
}

void FillAccount(suite::Connection& db, const AccountSize& size) {
    // One transaction, so a script that fails does not leave the earlier ones committed. Ids are
    // computed from fixed bases; a second fill of the same account would produce the same ids
    // again.
    db.BeginTrans();
    db.ExecuteScript(Filled(kFill, {{"$WAREHOUSES", size.warehousesPerItem},
                                    {"$ITEMS", size.items},
                                    {"$PLANS", size.plans},
                                    {"$LINES", size.linesPerPlan},
                                    {"$REQUISITIONS", size.requisitions},
                                    {"$REQLINES", size.linesPerRequisition}}));
    // The quota script has no such test of its own: run with 0 months it would still insert month
    // 1.
    if (size.quotaMonths > 0) db.ExecuteScript(Filled(kQuotas, {{"$MONTHS", size.quotaMonths}}));
    if (size.planLinesPerRequisitionLine > 0)
        db.ExecuteScript(
            Filled(kTrackingLinks, {{"$GROUP", size.planLinesPerRequisitionLine}, {"$ITEMS", size.items}}));
    db.CommitTrans();
    // Run once the rows are in, so the query planner has statistics for the filled tables.
    db.ExecuteScript("ANALYZE");
}

std::string AccountFolder(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("plenmor-bench-" + name)).string();
}

void MakeAccount(const std::string& folder, const AccountSize& size) {
    // The file's presence is the whole test: an account made with another size under this name is
    // kept as it is.
    if (std::filesystem::exists(std::filesystem::path(folder) / "account.db")) return;
    std::string err;
    if (!db::InitAccount(folder, false, err)) throw std::runtime_error(err);
    suite::Connection db;
    db.Open(suite::ConnectionText::ForFolder(folder, "001").ToString());
    FillAccount(db, size);
}

std::string MakeServerAccount(const std::string& server, const std::string& name, const AccountSize& size) {
    std::string database = "plenmor_bench_" + name;
    // The name goes unquoted into CREATE DATABASE, where a hyphen is not allowed: "plans-1k"
    // becomes plenmor_bench_plans_1k. PostgreSQL folds unquoted names to lower case but the lookup
    // below compares exact text, so account names must be lower case.
    std::replace(database.begin(), database.end(), '-', '_');
    suite::ConnectionText text;
    text.server = suite::ServerTextForDatabase(server, database);
    text.accId = "001";
    // A second connection, to the database the server text itself names, since a database can be
    // neither created nor dropped from within itself.
    suite::Connection maintenance;
    maintenance.Open("server=" + server);
    if (maintenance.Scalar("select count(*) from pg_database where datname = ?", {database})->Int() > 0)
        return text.ToString();
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so none is open here.
    maintenance.ExecuteScript("CREATE DATABASE " + database);
    try {
        const std::string folder = AccountFolder("server-" + name);
        // Clears what an earlier account of this name left behind when only its database was
        // dropped.
        std::filesystem::remove_all(folder);
        std::string err;
        if (!db::InitServerAccount(folder, text.server, false, err)) throw std::runtime_error(err);
        suite::Connection db;
        db.Open(text.ToString());
        FillAccount(db, size);
    } catch (...) {
        // A half-filled database would pass the existence test on the next run and be taken as
        // finished, so a failure drops it. FORCE ends sessions still connected to it, which would
        // otherwise block the drop.
        maintenance.ExecuteScript("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
        throw;
    }
    return text.ToString();
}

}  // namespace bench
