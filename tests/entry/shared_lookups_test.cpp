/*
 * Checks look-ups shared across the module: guid texts, an item's change rate and purchasing
 * person, stock on hand, a user's pending workflow task and whether a running flow forbids
 * editing. Guids come from small substitute sources, while the rest is read from rows that each
 * test inserts into the account and workflow tables. The stock tests hold the single and the
 * many-item reader to the same answers, and the workflow tests change one column at a time to show
 * which ones decide.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "entry/shared_lookups.h"
#include "support/scripted_state.h"

namespace {

// Hands out the same bytes on each call, so the text made from them can be compared digit by
// digit.
class FixedGuid : public suite::GuidSource {
public:
    explicit FixedGuid(suite::GuidBytes bytes) : bytes_(bytes) {}
    suite::GuidBytes NewGuid() override { return bytes_; }

private:
    suite::GuidBytes bytes_;
};

// Fails with a standard exception, which NewGuidText has to turn into suite::Error for its
// callers.
class RefusingGuid : public suite::GuidSource {
public:
    suite::GuidBytes NewGuid() override { throw std::runtime_error("no guid"); }
};

TEST(NewGuidTextTest, AlwaysThirtyTwoUpperCaseDigits) {
    // In the last case the bytes 01 00 00 80 are read in reverse as 80000001, 0A 00 as 000A and 00
    // 0B as 0B00. The remaining eight bytes keep their order. Each part must keep its leading
    // zeros, or the text falls short of 32 digits.
    const std::pair<suite::GuidBytes, std::string> cases[] = {
        {{}, std::string(32, '0')},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         std::string(32, 'F')},
        // little-endian numeric parts, the highest bit set, leading zeros in every part
        {{0x01, 0x00, 0x00, 0x80, 0x0A, 0x00, 0x00, 0x0B, 0x00, 0x0C, 0xF0, 0x01, 0x02, 0x03, 0x04, 0x05},
         "80000001000A0B00000CF00102030405"},
    };
    for (const auto& [bytes, expected] : cases) {
        FixedGuid source(bytes);
        EXPECT_EQ(entry::NewGuidText(source), expected);
    }
    RefusingGuid refusing;
    EXPECT_THROW(entry::NewGuidText(refusing), suite::Error);
    EXPECT_EQ(entry::NewGuidText().size(), 32u);
    EXPECT_NE(entry::NewGuidText(), entry::NewGuidText());
}

struct SharedLookupsTest : testsupport::ScriptedModuleTest {};

TEST_F(SharedLookupsTest, ChangeRateOfTheSalesUnitAndTheGroupType) {
    auto& db = account.Db();
    db.Execute("insert into ComputationUnit(ccomunitcode,ccomunitname,ichangrate) values('BOX','箱',12.5)");
    db.Execute("insert into inventory(cinvcode,igrouptype,csacomunitcode,cPurPersonCode) values('A',1,'BOX','P01')");
    db.Execute("insert into inventory(cinvcode,igrouptype,csacomunitcode) values('B',2,'')");
    // The unit GONE has no ComputationUnit row. The rate is then 0, as for B with its empty unit
    // code, but the group type is still reported.
    db.Execute("insert into inventory(cinvcode,igrouptype,csacomunitcode) values('C',2,'GONE')");
    db.Execute("insert into inventory(cinvcode) values('D')");

    const std::tuple<std::string, std::string, int16_t> cases[] = {
        {"A", "12.5", 1}, {"B", "0", 2}, {"C", "0", 2}, {"D", "0", 0}, {"missing", "0", 0},
    };
    for (const auto& [inv, rate, type] : cases) {
        // Starts at 9 so that a type of 0 for D and for a missing item shows that the function
        // sets it.
        int16_t groupType = 9;
        EXPECT_EQ(entry::GetInvChangeRate(state().session, inv, groupType).ToString(), rate) << inv;
        EXPECT_EQ(groupType, type) << inv;
    }

    EXPECT_EQ(entry::GetInvPurPerson(state().session, "A"), "P01");
    EXPECT_EQ(entry::GetInvPurPerson(state().session, "B"), "");
    EXPECT_EQ(entry::GetInvPurPerson(state().session, "missing"), "");
}

// Many items at once give what each item's own look-up gives, also past one statement's codes.
TEST_F(SharedLookupsTest, StockOfManyItemsIsTheStockOfEachItem) {
    auto& db = account.Db();
    // For S1 the first two rows count, 5 + 2.5 = 7.5, with NULL in isotype and isodid read like 0
    // and an empty text. The 7 has another isotype and the 4 names an order, so neither is free
    // stock.
    db.Execute("insert into CurrentStock (cWhCode, cInvCode, iQuantity, isotype, isodid) values"
               " ('01', 'S1', 5, 0, ''), ('02', 'S1', 2.5, NULL, NULL), ('02', 'S1', 7, 1, NULL),"
               " ('02', 'S1', 4, 0, 'SO-1'), ('01', 'S2', -3, 0, '')");
    // S1 is repeated and also given in lower case; the result must hold an entry under each
    // spelling asked for, because at() throws on a missing key.
    std::vector<std::string> codes = {"S1", "S2", "missing", "S1", "s1"};
    // S2 comes back at 0, 50 and 100, so repeats also lie far apart in the list.
    for (int i = 0; i < 150; ++i) codes.push_back(i % 50 == 0 ? "S2" : "N" + std::to_string(i));

    const auto stocks = entry::CurrentStocksOf(db, codes);
    EXPECT_EQ(stocks.at("S1").ToString(), "7.5");
    EXPECT_EQ(stocks.at("S2").ToString(), "-3");
    EXPECT_EQ(stocks.at("missing").ToString(), "0");
    for (const std::string& code : codes)
        EXPECT_EQ(stocks.at(code).ToString(), entry::CurrentStockOf(db, code).ToString()) << code;
    EXPECT_TRUE(entry::CurrentStocksOf(db, {}).empty());
}

// A stock row a file account holds as text (an earlier program's "1,250.50") counts by the rule of
// typed numbers, alone and among many items; a text that is no number is refused naming its row,
// never counted as its leading digits. A server's number column refuses the texts themselves.
TEST_F(SharedLookupsTest, StockHeldAsTextIsReadByTheRuleOrRefusedNamingItsRow) {
    auto& db = account.Db();
    db.Execute("insert into CurrentStock (cWhCode, cInvCode, iQuantity, isotype, isodid) values ('01', 'S1', 5, 0, '')");
    const struct {
        const char* text;
        const char* stock;  // empty: refused
    } cases[] = {{"1,250.50", "1255.5"}, {"1,000", "1005"}, {"1x", ""}, {"abc", ""}};
    // The row in warehouse 01 keeps its 5, so 1,250.50 gives 1255.5 and 1,000 gives 1005. Reading
    // the latter only up to the comma would give 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        db.Execute("delete from CurrentStock where cWhCode = '02'");
        const auto store = [&] {
            db.Execute("insert into CurrentStock (cWhCode, cInvCode, iQuantity, isotype, isodid) values ('02', 'S1', ?, 0, '')",
                       {std::string(c.text)});
        };
        // The server refuses the text on insert, so there is no row left to read.
        if (db.GetDialect() == suite::Dialect::Server) {
            EXPECT_THROW(store(), suite::Error);
            continue;
        }
        store();
        if (*c.stock) {
            EXPECT_EQ(entry::CurrentStockOf(db, "S1").ToString(), c.stock);
            EXPECT_EQ(entry::CurrentStocksOf(db, {"S2", "S1"}).at("S1").ToString(), c.stock);
            continue;
        }
        // The message has to name the warehouse, the item and the stored text, so that a person
        // can find the row; both readers must give it word for word.
        const std::string told = std::string("现存量 仓库[02] 存货[S1] 数量[") + c.text + "]不是数字, 无法计算现存量: 请改正后重试";
        for (const auto& read : {std::function<void()>([&] { entry::CurrentStockOf(db, "S1"); }),
                                 std::function<void()>([&] { entry::CurrentStocksOf(db, {"S1"}); })}) {
            try {
                read();
                ADD_FAILURE() << "counted";
            } catch (const suite::Error& e) {
                EXPECT_EQ(std::string(e.what()), told);
            }
        }
    }
}

TEST_F(SharedLookupsTest, PendingTaskOnlyForTheUsersOpenTaskOnThePlan) {
    auto& db = account.Db();
    // Tasks are addressed to a person, not a user, so the user is first matched to a person here:
    // demo is P01.
    db.Execute("insert into UserHRPersonContro(cuser_id,cpsn_num) values('demo','P01'),('other','P02')");
    // person, year, account, state, voucher id, voucher type
    const std::tuple<std::string, std::string, std::string, int, std::string, std::string, bool> cases[] = {
        {"P01", "2026", "001", 0, "12", "7201", true},  {"P01", "2026", "001", 1, "12", "7201", false},
        {"P02", "2026", "001", 0, "12", "7201", false}, {"P01", "2025", "001", 0, "12", "7201", false},
        {"P01", "2026", "002", 0, "12", "7201", false}, {"P01", "2026", "001", 0, "13", "7201", false},
        {"P01", "2026", "001", 0, "12", "7701", false}, {"P01", "2026", "001", 0, "12", "7201 ", true},
    };
    // The first case matches in full and the others change one column each. A changed value hides
    // the task, except the trailing blank in the last voucher type, which is ignored.
    for (const auto& [person, year, acc, taskState, voucher, type, expected] : cases) {
        db.Execute("delete from q9workflow.table_task");
        db.Execute("insert into q9workflow.table_task(cuserid,taskyear,caccountid,ctk_state,cvoucherid,cVoucherType)"
                   " values(?,?,?,?,?,?)",
                   {person, year, acc, taskState, voucher, type});
        EXPECT_EQ(entry::HasPendingTask(state().session, 12), expected) << person << year << acc << taskState << voucher;
    }

    // A plan submitted last year keeps its task of that year until it is answered: the year of its
    // running flow counts, not the log-in's.
    db.Execute("insert into q9workflow.WF_ActiveFlow(PDID,cYear,cAcc_Id,VoucherCode,voucherid,VoucherType)"
               " values('F','2025','001','P12','12','7201')");
    // With the flow of 2025 running, a task of 2026 no longer counts, although the same task did
    // in the first case above.
    for (const auto& [taskYear, expected] : {std::pair{"2025", true}, std::pair{"2026", false}}) {
        db.Execute("delete from q9workflow.table_task");
        db.Execute("insert into q9workflow.table_task(cuserid,taskyear,caccountid,ctk_state,cvoucherid,cVoucherType)"
                   " values('P01',?,'001',0,'12','7201')",
                   {std::string(taskYear)});
        EXPECT_EQ(entry::HasPendingTask(state().session, 12), expected) << "task of " << taskYear;
    }

    // Without a login there is no user to look up, and the answer is no instead of an error.
    state().session.login = nullptr;
    EXPECT_FALSE(entry::HasPendingTask(state().session, 12));
}

TEST_F(SharedLookupsTest, EditingIsForbiddenByTheRunningFlowOrWhenItCannotBeRead) {
    auto& db = account.Db();
    // A bModifyBizData of 0 forbids editing and 1 allows it.
    db.Execute("insert into q9workflow.Table_WorkFlowRelease(cbizobjectid,cacc_id,cyear,status,PDID,bModifyBizData)"
               " values('7201','001','2026',0,'FREE',1),('7201','001','2026',0,'LOCKED',0)");
    db.Execute("insert into q9workflow.Table_WorkFlowReleaseHistory(PDID,bModifyBizData) values('OLD',0)");
    EXPECT_FALSE(entry::WorkflowForbidsEdit(state().session, 5, "P5"));  // no running flow

    // Replaces the running flow, so one flow at a time decides. The voucher id stays 5 throughout,
    // which leaves the definition, code and year to make the difference.
    auto run = [&](const std::string& pdid, const std::string& code, const std::string& year) {
        db.Execute("delete from q9workflow.WF_ActiveFlow");
        db.Execute("insert into q9workflow.WF_ActiveFlow(PDID,cYear,cAcc_Id,VoucherCode,voucherid,VoucherType)"
                   " values(?,?,'001',?,'5','7201')",
                   {pdid, year, code});
        return entry::WorkflowForbidsEdit(state().session, 5, "P5");
    };
    EXPECT_FALSE(run("FREE", "P5", "2026"));
    EXPECT_TRUE(run("LOCKED", "P5", "2026"));
    EXPECT_TRUE(run("OLD", "P5", "2026"));  // a definition kept in the history
    // The id matches but the code does not, so this flow belongs to another voucher.
    EXPECT_FALSE(run("LOCKED", "P6", "2026"));
    EXPECT_TRUE(run("LOCKED", "P5", "2025")) << "a flow of last year holds the plan until it ends";

    // The flow set here allows editing, so the refusal after the table is dropped can come only
    // from the failed read.
    run("FREE", "P5", "2026");
    db.Execute("drop table q9workflow.WF_ActiveFlow");
    EXPECT_TRUE(entry::WorkflowForbidsEdit(state().session, 5, "P5"));
}

}  // namespace
