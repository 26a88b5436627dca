/*
 * Stores option rows in accinformation and checks what the entry readers make of them, as text, as
 * a number of decimals and within the combined options. Rows are written through the test account
 * and read back through the module's session. Three states are kept apart throughout: a row with a
 * value, a row holding NULL and no row at all.
 */
#include <gtest/gtest.h>

#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "support/fake_host.h"
#include "support/scripted_state.h"

namespace {

struct OptionsTest : testsupport::ScriptedModuleTest {
    // Deletes first, so one row remains for the pair whatever the account held before. A nullopt
    // stores a row whose value is NULL; use RemoveOption to test a missing row.
    void SetOption(const std::string& sys, const std::string& cid, std::optional<std::string> value) {
        auto& db = account.Db();
        db.Execute("delete from accinformation where csysid=? and cid=?", {sys, cid});
        if (value)
            db.Execute("insert into accinformation(csysid,cid,cvalue) values(?,?,?)", {sys, cid, *value});
        else
            db.Execute("insert into accinformation(csysid,cid,cvalue) values(?,?,NULL)", {sys, cid});
    }
    void RemoveOption(const std::string& sys, const std::string& cid) {
        account.Db().Execute("delete from accinformation where csysid=? and cid=?", {sys, cid});
    }
};

// A missing row reads as a new account has it, whichever reader reads it.
TEST_F(OptionsTest, TextReaderGivesEmptyForNullAndTheNewAccountsValueForAMissingRow) {
    SetOption("EQ", "603", "1");
    EXPECT_EQ(entry::GetAccOption(state().session, "603", "EQ"), "1");
    SetOption("EQ", "603", std::nullopt);
    EXPECT_EQ(entry::GetAccOption(state().session, "603", "EQ"), "");
    RemoveOption("PU", "8505");
    EXPECT_EQ(entry::GetAccOption(state().session, "8505", "PU"), "false");
    RemoveOption("AA", "19");
    EXPECT_EQ(entry::GetQtyDecimals(state().session), 2);
    RemoveOption("ST", "7241");
    EXPECT_TRUE(entry::ReadOptions(state().session).departmentRights);  // the safe side
}

TEST_F(OptionsTest, NumberReadersFailOnNullAndNonNumericRows) {
    SetOption("AA", "19", "3");
    SetOption("AA", "20", "4");
    EXPECT_EQ(entry::GetQtyDecimals(state().session), 3);
    EXPECT_EQ(entry::GetPriceDecimals(state().session), 4);
    SetOption("AA", "19", "abc");
    EXPECT_THROW(entry::GetQtyDecimals(state().session), suite::Error);
    // The NULL that the text reader gives back as an empty text makes this number reader throw.
    SetOption("AA", "19", std::nullopt);
    EXPECT_THROW(entry::GetQtyDecimals(state().session), suite::Error);
}

TEST_F(OptionsTest, AaOptionThatCannotBeReadTellsThePersonAndGivesTwo) {
    SetOption("AA", "42", "5");
    EXPECT_EQ(entry::GetAaOption(state().session, "42"), 5);
    SetOption("AA", "42", "many");
    ui().ExpectNotice("类型不匹配", "提示");
    EXPECT_EQ(entry::GetAaOption(state().session, "42"), 2);
}

TEST_F(OptionsTest, ReadersOpenAClosedSharedConnection) {
    // Dropping the session's connection makes the reader open one itself before it can read.
    state().session.conn.reset();
    SetOption("ST", "7241", "1");
    EXPECT_TRUE(entry::ReadOptions(state().session).departmentRights);
    EXPECT_TRUE(state().Conn().IsOpen());
}

TEST_F(OptionsTest, FloatRateRuleIsFoundByItsName) {
    auto& db = account.Db();
    db.Execute("delete from accinformation where csysid='AA' and cname='iFloatRateRule'");
    // The id x1 is arbitrary, since the row has to be found by cname.
    db.Execute("insert into accinformation(csysid,cid,cname,cvalue) values('AA','x1','iFloatRateRule','0')");
    EXPECT_EQ(entry::GetFloatRateRule(state().session), "0");
}

}  // namespace
