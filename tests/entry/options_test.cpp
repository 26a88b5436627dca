#include <gtest/gtest.h>

#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "support/fake_host.h"
#include "support/scripted_state.h"

namespace {

struct OptionsTest : testsupport::ScriptedModuleTest {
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

TEST_F(OptionsTest, FlagReadsOffOnlyForTheExactTextZero) {
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"0", 0}, {"1", 1}, {"00", 1}, {"false", 1}, {"", 1}, {std::nullopt, 1}, {" 0", 1}};
    for (const auto& [value, expected] : cases) {
        SetOption("ST", "7241", value);
        EXPECT_EQ(entry::GetStOption(state(), "7241"), expected) << value.value_or("NULL");
        EXPECT_EQ(entry::GetStOptionFlag("7241", state().Conn(), state().session.login.get()), expected);
    }
}

TEST_F(OptionsTest, TextReaderGivesEmptyForNullAndMissingRows) {
    SetOption("ST", "7241", "1");
    EXPECT_EQ(entry::GetAccOption(state(), "7241", "ST"), "1");
    SetOption("ST", "7241", std::nullopt);
    EXPECT_EQ(entry::GetAccOption(state(), "7241", "ST"), "");
    RemoveOption("ST", "7241");
    EXPECT_EQ(entry::GetAccOption(state(), "7241", "ST"), "");
}

TEST_F(OptionsTest, NumberReadersFailOnMissingNullAndNonNumericRows) {
    SetOption("ST", "7217", "12");
    EXPECT_EQ(entry::GetStOptionValue(state(), "7217"), 12);
    SetOption("AA", "19", "3");
    SetOption("AA", "20", "4");
    EXPECT_EQ(entry::GetQtyDecimals(state()), 3);
    EXPECT_EQ(entry::GetPriceDecimals(state()), 4);

    SetOption("ST", "7217", "abc");
    EXPECT_THROW(entry::GetStOptionValue(state(), "7217"), suite::Error);
    SetOption("ST", "7217", std::nullopt);
    EXPECT_THROW(entry::GetStOptionValue(state(), "7217"), suite::Error);
    RemoveOption("ST", "7217");
    EXPECT_THROW(entry::GetStOptionValue(state(), "7217"), suite::Error);
    RemoveOption("ST", "7241");
    EXPECT_THROW(entry::GetStOption(state(), "7241"), suite::Error);
    RemoveOption("AA", "19");
    EXPECT_THROW(entry::GetQtyDecimals(state()), suite::Error);
}

TEST_F(OptionsTest, AaOptionThatCannotBeReadTellsThePersonAndGivesTwo) {
    SetOption("AA", "42", "5");
    EXPECT_EQ(entry::GetAaOption(state(), "42"), 5);
    SetOption("AA", "42", "many");
    ui().ExpectNotice("类型不匹配", "提示");
    EXPECT_EQ(entry::GetAaOption(state(), "42"), 2);
    RemoveOption("AA", "42");
    ui().ExpectNotice("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除", "提示");
    EXPECT_EQ(entry::GetAaOption(state(), "42"), 2);
}

TEST_F(OptionsTest, ReadersOpenAClosedSharedConnection) {
    state().session.conn.reset();
    SetOption("ST", "7241", "0");
    EXPECT_EQ(entry::GetStOption(state(), "7241"), 0);
    EXPECT_TRUE(state().Conn().IsOpen());
}

TEST_F(OptionsTest, FloatRateRuleAndOverPlanOption) {
    auto& db = account.Db();
    db.Execute("delete from accinformation where csysid='AA' and cname='iFloatRateRule'");
    db.Execute("insert into accinformation(csysid,cid,cname,cvalue) values('AA','iFloatRateRule','iFloatRateRule','1')");
    EXPECT_EQ(entry::GetFloatRateRule(state()), "1");
    SetOption("ST", "7211", "0");
    EXPECT_FALSE(entry::ReadOptionSnapshot(db).overPlan);
    SetOption("ST", "7211", "yes");
    EXPECT_TRUE(entry::ReadOptionSnapshot(db).overPlan);
}

}  // namespace
