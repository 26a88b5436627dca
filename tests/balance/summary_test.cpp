// The requirement summary on the demo company: which plan lines become balance rows, their order
// with the subtotal rows, the item figures beside them and the filter conditions.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "balance/balance_fixture.h"
#include "balance/summary_statements.h"
#include "suite/services/data_rights.h"

namespace balancetest {
namespace {

class SummaryTest : public BalanceTest {
protected:
    // The plan lines in the list.
    std::set<std::string> AutoIds() const {
        std::set<std::string> out;
        for (int row = 1; row < list.RowCount(); ++row)
            if (!At(row, "autoid").empty()) out.insert(At(row, "autoid"));
        return out;
    }

    // Loads read aside and then within a caller's transaction (rolled back), each time comparing
    // the rows each query selects with what is expected of it.
    void ExpectAsideAndWithin(const std::vector<std::pair<std::string, std::string>>& queriesAndExpected) {
        suite::Connection& shared = state().Conn();
        for (bool within : {false, true}) {
            SCOPED_TRACE(within ? "within a transaction" : "read aside");
            if (within) shared.BeginTrans();
            Load();
            for (const auto& [query, expected] : queriesAndExpected) EXPECT_EQ(Column(shared, query), expected);
            if (within) shared.RollbackTrans();
        }
    }
};

TEST_F(SummaryTest, RowsComeByItemThenDemandDateThenPlanCodeWithTheSubtotalBelow) {
    Store({1, "P001", {{11, "0101003", "50", "2026-12-20"}, {12, "0101001", "300", "2026-12-25"}}});
    Store({2, "P002", {{21, "0101001", "200", "2026-12-18"}, {22, "0101001", "100", "2026-12-25"}}, "0102"});
    Load();

    EXPECT_EQ(Codes(), (std::vector<std::string>{"0101001", "0101001", "0101001", "0101001小计", "0101003",
                                                 "0101003小计"}));
    EXPECT_EQ(At(1, "autoid"), "21");
    EXPECT_EQ(At(2, "autoid"), "12");
    EXPECT_EQ(At(3, "autoid"), "22");

    const int sub = SubtotalOf("0101001");
    EXPECT_EQ(At(sub, "iquantity"), "600");
    EXPECT_EQ(At(sub, "pfiquantity"), "600");
    EXPECT_EQ(At(sub, "dduedate"), "2026-12-18");
    EXPECT_TRUE(list.Body().CellIsNull(sub, list.ColIndex("selcol")));
    EXPECT_EQ(At(sub, "cdepcode"), "");
    EXPECT_EQ(At(1, "selcol"), "");
    EXPECT_FALSE(list.Body().CellIsNull(1, list.ColIndex("selcol")));

    // Item figures stand on every row of the item; the plan's own values beside them.
    for (int row : {1, 2, 3}) {
        EXPECT_EQ(At(row, "xciquantity"), "1200");
        EXPECT_EQ(At(row, "isafenum"), "500");
        EXPECT_EQ(At(row, "fminsupply"), "100");
        EXPECT_EQ(At(row, "jh"), "是");
        EXPECT_EQ(At(row, "cuser"), "demo");
    }
    EXPECT_EQ(At(1, "ccode"), "P002");
    EXPECT_EQ(At(1, "cdepname"), "装配车间");
    EXPECT_EQ(At(1, "crdname"), "生产领用");
    EXPECT_EQ(At(RowOf(11), "hhl"), "6");  // 角钢: 根 = 6 米
    EXPECT_EQ(list.ListTitle, "需求汇总平衡");
}

TEST_F(SummaryTest, OnlyVerifiedOpenApprovedUnbalancedLinesOfValidTypesAreSummed) {
    Db().Execute("insert into qv_xq (cneedid, cneedname, brefpl, buse, iday) values ('T1', '一日有效', 1, 0, 1)");
    struct Case {
        long long autoid;
        const char* what;
        bool summed;
    };
    const Case cases[] = {
        {101, "verified, open, approved", true},
        {102, "plan not verified", false},
        {103, "plan closed", false},
        {104, "line closed", false},
        {105, "approved quantity empty", false},
        {106, "approved quantity 0", false},
        {107, "requisition made", false},
        {108, "balanced without purchase", false},
        {109, "a code of one character counts as none", true},
        {110, "type valid 30 days, plan 30 days old", false},
        {111, "type valid 30 days, plan 29 days old", true},
        {112, "type without limit, old plan", true},
        {113, "type outside the balance, no validity given", true},
        {114, "type missing", false},
        {115, "type valid 1 day, plan of today", true},
        {116, "type valid 1 day, plan of yesterday", false},
    };
    for (const Case& c : cases) Store({c.autoid, "P" + std::to_string(c.autoid), {{c.autoid, "0101001", "10"}}});
    auto header = [&](long long id, const std::string& set, const suite::Params& params) {
        suite::Params p = params;
        p.push_back(id);
        Db().Execute("update qv_MaterialAppVouch set " + set + " where id = ?", p);
    };
    auto line = [&](long long autoid, const std::string& set, const suite::Params& params) {
        suite::Params p = params;
        p.push_back(autoid);
        Db().Execute("update qv_MaterialAppVouchs set " + set + " where autoid = ?", p);
    };
    header(102, "chandler = null", {});
    header(103, "ccloser = '关闭人'", {});
    line(104, "cbcloser = '关闭人'", {});
    line(105, "pfiquantity = null", {});
    line(106, "pfiquantity = 0", {});
    line(107, "cpcode = '0000000001', cpautoid = 1", {});
    line(108, "cpcode = 'bsuscess'", {});
    line(109, "cpcode = 'X'", {});
    header(110, "ddate = '2026-11-14'", {});
    header(111, "ddate = '2026-11-15'", {});
    header(112, "crdcode = '02', ddate = '2020-01-01'", {});
    header(113, "crdcode = '03', ddate = '2020-01-01'", {});
    header(114, "crdcode = 'ZZ'", {});
    header(115, "crdcode = 'T1', ddate = '2026-12-14'", {});
    header(116, "crdcode = 'T1', ddate = '2026-12-13'", {});
    Load();

    const std::set<std::string> summed = AutoIds();
    for (const Case& c : cases)
        EXPECT_EQ(summed.count(std::to_string(c.autoid)) == 1, c.summed) << c.autoid << " " << c.what;
    EXPECT_EQ(At(RowOf(113), "jh"), "否");
    EXPECT_EQ(At(RowOf(112), "jh"), "是");
}

// A line is balanced once its code has two characters or more: a requisition's code, or the
// no-purchase mark in any case, which the plan list shows as text. The filter may name the code as
// the list shows it, alone or beside a column of a joined table.
TEST_F(SummaryTest, TheNoPurchaseCodeSelectsAlikeWhateverTheFilterNames) {
    const struct {
        long long autoid;
        const char* cpcode;  // nullptr: NULL
    } lines[] = {
        {201, nullptr}, {202, ""}, {203, "X"}, {204, "料"}, {205, "bSuscess"}, {206, "BSUSCESS"},
        {207, "0000000001"}, {208, "AB"}, {209, "参与平衡不需采购"},
    };
    for (const auto& l : lines) {
        Store({l.autoid, "P" + std::to_string(l.autoid), {{l.autoid, "0101001", "10"}}});
        Db().Execute("update qv_MaterialAppVouchs set cpcode = ? where autoid = ?",
                     {l.cpcode ? suite::Param(std::string(l.cpcode)) : suite::Param(suite::Null{}), l.autoid});
    }
    const std::set<std::string> open{"201", "202", "203", "204"};
    const struct {
        std::string filter;
        std::set<std::string> summed;
    } cases[] = {
        {"", open},
        {"cinvname is not null", open},
        {"cpcode is null or cpcode = 'X'", {"201", "203"}},
        {"cinvname is not null and cpcode = ''", {"202"}},
        {"cpcode = '参与平衡不需采购' or cpcode like 'bsus%'", {}},
    };
    for (const auto& c : cases) {
        where = c.filter;
        Load();
        EXPECT_EQ(AutoIds(), c.summed) << c.filter;
    }
}

TEST_F(SummaryTest, NothingQualifyingGivesAnEmptyList) {
    Store({1, "P001", {{11, "0101001", "10"}}, "0101", "01", "2026-12-10", false});
    Load();
    EXPECT_EQ(list.RowCount(), 1);
}

TEST_F(SummaryTest, AnItemWithoutStockCountsNoOnHandLessWhatBalancedLinesOccupy) {
    ClearStock("0201004");
    Store({1, "P001", {{11, "0201004", "3"}, {12, "0201004", "4"}}});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess', iusecurrent = 5 where autoid = 12");
    Load();
    const int row = RowOf(11);
    EXPECT_EQ(At(row, "xciquantity"), "");
    EXPECT_TRUE(list.Body().CellIsNull(row, list.ColIndex("xciquantity")));
    EXPECT_EQ(At(row, "cuiquantity"), "0");
    // Line 12 occupies what it lacks, 4, of nothing on hand: no row occupies less than nothing.
    EXPECT_EQ(At(row, "iusecurrent"), "0");
}

TEST_F(SummaryTest, OpenSupplyCountsRequisitionedNotReceivedAndApprovedNotIssued) {
    SetOption("7233", "1");
    // Two requisitions of 圆钢: 80 asked, 30 received; 10 asked, 30 received (never below 0 on its own
    // item total: 50 - 20 = 30 here).
    StoreRequisition(Db(), 1, "0000000001", {{1, "0101001", "80", "30"}});
    StoreRequisition(Db(), 2, "0000000002", {{2, "0101001", "10", "30"}, {3, "0101002", "10", "40"}});
    // A balanced line of 圆钢: 50 approved, 20 issued.
    Store({1, "P001", {{11, "0101001", "50"}, {12, "0101001", "60"}, {13, "0101002", "5"}}});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess', foutquantity = 20 where autoid = 11");
    // Work rows of an earlier run and of another user count for nothing.
    Db().Execute("insert into qv_Tempin (cuser, cinvcode, cqgcode, iqgquantity, irkquantity) values"
                 " ('demo', '0101001', 'old', 1000, 0), ('other', '0101001', '0000000001', 500, 0)");
    Load();

    EXPECT_EQ(At(RowOf(12), "iwrkquantity"), "30");
    EXPECT_EQ(At(RowOf(12), "iwckquantity"), "30");
    EXPECT_EQ(At(RowOf(12), "cuiquantity"), "1200");  // 30 - 30 + 1200
    EXPECT_EQ(At(RowOf(13), "iwrkquantity"), "0");    // received more than asked: 0, never negative
    EXPECT_EQ(At(RowOf(13), "cuiquantity"), "800");
    EXPECT_EQ(Value("select count(*) from qv_Tempin where cuser = 'demo'"), "0");
    EXPECT_EQ(Value("select count(*) from qv_Tempin where cuser = 'other'"), "1");
}

// A summary run within a transaction of its caller counts the requisitions written in it.
TEST_F(SummaryTest, OpenSupplyCountsRequisitionsOfTheCallersTransaction) {
    SetOption("7233", "1");
    Store({1, "P001", {{11, "0101001", "50"}}});
    suite::Connection& shared = state().Conn();
    shared.BeginTrans();
    StoreRequisition(shared, 1, "0000000001", {{1, "0101001", "80", "30"}});
    Load();
    shared.RollbackTrans();
    EXPECT_EQ(At(RowOf(11), "iwrkquantity"), "50");
}

// The stock is summed per item over the MRP warehouses the same whether it is read aside while
// the lines are selected or, within a caller's transaction, on the shared connection: codes
// apart in letter case are one item, a sum of fractions keeps its last digit (so does the open
// supply beside the rows), a stopped row counts as on hand but not as available.
TEST_F(SummaryTest, StockIsSummedAlikeReadAsideOrWithinTheCallersTransaction) {
    Db().Execute("insert into inventory (cinvcode, cinvname) values ('A01', '甲'), ('B01', '乙'), ('C01', '丙')");
    SetStock("A01", "01", "0.1");
    SetStock("a01", "02", "0.2");
    SetStock("A01", "03", "5");
    SetStock("A01", "04", "1000");  // not counted by MRP
    SetStock("B01", "04", "7");     // counted nowhere: no row
    SetStock("C01", "01", "9");     // no plan line: no row
    Db().Execute("update CurrentStock set bStopFlag = 1 where cInvCode = 'A01' and cWhCode = '03'");
    Store({1, "P001", {{11, "A01", "1"}, {12, "B01", "1"}, {13, "0101001", "1"}, {14, "0101003", "1"}}});
    StoreRequisition(Db(), 1, "R1", {{1, "A01", "0.1", "0"}, {2, "a01", "0.2", "0"}});
    const std::string rows =
        "select aa, case when \"现存数量\" = case aa when 'A01' then 0.1 + 0.2 + 5 else 1200 end then 'exact' end,"
        " case when \"可用量\" = case aa when 'A01' then 0.1 + 0.2 else 1200 end then 'exact' end"
        " from qv_current where cuser = 'demo' and aa <> '0101003'"
        " union all select cinvcode, case when iwrkquantity = 0.1 + 0.2 then 'exact' end, null from qv_matter"
        " where cuser = 'demo' and autoid = 11 order by 1";
    suite::Connection& shared = state().Conn();
    // The item figures beside the rows, of the item and of its stock unit.
    const std::string figures =
        "select autoid, xciquantity, isafenum, fsupplymulti, fminsupply, hhl from qv_matter where cuser = 'demo'"
        " and autoid <> 11 order by autoid";
    Load();
    EXPECT_EQ(Column(shared, rows), "0101001 exact exact|A01 exact exact|A01 exact NULL");
    const std::string aside = Column(shared, figures);
    shared.BeginTrans();
    Load();
    EXPECT_EQ(Column(shared, rows), "0101001 exact exact|A01 exact exact|A01 exact NULL");
    EXPECT_EQ(Column(shared, figures), aside);
    shared.RollbackTrans();
    EXPECT_EQ(aside, "12 NULL 0 NULL NULL 0|13 1200 500 NULL 100 0|14 120 60 6 NULL 6");
}

// The open demand (approved less issued), the occupied quantity and the open supply beside the
// rows are the same read aside or within a caller's transaction: a difference of fractions that
// comes out whole, one that keeps its last digit, a sum of fractions, an item with none of them.
TEST_F(SummaryTest, ItemFiguresAreTheSameReadAsideOrWithinTheCallersTransaction) {
    SetOption("7233", "1");
    StoreRequisition(Db(), 1, "0000000001", {{1, "0101001", "80.25", "30.5"}, {2, "0101001", "0.1", "0"}});
    Store({1, "P001",
           {{11, "0101001", "2.5"}, {12, "0101001", "6"}, {13, "0101002", "0.3"}, {14, "0101002", "1"},
            {15, "0101003", "4"}}});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess', foutquantity = 0.5, iusecurrent = 0.25"
                 " where autoid = 11");
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess', foutquantity = 0.1, iusecurrent = 0.1"
                 " where autoid = 13");
    const std::string figures =
        "select autoid, cinvcode, iwckquantity, case when iwckquantity = 0.3 - 0.1 then 'exact' end,"
        " iwrkquantity, case when iwrkquantity = 80.25 - 30.5 + 0.1 then 'exact' end,"
        " cast(round((xciquantity - iusecurrent) * 100) as integer)"
        " from qv_matter where cuser = 'demo' order by autoid";
    suite::Connection& shared = state().Conn();
    Load();
    const std::string aside = Column(shared, figures);
    shared.BeginTrans();
    Load();
    EXPECT_EQ(Column(shared, figures), aside);
    shared.RollbackTrans();
    EXPECT_EQ(aside, "12 0101001 2 NULL 49.85 exact 25|14 0101002 0.2 exact NULL NULL 10|15 0101003 NULL NULL NULL NULL 0");
}

