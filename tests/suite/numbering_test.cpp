#include "suite/services/numbering.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <pugixml.hpp>

#include "suite_account.h"
#include "support/server_template.h"
#include "support/temp_account.h"

namespace {

using suite::LocalNumbering;
using suite::NumberingPart;
using suite::NumberingRule;
using suitetest::SuiteAccount;

// Fills the seeds of the field parts as the module does, from a header's column values.
std::string WithSeeds(const std::string& ruleXml, const std::map<std::string, std::string>& header) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(ruleXml.c_str()));
    for (pugi::xml_node part : doc.select_node("//单据编号").node().children("前缀")) {
        if (part.attribute("对象类型").as_int() == suite::kRunningNumberKind) continue;
        auto it = header.find(part.attribute("源表字段名").as_string());
        if (it != header.end()) part.attribute("种子") = it->second.c_str();
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Department, year and month, and a running number of four.
NumberingRule DepartmentMonthRule() {
    return NumberingRule{"7201",
                         true,
                         false,
                         {NumberingPart{1, "部门", "cdepcode", 0}, NumberingPart{1, "年月", "cym", 0},
                          NumberingPart{5, "流水号", "", 4}}};
}

struct NumberingTest : ::testing::Test {
    SuiteAccount account;
    suite::CallLog log;

    void SetUp() override { suite::StoreNumberingRule(account.Db(), DepartmentMonthRule()); }

    std::string Rule() {
        LocalNumbering n(log);
        EXPECT_TRUE(n.InitNumbering(account.ConnectionText(), "7201"));
        return n.GetPrefixXml();
    }

    std::string Number(const std::string& dep, bool take) {
        LocalNumbering n(log);  // a new instance for each call, as the module does
        EXPECT_TRUE(n.InitNumbering(account.ConnectionText(), "7201"));
        std::string code = n.GetNumber(WithSeeds(n.GetPrefixXml(), {{"cdepcode", dep}, {"cym", "202403"}}), take);
        EXPECT_EQ(n.GetNumberErrorNo(), 0);
        return code;
    }

    std::string Counter(const std::string& card, const std::string& prefix) {
        auto v = account.Db().Scalar("SELECT cNumber FROM VoucherHistory WHERE CardNumber = ? AND cContent = ?",
                                     {card, prefix});
        return v ? v->Text() : "<none>";
    }
};

TEST_F(NumberingTest, RuleDocumentCarriesFlagsAndParts) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Rule().c_str()));
    pugi::xml_node root = doc.select_node("//单据编号").node();
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.attribute("允许手工修改").value(), "1");
    EXPECT_STREQ(root.attribute("重号自动重取").value(), "0");
    std::vector<std::string> fields;
    for (pugi::xml_node p : root.children("前缀")) fields.push_back(p.attribute("源表字段名").value());
    EXPECT_EQ(fields, (std::vector<std::string>{"cdepcode", "cym", ""}));
}

TEST_F(NumberingTest, PreviewDoesNotConsumeTakeDoesAndCountersArePerPrefix) {
    EXPECT_EQ(Number("D01", false), "D012024030001");
    EXPECT_EQ(Number("D01", false), "D012024030001");
    EXPECT_EQ(Counter("7201", "D01202403"), "<none>");

    EXPECT_EQ(Number("D01", true), "D012024030001");
    EXPECT_EQ(Number("D01", true), "D012024030002");
    EXPECT_EQ(Number("D01", false), "D012024030003");
    EXPECT_EQ(Counter("7201", "D01202403"), "2");

    EXPECT_EQ(Number("D02", true), "D022024030001");  // another prefix counts on its own
    EXPECT_EQ(Counter("7201", "D01202403"), "2");
}

TEST_F(NumberingTest, RunningNumberLongerThanItsLengthIsNotCut) {
    account.Db().Execute(
        "INSERT INTO VoucherHistory (CardNumber, cContent, cNumber) VALUES ('7201', 'D01202403', '9999')");
    EXPECT_EQ(Number("D01", true), "D0120240310000");
}

TEST_F(NumberingTest, ANumberTakenBeforeTheCallersTransactionSurvivesItsRollback) {
    suite::Connection& shared = account.Db();
    EXPECT_EQ(Number("D01", true), "D012024030001");  // taken before the save's transaction
    shared.BeginTrans();

    auto other = suite::OpenConnection(account.ConnectionText());
    EXPECT_EQ(other->Scalar("SELECT cNumber FROM VoucherHistory WHERE CardNumber = '7201'")->Text(), "1");

    shared.Execute("INSERT INTO VoucherHistory (CardNumber, cContent, cNumber) VALUES ('x', 'y', '1')");
    shared.RollbackTrans();  // the save fails: its code is not given back
    EXPECT_EQ(Number("D01", true), "D012024030002");

    // The caller's transaction can still write and commit after a take.
    EXPECT_EQ(Number("D01", true), "D012024030003");
    shared.BeginTrans();
    shared.Execute("INSERT INTO VoucherHistory (CardNumber, cContent, cNumber) VALUES ('x', 'y', '1')");
    EXPECT_NO_THROW(shared.CommitTrans());
}

