// The departments a quota user may write, as the data-rights service answers: what restricts,
// what lifts every restriction, and that anything unreadable grants nothing.
#include <gtest/gtest.h>

#include "quota/department_rights.h"
#include "support/scripted_state.h"

namespace quotatest {
namespace {

// Stands in for the rights service with a reply set by its three fields. Left untouched it is
// ready and answers empty text, which counts as every department, so a test that wants a limit
// must set the answer.
class AnsweringRights : public suite::DataRights {
public:
    bool ready = true;
    std::string answer;
    bool throws = false;
    bool InitDataRights(const std::string&, const std::string&, int, int, std::string&) override { return ready; }
    std::string GetRightCodes(const std::string&, const std::string&, const std::string&) override {
        // Comes before the answer is returned, so a case can hold '01' and still show that a
        // failing service grants none of it.
        if (throws) throw suite::Error(-1, "服务不可用");
        return answer;
    }
};

class QuotaDepartmentRights : public testsupport::ScriptedModuleTest {
protected:
    QuotaDepartmentRights() : ScriptedModuleTest(true) {}
    // Changes an existing row only: once the option row is deleted, this call has no effect.
    void SetRightsOption(const char* value) {
        account.Db().Execute("update accinformation set cvalue = ? where csysid = 'ST' and cid = '7241'",
                             {std::string(value)});
    }
};

TEST_F(QuotaDepartmentRights, AnswersOfTheService) {
    struct Case {
        const char* name;
        bool ready;
        bool throws;
        const char* answer;
        const char* where;      // the bound form
        const char* whereText;  // the quoted form
        size_t bound;
    };
    // The answer '01','O''B' is two codes, 01 and O'B: the bound form gets two marks and two
    // parameters, the quoted form doubles the apostrophe again. A refusal binds nothing.
    const Case cases[] = {
        {"empty answer: every department", true, false, "", "", "", 0},
        {"granted codes", true, false, "'01','O''B'", " and cdepcode in (?,?)", "  and cdepcode in ('01','O''B')", 2},
        {"restricted without a grant", true, false, "''", " and 0=1", "  and 0=1", 0},
        {"no list of codes", true, false, "01) or (1=1", " and 0=1", "  and 0=1", 0},
        {"service not ready", false, false, "'01'", " and 0=1", "  and 0=1", 0},
        {"service fails", true, true, "'01'", " and 0=1", "  and 0=1", 0},
    };
    SetRightsOption("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringRights service;
        service.ready = c.ready;
        service.throws = c.throws;
        service.answer = c.answer;
        // The service's exception must end inside this call, as one that escaped would fail the
        // test.
        quota::DepartmentGrant grant = quota::QuotaDepartmentGrant(state().session, service);
        suite::Params params;
        EXPECT_EQ(grant.Where(params), c.where);
        EXPECT_EQ(params.size(), c.bound);
        EXPECT_EQ(grant.WhereText(), c.whereText);
    }
}

TEST_F(QuotaDepartmentRights, OptionOffRestrictsNothingAndAMissingOptionCountsAsOn) {
    AnsweringRights service;
    service.answer = "'02'";
    SetRightsOption("0");
    // The service would answer 02 alone, so only the option can lift the limit here.
    EXPECT_FALSE(quota::QuotaDepartmentGrant(state().session, service).limited);
    account.Db().Execute("delete from accinformation where csysid = 'ST' and cid = '7241'");
    quota::DepartmentGrant grant = quota::QuotaDepartmentGrant(state().session, service);
    EXPECT_TRUE(grant.limited);
    EXPECT_EQ(grant.codes, std::vector<std::string>{"02"});
}

}  // namespace
}  // namespace quotatest