// On a server account the stock and the open supply are summed aside. Where the stock is in and the
// open supply still coming, the user's on-hand rows are written meanwhile: the same rows, and the
// same balance rows, as where both were in.
TEST_F(SummaryTest, OnHandRowsAreTheSameWrittenWhileTheOpenSupplyIsStillComing) {
    if (Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "the sums are read aside on a server account";
    SetOption("7233", "1");
    Db().Execute("insert into inventory (cinvcode, cinvname) values ('A01', '甲')");
    SetStock("A01", "01", "0.1");
    SetStock("a01", "02", "0.2");
    Store({1, "P001", {{11, "A01", "1"}, {12, "0101001", "2"}, {13, "0101003", "3"}}});
    StoreRequisition(Db(), 1, "0000000001", {{1, "A01", "5", "1.5"}, {2, "0101001", "8", "3"}});
    const std::string onHand = "select aa, \"现存数量\", \"可用量\" from qv_current where cuser = 'demo' order by aa";
    const std::string rows = "select autoid, xciquantity, iwrkquantity, cuiquantity, fpiquantity from qv_matter"
                             " where cuser = 'demo' order by autoid";
    // On hand of A01 in two spellings, its open supply 5 - 1.5; the available supply adds both.
    const std::string onHandRows = "0101001 1200 1200|0101003 120 120|A01 0.3 0.3";
    const std::string balanceRows = "11 0.3 3.5 3.8 3.8|12 1200 5 1205 1205|13 120 NULL 120 120";
    Load();
    EXPECT_EQ(Column(onHand), onHandRows);
    EXPECT_EQ(Column(rows), balanceRows);

    // A lock on the requisition lines holds the open supply's read aside back until the station's
    // session has stood idle in its transaction for a while, the other sums in: it is waiting for
    // the open supply, which it found still coming.
    const std::string station = Column(state().Conn(), "select pg_backend_pid()");
    suite::Connection locker;
    locker.Open(Db().ConnectionString());
    locker.BeginTrans(suite::TransactionLocks::Keys);
    locker.Execute("lock table pu_appvouchs in access exclusive mode");
    bool heldUntilWaited = false;
    std::thread release([&] {
        int idle = 0;
        for (int poll = 0; poll < 100 && idle < 3; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const bool supplyHeld = Value("select count(*) from pg_locks l join pg_class c on c.oid = l.relation"
                                          " where not l.granted and c.relname = 'pu_appvouchs' and l.database ="
                                          " (select oid from pg_database where datname = current_database())") != "0";
            const bool stationWaits = Value("select count(*) from pg_stat_activity where pid = " + station +
                                            " and state = 'idle in transaction'") != "0";
            idle = supplyHeld && stationWaits ? idle + 1 : 0;
        }
        heldUntilWaited = idle >= 3;
        locker.RollbackTrans();
    });
    EXPECT_NO_THROW(Load());
    release.join();
    EXPECT_TRUE(heldUntilWaited);
    EXPECT_EQ(Column(onHand), onHandRows);
    EXPECT_EQ(Column(rows), balanceRows);
}

// A stock row counts for its warehouse whatever the letter case it spells the warehouse's code in:
// rows of an MRP warehouse count, rows of another do not.
TEST_F(SummaryTest, StockCountsForItsWarehouseWhateverTheCaseOfTheWarehouseCode) {
    Db().Execute("insert into inventory (cinvcode, cinvname) values ('A01', '甲')");
    Db().Execute("insert into warehouse (cwhcode, cwhname, bmrp) values ('Wm', '计划库', 1), ('Wx', '不计划库', 0)");
    Db().Execute(
        "insert into CurrentStock (cWhCode, cInvCode, iQuantity, fStopQuantity, fInQuantity, fOutQuantity, bStopFlag,"
        " bGSPStop, isotype) values ('Wm', 'A01', 1, 0, 0, 0, 0, 0, 0), ('wM', 'A01', 20, 0, 0, 0, 0, 0, 0),"
        " ('WM', 'A01', 300, 0, 0, 0, 0, 0, 0), ('Wx', 'A01', 4000, 0, 0, 0, 0, 0, 0),"
        " ('wx', 'A01', 50000, 0, 0, 0, 0, 0, 0), ('Wq', 'A01', 600000, 0, 0, 0, 0, 0, 0)");
    Store({1, "P001", {{11, "A01", "1"}}});
    Load();
    EXPECT_EQ(Value("select \"现存数量\" || ' ' || \"可用量\" from qv_current where cuser = 'demo'"), "321 321");
    EXPECT_EQ(At(RowOf(11), "xciquantity"), "321");
}

TEST_F(SummaryTest, SafetyStockIsDeductedFromTheSupply) {
    SetOption("7201", "1");
    Store({1, "P001", {{11, "0101001", "10"}}});
    Load();
    EXPECT_EQ(At(RowOf(11), "cuiquantity"), "700");  // 1200 - 500
}

TEST_F(SummaryTest, ARunReplacesOnlyItsOwnUsersWorkRows) {
    Store({1, "P001", {{11, "0101001", "10"}}});
    // Users whose codes sort after and before the run's, none, and no user at all.
    for (const char* other : {"other", "admin", "", "NULL"}) {
        const std::string tables[] = {"qv_matter", "qv_current", "qv_Tempout", "qv_Tempin"};
        for (const std::string& table : tables) Db().Execute("delete from " + table);
        const std::string user = std::string(other) == "NULL" ? "null" : "'" + std::string(other) + "'";
        if (*other) {
            Db().Execute("insert into qv_matter (cuser, cinvcode, autoid) values (" + user + ", '0101001', 999)");
            Db().Execute("insert into qv_current (cuser, aa) values (" + user + ", '0101001')");
            Db().Execute("insert into qv_Tempout (cuser, cinvcode) values (" + user + ", '0101001')");
            Db().Execute("insert into qv_Tempin (cuser, cinvcode) values (" + user + ", '0101001')");
        }
        Load();
        Load();
        EXPECT_EQ(Value("select count(*) from qv_matter where cuser = 'demo'"), "1") << other;
        EXPECT_EQ(Value("select count(*) from qv_current where cuser = 'demo'"), "1") << other;
        const std::string others = *other ? "1" : "0";
        for (const std::string& table : tables)
            EXPECT_EQ(Value("select count(*) from " + table + " where cuser is distinct from 'demo'"), others)
                << table << ", " << other;
    }
}

TEST_F(SummaryTest, AFailedRunKeepsTheEarlierWorkRows) {
    Store({1, "P001", {{11, "0101001", "10"}}});
    Load();
    where = "no_such_column = 1";
    EXPECT_THROW(Load(), suite::Error);
    EXPECT_EQ(Value("select count(*) from qv_matter where cuser = 'demo'"), "1");
    EXPECT_FALSE(state().Conn().InTransaction());
}

// A refusal of the balance rows, after the user's old work rows were deleted in the run, leaves
// every earlier work row as it was.
TEST_F(SummaryTest, ABalanceRefusedAtItsRowsKeepsTheEarlierWorkRows) {
    Store({1, "P001", {{11, "0101001", "10"}, {12, "0101003", "4"}}});
    Load();
    Db().Execute("insert into qv_Tempin (cuser, cinvcode) values ('demo', '0101001')");
    const std::string tables[] = {"qv_matter", "qv_current", "qv_Tempout", "qv_Tempin"};
    const auto rows = [&] {
        std::string all;
        for (const std::string& table : tables)
            all += Value("select count(*) from " + table + " where cuser = 'demo'") + " ";
        return all;
    };
    const std::string before = rows();
    const std::string listed = Column("select autoid || ' ' || cuiquantity from qv_matter where cuser = 'demo'"
                                      " order by autoid");
    if (Db().GetDialect() == suite::Dialect::Server)
        Db().ExecuteScript("create function refuse_rows() returns trigger language plpgsql as"
                           " 'begin raise exception ''balance rows refused''; end';"
                           " create trigger refuse_rows before insert on qv_matter"
                           " for each statement execute function refuse_rows();");
    else
        Db().ExecuteScript("create trigger refuse_rows before insert on qv_matter"
                           " begin select raise(abort, 'balance rows refused'); end;");
    try {
        Load();
        ADD_FAILURE() << "the balance was not refused";
    } catch (const suite::Error& e) {
        EXPECT_NE(std::string(e.what()).find("balance rows refused"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(state().Conn().InTransaction());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(rows().substr(0, 2), "2 ");
    EXPECT_EQ(Column("select autoid || ' ' || cuiquantity from qv_matter where cuser = 'demo' order by autoid"),
              listed);
}

TEST_F(SummaryTest, ItemCodesThatArePrefixesOfOthersKeepTheirSubtotalsApart) {
    Db().Execute("insert into inventory (cinvcode, cinvname) values ('A01', '甲'), ('A011', '乙')");
    Store({1, "P001", {{11, "A011", "1"}, {12, "A01", "2", "2026-12-22"}, {13, "A01", "3", "2026-12-21"}}});
    Load();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A01", "A01", "A01小计", "A011", "A011小计"}));
    EXPECT_EQ(At(1, "autoid"), "13");
}

// The filter's warehouses select the plans of the departments they serve and count only their
// stock. The filter's condition and the warehouse pick stay as the person chose them, so that a
// second run (the window's refresh) selects and counts the same.
TEST_F(SummaryTest, WarehousesMappedToDepartmentsSelectThePlansAndTheStock) {
    SetOption("7247", "1");
    const std::string picked = "(cwhcode in ('02'))";
    const std::string chosen = "((crdcode in ('01')) and (cwhcode in ('02')))";
    state().warehousePick.where = picked;
    where = chosen;
    Store({1, "P001", {{11, "0201001", "10"}}, "0101"});  // 机加车间 draws on 01, 02 and 03
    Store({2, "P002", {{21, "0201001", "10"}}, "03"});    // 采购部 draws on 03 only
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Load();
        EXPECT_EQ(AutoIds(), (std::set<std::string>{"11"}));
        EXPECT_EQ(At(RowOf(11), "xciquantity"), "2500");  // warehouse 02 only, not 01
        EXPECT_EQ(where, chosen);
        EXPECT_EQ(state().warehousePick.where, picked);
    }
}

// The lines' condition: the warehouse pick in the filter becomes the departments its warehouses
// serve, wherever it stands; the rights come last, once.
TEST(SummaryLines, TheFilterTheWarehousesAndTheRightsMakeOneCondition) {
    const std::string mapped = "(cdepcode in (select distinct cdepcode from qv_whdep where (cwhcode in ('02'))))";
    struct Case {
        std::string where, whWhere, departments, lines;
    };
    const Case cases[] = {
        {"", "", "", " 1=1 "},
        {"  ", "", "'0101','0102'", " 1=1  and cdepcode in ('0101','0102')"},
        {"", "(cwhcode in ('02'))", "''", " 1=1  and cdepcode in ('')"},
        {"((crdcode in ('01')) and (cwhcode in ('02')))", "(cwhcode in ('02'))", "",
         "((crdcode in ('01')) and " + mapped + ")"},
        {"((cwhcode in ('02')) and (ccode like '%0001'))", "(cwhcode in ('02'))", "'0101'",
         "(" + mapped + " and (ccode like '%0001')) and cdepcode in ('0101')"},
        {"((crdcode in ('01')))", "(cwhcode in ('03'))", "", "((crdcode in ('01')))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(balance::LinesCondition(c.where, c.whWhere, c.departments), c.lines) << c.where;
}

TEST_F(SummaryTest, OccupiedStockWithWarehousesCountsOnlyTheChosenWarehouses) {
    SetOption("7247", "1");
    state().warehousePick.where = "(cwhcode in ('02'))";
    Store({1, "P001", {{11, "0201001", "10"}, {12, "0201001", "40"}}});
    Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess' where autoid = 12");
    Db().Execute(
        "insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity) values"
        " (12, '02', '0201001', 30), (12, '01', '0201001', 10)");
    Load();
    EXPECT_EQ(At(RowOf(11), "iusecurrent"), "10");  // all of the 10 asked for comes from 2500 - 30
    EXPECT_EQ(Value("select iusecurrent from qv_matter where autoid = 11"), "2470");
}

// The balanced, open lines of an item count as its occupied stock (with 7247 their part in the
// chosen warehouses) and its open demand whatever the letter case of their item code; a
// requisition code of empty text counts as none. A type outside the balance matches without
// regard to case too.
TEST_F(SummaryTest, BalancedLinesCountForTheirItemWhateverTheCaseOfItsCode) {
    Db().Execute("insert into inventory (cinvcode, cinvname) values ('A01', '甲')");
    Db().Execute("insert into qv_xq (cneedid, cneedname, brefpl, buse) values ('T3', '不参与平衡', 0, 0)");
    SetStock("A01", "01", "100000");
    struct Line {
        long long autoid;
        const char* inv;
        const char* cpcode;  // nullptr: NULL
        const char* cbcloser;
        int quantity;  // approved and occupied, each line its own bit
    };
    const Line lines[] = {
        {11, "A01", nullptr, nullptr, 1},
        {12, "a01", "bsuscess", nullptr, 2},           // counts
        {13, "A01", "", nullptr, 4},
        {14, "a01", "X", "", 8},                       // counts
        {15, "A01", "0000000001", "", 16},             // counts
        {16, "A01", "0000000001", "关闭人", 32},
    };
    const std::string counted = "26";
    const std::string free = std::to_string(100000 - 26);
    Plan plan{1, "P001", {}};
    for (const Line& l : lines) plan.lines.push_back({l.autoid, l.inv, std::to_string(l.quantity)});
    Store(plan);
    Store({2, "P002", {{21, "A01", "64"}}, "0101", "t3"});
    for (const Line& l : lines) {
        Db().Execute("update qv_MaterialAppVouchs set cpcode = ?, cbcloser = ?, iusecurrent = ? where autoid = ?",
                     {l.cpcode ? suite::Param(std::string(l.cpcode)) : suite::Param(suite::Null{}),
                      l.cbcloser ? suite::Param(std::string(l.cbcloser)) : suite::Param(suite::Null{}), l.quantity,
                      l.autoid});
        // With 7247 only the part in warehouse 01 counts.
        Db().Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity) values"
                     " (?, '01', ?, ?), (?, '02', ?, 1000)",
                     {l.autoid, l.inv, l.quantity, l.autoid, l.inv});
    }
    // Read aside, and on the shared connection within a caller's transaction.
    suite::Connection& shared = state().Conn();
    for (const char* byWarehouse : {"0", "1"})
        for (bool within : {false, true}) {
            SCOPED_TRACE(std::string("7247 = ") + byWarehouse + (within ? ", within a transaction" : ""));
            SetOption("7247", byWarehouse);
            state().warehousePick.where = *byWarehouse == '1' ? "(cwhcode in ('01'))" : "";
            if (within) shared.BeginTrans();
            Load();
            EXPECT_EQ(Column(shared, "select autoid, iusecurrent, iwckquantity, jh from qv_matter where cuser = 'demo'"
                                     " order by autoid"),
                      "11 " + free + " " + counted + " 是|13 " + free + " " + counted + " 是|14 " + free + " " +
                          counted + " 是|21 " + free + " " + counted + " 否");
            if (within) shared.RollbackTrans();
        }
}

// A balanced line occupies no more than it still lacks (approved less issued) and never less than
// nothing, by line and by warehouse (7247), read aside or within a caller's transaction alike; the
// on hand left to the rows is never below 0.
TEST_F(SummaryTest, ABalancedLineOccupiesNoMoreThanItStillLacks) {
    Db().Execute("insert into inventory (cinvcode, cinvname) values ('A01', '甲')");
    struct Line {
        long long autoid;
        const char *approved, *issued, *occupied;
    };
    const Line lines[] = {
        {11, "50", "50", "50"},   // issued in full: nothing
        {12, "40", "10", "35"},   // 30
        {13, "20", "", "7.5"},    // 7.5
        {14, "10", "12", "4"},    // issued beyond: nothing
        {15, "6", "", "-3"},      // below 0, as an earlier program stored it: nothing
    };
    Plan plan{1, "P001", {}};
    for (const Line& l : lines) plan.lines.push_back({l.autoid, "A01", l.approved});
    Store(plan);
    Store({2, "P002", {{21, "A01", "64"}}});
    for (const Line& l : lines) {
        const suite::Param issued = *l.issued ? suite::Param(std::string(l.issued)) : suite::Param(suite::Null{});
        Db().Execute("update qv_MaterialAppVouchs set cpcode = 'bsuscess', foutquantity = ?, iusecurrent = ?"
                     " where autoid = ?",
                     {issued, std::string(l.occupied), l.autoid});
        Db().Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity) values"
                     " (?, '01', 'A01', ?), (?, '02', 'A01', 1000)",
                     {l.autoid, std::string(l.occupied), l.autoid});
    }
    suite::Connection& shared = state().Conn();
    for (const auto& [stock, left] : {std::pair{"100", "62.5"}, std::pair{"20", "0"}}) {
        SetStock("A01", "01", stock);
        for (const char* byWarehouse : {"0", "1"})
            for (bool within : {false, true}) {
                SCOPED_TRACE(std::string("stock ") + stock + ", 7247 = " + byWarehouse + (within ? ", within" : ""));
                SetOption("7247", byWarehouse);
                state().warehousePick.where = *byWarehouse == '1' ? "(cwhcode in ('01'))" : "";
                if (within) shared.BeginTrans();
                Load();
                EXPECT_EQ(Column(shared, "select autoid, iusecurrent from qv_matter where cuser = 'demo'"), "21 " + std::string(left));
                if (within) shared.RollbackTrans();
            }
    }
}

// A balance row names its item, the item's main unit, the plan's department, type and person as
// the plan list shows the line, read aside or within a caller's transaction alike: an item code or
// unit code spelled in another letter case finds its item and unit, an unknown code names nothing.
TEST_F(SummaryTest, RowsNameTheirItemUnitDepartmentTypeAndPersonAsThePlanListDoes) {
    Db().Execute("insert into ComputationUnit (ccomunitcode, ccomunitname, cgroupcode, inumber, ichangrate)"
                 " values ('BX01', '盒', '01', 0, 1)");
    Db().Execute("insert into inventory (cinvcode, cinvname, cinvstd, ccomunitcode) values"
                 " ('GB5782-M12', '六角头螺栓', 'M12×60 8.8级', 'bx01'), ('GB97-12', '平垫圈', NULL, 'ZZ99')");
    Store({1, "P001", {{11, "gb5782-m12", "10"}, {12, "GB97-12", "20"}, {13, "XX-000001", "30"}}});
    Store({2, "P002", {{21, "GB5782-M12", "40"}}, "0199", "01", "2026-12-10", true, "099"});
    const std::string names =
        "select autoid, cinvname, cinvstd, cpucomunitname, cdepname, crdname, cpersonname from qv_matter"
        " where cuser = 'demo' order by autoid";
    const std::string expected =
        "11 六角头螺栓 M12×60 8.8级 盒 机加车间 生产领用 张伟|12 平垫圈 NULL NULL 机加车间 生产领用 张伟|"
        "13 NULL NULL NULL 机加车间 生产领用 张伟|21 六角头螺栓 M12×60 8.8级 盒 NULL 生产领用 NULL";
    const std::string listed = "select autoid, cinvname, cinvstd, cinvm_unit, cdepname, crdname, cpersonname"
                               " from qv_kcmaterialapplist where autoid in (11, 12, 13, 21) order by autoid";
    ExpectAsideAndWithin({{names, expected}, {listed, expected}});
}

// A balance row carries its plan line's own columns as the plan list shows them: the plan's user
// columns and project, the line's free and user columns, its due date, costs, prices and stamp.
TEST_F(SummaryTest, RowsCarryTheirPlanLinesOwnColumnsAsThePlanListDoes) {
    Store({1, "P001", {{11, "0101001", "12.5"}, {12, "GB97-12", "3"}}});
    Store({2, "P002", {{21, "0101001", "7.25", "2027-01-15"}}, "0199", "01", "2026-12-11", true, "002"});
    Db().Execute("update qv_MaterialAppVouch set cdefine1 = '二车间-夜班', cdefine16 = 7.5, citem_class = '00',"
                 " citemcode = 'XM2026-031', cname = '二号线改造' where id = 1");
    Db().Execute("update qv_MaterialAppVouchs set cfree3 = '蓝色', cdefine22 = '急件', cdefine37 = '2027-02-28',"
                 " pcost = 12.3456, pprice = 15.8, tcost = 154.32, tprice = 197.5 where autoid = 11");
    const std::string columns =
        "autoid, id, cinvcode, ccode, dduedate, iquantity, pfiquantity, cdepcode, crdcode, cpersoncode, cdefine1,"
        " cdefine16, cfree3, cdefine22, cdefine37, bhxts, ";
    // A cost or price the line leaves empty stands as 0.
    const std::string listed = Column("select " + columns + "ctitem_class, ctitemcode, ctname, coalesce(pcost, 0),"
                                      " coalesce(pprice, 0), coalesce(tcost, 0), coalesce(tprice, 0)"
                                      " from qv_kcmaterialapplist where autoid in (11, 12, 21) order by autoid");
    ASSERT_NE(listed.find("二号线改造"), std::string::npos);
    ExpectAsideAndWithin({{"select " + columns + "citem_class, citemcode, citemname, pcost, pprice, tcost, tprice"
                           " from qv_matter where cuser = 'demo' order by autoid", listed}});
}

// On a file account the work rows are stored by item, as the list reads them in parts: the lines
// of no item first, then the items in the order of their codes without regard to letter case ('_'
// before 'Z' then), each item's lines in the order of their keys whatever the case they spell its
// code in. Each row has its own item's figures and names, read aside or within a caller's
// transaction alike; a server stores them in any order.
TEST_F(SummaryTest, WorkRowsAreStoredByItemAfterTheLinesOfNoItem) {
    Db().Execute("insert into inventory (cinvcode, cinvname, isafenum) values ('GBZ1', '螺栓', 3), ('GB_1', '垫圈', 4)");
    Store({1, "P001", {{11, "GBZ1", "10"}, {12, "gb_1", "20"}, {13, "x", "30"}}});
    Store({2, "P002", {{21, "GB_1", "40"}, {22, "0101001", "50"}, {23, "y", "60"}}});
    Db().Execute("update qv_MaterialAppVouchs set cinvcode = null where autoid in (13, 23)");
    const bool byItem = Db().GetDialect() == suite::Dialect::Embedded;
    const std::string rows = std::string("select autoid, cinvcode, cinvname, isafenum from qv_matter"
                                         " where cuser = 'demo' order by ") + (byItem ? "rowid" : "autoid");
    const std::string expected =
        byItem ? "13 NULL NULL 0|23 NULL NULL 0|22 0101001 圆钢 500|12 gb_1 垫圈 4|21 GB_1 垫圈 4|11 GBZ1 螺栓 3"
               : "11 GBZ1 螺栓 3|12 gb_1 垫圈 4|13 NULL NULL 0|21 GB_1 垫圈 4|22 0101001 圆钢 500|23 NULL NULL 0";
    ExpectAsideAndWithin({{rows, expected}});
}

// A file account compares codes without regard to the case of ASCII letters only: 'Ä' and 'ä'
// begin two items, whose lines keep apart, while 'Äb-1' is the item 'ÄB-1'.
TEST_F(SummaryTest, CodesBeyondAsciiFindTheirOwnItemOnAFileAccount) {
    if (Db().GetDialect() != suite::Dialect::Embedded) GTEST_SKIP() << "a server folds every letter";
    Db().Execute("insert into inventory (cinvcode, cinvname, isafenum) values ('ÄB-1', '法兰', 5), ('äb-1', '法兰盘', 6)");
    Store({1, "P001", {{11, "äb-1", "10"}, {12, "Äb-1", "20"}, {13, "ÄB-1", "30"}}});
    Store({2, "P002", {{21, "äB-1", "40"}, {22, "ÄB-1", "50"}}});
    const std::string rows =
        "select autoid, cinvcode, cinvname, isafenum from qv_matter where cuser = 'demo' order by rowid";
    const std::string expected =
        "12 Äb-1 法兰 5|13 ÄB-1 法兰 5|22 ÄB-1 法兰 5|11 äb-1 法兰盘 6|21 äB-1 法兰盘 6";
    ExpectAsideAndWithin({{rows, expected}});
}

// The department rights hold at every run, and the filter's condition stays as the person chose
// it: the window's refresh runs the same condition again, not one grown by the rights each time.
TEST_F(SummaryTest, DepartmentRightsHoldAtEveryRunAndLeaveTheFilterAsChosen) {
    SetOption("7241", "1");
    suite::SetUserRestricted(Db(), "demo", "演示用户", true);
    suite::GrantDataRight(Db(), "demo", "Department", "W", "0101");
    Store({1, "P001", {{11, "0101001", "10"}}, "0101"});
    Store({2, "P002", {{21, "0101001", "10"}}, "0102"});
    Store({3, "P003", {{31, "0101001", "10"}}, "0101", "02"});
    const std::string chosen = "((crdcode in ('01')))";
    where = chosen;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Load();
        EXPECT_EQ(AutoIds(), (std::set<std::string>{"11"}));
        EXPECT_EQ(where, chosen);
    }
}

}  // namespace
}  // namespace balancetest