// Another station holding the counter past the wait: the take fails as busy, not as a broken
// counter, and nothing is counted; once the account is free the same rule takes the next number.
// On a file account the take waits for the account's writers' turn; on a server (when the run has
// one) it runs outside a transaction and waits for the held row as long as the service's time-out.
TEST_F(NumberingTest, ATakeThatWaitsOutAnotherStationIsBusy) {
    std::optional<testsupport::TempAccount> server;
    std::vector<std::string> accounts{account.ConnectionText()};
    if (!testsupport::TestServer().empty()) {
        server.emplace();
        suite::StoreNumberingRule(server->Db(), DepartmentMonthRule());
        accounts.push_back(server->ConnectionText());
    }
    for (const std::string& text : accounts) {
        SCOPED_TRACE(text);
        LocalNumbering n(log, 200);
        ASSERT_TRUE(n.InitNumbering(text, "7201"));
        const std::string rule = WithSeeds(n.GetPrefixXml(), {{"cdepcode", "D01"}, {"cym", "202403"}});
        EXPECT_EQ(n.GetNumber(rule, true), "D012024030001");

        auto other = suite::OpenConnection(text);
        other->BeginTrans();
        other->Execute("UPDATE VoucherHistory SET cNumber = cNumber WHERE CardNumber = '7201'");
        EXPECT_EQ(n.GetNumber(rule, true), "");
        EXPECT_EQ(n.GetNumberErrorNo(), suite::kNumberingBusy);
        // Peeking waits for nothing: the held number is still the last one taken.
        EXPECT_EQ(n.GetNumber(rule, false), "D012024030002");

        other->RollbackTrans();
        EXPECT_EQ(n.GetNumber(rule, true), "D012024030002");
        EXPECT_EQ(n.GetNumberErrorNo(), suite::kNumberingOk);
    }
}

TEST_F(NumberingTest, RequisitionCounterWithoutContentIsLeftAlone) {
    account.Db().Execute("INSERT INTO VoucherHistory (CardNumber, cContent, cNumber) VALUES ('27', NULL, '55')");
    suite::StoreNumberingRule(account.Db(), NumberingRule{"27", false, false, {NumberingPart{5, "流水号", "", 3}}});
    LocalNumbering n(log);
    ASSERT_TRUE(n.InitNumbering(account.ConnectionText(), "27"));
    EXPECT_EQ(n.GetNumber(n.GetPrefixXml(), true), "001");
    EXPECT_EQ(account.Count("SELECT cNumber FROM VoucherHistory WHERE CardNumber = '27' AND cContent IS NULL"), 55);
}

TEST_F(NumberingTest, FailuresAnswerEmptyCodeAndANumber) {
    LocalNumbering none(log);
    EXPECT_FALSE(none.InitNumbering(account.ConnectionText(), "9999"));
    EXPECT_EQ(none.GetPrefixXml(), "");
    EXPECT_EQ(none.GetNumber("<单据编号/>", false), "");
    EXPECT_EQ(none.GetNumberErrorNo(), suite::kNumberingNotReady);

    LocalNumbering n(log);
    ASSERT_TRUE(n.InitNumbering(account.ConnectionText(), "7201"));
    struct Case {
        const char* xml;
        int error;
    } cases[] = {
        {"not xml <", suite::kNumberingBadRule},
        {"<other/>", suite::kNumberingBadRule},
        {"<单据编号><前缀 对象类型=\"1\" 种子=\"A\"/></单据编号>", suite::kNumberingNoCounter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(n.GetNumber(c.xml, true), "") << c.xml;
        EXPECT_EQ(n.GetNumberErrorNo(), c.error) << c.xml;
    }
    EXPECT_EQ(n.GetNumber(n.GetPrefixXml(), false), "0001");  // success resets the number
    EXPECT_EQ(n.GetNumberErrorNo(), 0);
}

TEST(NumberingSeedTest, ModuleCardsShipWithATenDigitRunningNumber) {
    SuiteAccount account;
    suite::SeedNumberingRules(account.Db());
    suite::CallLog log;
    for (const char* card : {"7201", "7701"}) {
        LocalNumbering n(log);
        ASSERT_TRUE(n.InitNumbering(account.ConnectionText(), card)) << card;
        EXPECT_EQ(n.GetNumber(n.GetPrefixXml(), true), "0000000001") << card;
    }
}

}  // namespace
