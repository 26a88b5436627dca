#include <gtest/gtest.h>

#include <deque>

#include "entry/numbering.h"
#include "support/scripted_state.h"
#include "suite/db/xml_document.h"

namespace {

// A numbering service that answers a fixed rule and given codes, and keeps the rule documents
// it was asked with.
class FakeNumbering : public suite::Numbering {
public:
    bool ready = true;
    std::string rule;
    std::deque<std::string> previews, takes;
    std::vector<std::pair<std::string, bool>> asked;

    bool InitNumbering(const std::string&, const std::string&) override { return ready; }
    std::string GetPrefixXml() override { return rule; }
    std::string GetNumber(const std::string& ruleXml, bool take) override {
        asked.emplace_back(ruleXml, take);
        auto& queue = take ? takes : previews;
        if (queue.empty()) return {};
        std::string code = queue.front();
        queue.pop_front();
        return code;
    }
    int GetNumberErrorNo() const override { return errorNo; }
    int errorNo = 7;
};

const char* kRule =
    "<单据编号 允许手工修改=\"1\" 重号自动重取=\"0\">"
    "<前缀 对象类型=\"1\" 对象名称=\"日期\" 源表字段名=\"ddate\" 种子=\"\"/>"
    "<前缀 对象类型=\"1\" 对象名称=\"部门\" 源表字段名=\"cdepcode\" 种子=\"\"/>"
    "<前缀 对象类型=\"1\" 对象名称=\"远程号\" 源表字段名=\"cdepcode\" 种子=\"R9\"/>"
    "<前缀 对象类型=\"5\" 对象名称=\"流水号\" 源表字段名=\"cdepcode\" 种子=\"S\"/>"
    "<前缀 对象类型=\"1\" 对象名称=\"制单人\" 源表字段名=\"cmaker\" 种子=\"old\"/>"
    "<前缀 对象类型=\"1\" 对象名称=\"修改日期\" 源表字段名=\"dModifyDate\" 种子=\"\"/>"
    "</单据编号>";

struct NumberingTest : testsupport::ScriptedModuleTest {
    NumberingTest() {
        pugi::xml_node row = suite::AddRow(head);
        suite::SetAttribute(row, "ddate", "2024-03-05T10:20:30");
        suite::SetAttribute(row, "cdepcode", "D-01T");
        suite::SetAttribute(row, "dmodifydate", "2024-03-06");
        fake.rule = kRule;
    }
    bool Run(std::string& code, bool take) {
        return entry::GetNewVoucherNO(state(), fake, head, "7201", err, code, take);
    }
    std::vector<std::string> SeedsAsked(size_t call) {
        pugi::xml_document doc;
        EXPECT_TRUE(suite::LoadXml(doc, fake.asked.at(call).first));
        std::vector<std::string> seeds;
        for (auto part : suite::SelectSingleNode(doc, "//单据编号").children("前缀"))
            seeds.push_back(part.attribute("种子").value());
        return seeds;
    }

    pugi::xml_document head;
    FakeNumbering fake;
    std::string err = "old";
};

TEST_F(NumberingTest, PrefixPartsAreSeededFromTheHeader) {
    fake.previews = {"P1"};
    std::string code;
    ASSERT_TRUE(Run(code, false)) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(code, "P1");
    // date cut at T, department whole, 远程号 and the running number untouched, a missing column
    // empty, a mixed-case column name read from the lower-case attribute
    EXPECT_EQ(SeedsAsked(0), (std::vector<std::string>{"2024-03-05", "D-01T", "R9", "S", "", "2024-03-06"}));
    EXPECT_EQ(state().numbering.manualEdit, -1);
    EXPECT_EQ(state().numbering.retakeOnDuplicate, 0);
}

TEST_F(NumberingTest, PreviewOrTakeGivesTheServicesLastNumber) {
    struct Case {
        std::string shown;
        bool take;
        std::deque<std::string> previews, takes;
        std::string code;
        std::vector<bool> asked;
    };
    const Case cases[] = {
        {"", false, {"0005"}, {}, "0005", {false}},
        {"0005", false, {"0006"}, {}, "0006", {false}},
        {"", true, {"0005"}, {"0005"}, "0005", {false, true}},
        {"0004", true, {"0005"}, {"0005"}, "0005", {false, true}},  // shown code differs from the preview
        {"0005", true, {"0005"}, {"0006"}, "0006", {false, true}},  // someone took 0005 in between
    };
    for (const auto& c : cases) {
        fake.asked.clear();
        fake.previews = c.previews;
        fake.takes = c.takes;
        std::string code = c.shown;
        ASSERT_TRUE(Run(code, c.take)) << err;
        EXPECT_EQ(code, c.code) << c.shown << c.take;
        std::vector<bool> asked;
        for (const auto& a : fake.asked) asked.push_back(a.second);
        EXPECT_EQ(asked, c.asked) << c.shown << c.take;
    }
}

TEST_F(NumberingTest, FailuresLeaveTheCodeAndSayWhy) {
    struct Case {
        bool ready;
        std::string rule;
        bool withRows;
        std::string err;  // a trailing "*" compares the beginning only
        int errorNo = 7;
    };
    const Case cases[] = {
        {false, kRule, true, "初始化单据号码失败！"},
        {true, "<单据编号", true, "获得单据前缀格式失败！"},
        {true, "<其他/>", true, "取不到单据号: *"},
        {true, "<单据编号 允许手工修改=\"1\"/>", true, "取不到单据号: *"},
        {true, kRule, false, "取不到单据号: *"},
        {true, kRule, true, "取不到单据号: *"},  // the service gives no number
        // The counter could not be had: another station holds the account.
        {true, kRule, true, "取不到单据号: 账套正忙, 其他工作站正在取号或保存。请稍候再试一次。", suite::kNumberingBusy},
        {false, kRule, true, "初始化单据号码失败！ 取不到单据号: 账套正忙, 其他工作站正在取号或保存。请稍候再试一次。",
         suite::kNumberingBusy},
        // The counter failed otherwise (a full disk, a damaged file): not said to be busy.
        {true, kRule, true, "取不到单据号: 单据编号计数器读写失败。请稍候再试一次; 仍不成功时请系统管理员检查账套。",
         suite::kNumberingDbFailure},
    };
    for (const auto& c : cases) {
        fake.ready = c.ready;
        fake.rule = c.rule;
        fake.previews.clear();
        fake.errorNo = c.errorNo;
        pugi::xml_document empty;
        std::string code = "0001";
        bool ok = entry::GetNewVoucherNO(state(), fake, c.withRows ? head : empty, "7201", err, code, true);
        EXPECT_FALSE(ok) << c.rule;
        EXPECT_EQ(code, "0001");
        if (c.err.back() == '*') {
            EXPECT_EQ(err.rfind(c.err.substr(0, c.err.size() - 1), 0), 0u) << err;
            // A sentence that says what to do, with no function name of the program in it.
            EXPECT_NE(err.find("再试一次"), std::string::npos) << err;
            EXPECT_EQ(err.find("Function"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, c.err);
        }
    }
}

TEST_F(NumberingTest, TheSuitesServiceCountsPerPrefixAndOnlyWhenTaking) {
    suite::StoreNumberingRule(account.Db(), suite::NumberingRule{"7201", false, true,
                                                                 {{1, "日期", "ddate", 0}, {5, "流水号", "", 4}}});
    suite::CallLog log;
    auto next = [&](bool take, const std::string& date = "2024-03-05T00:00:00") {
        suite::SetAttribute(suite::RowAt(head, 0), "ddate", date);
        suite::LocalNumbering service(log);  // a new instance for each call
        std::string code;
        EXPECT_TRUE(entry::GetNewVoucherNO(state(), service, head, "7201", err, code, take)) << err;
        return code;
    };
    state().Conn().Close();  // opened again with the login's connection text
    EXPECT_EQ(next(false), "2024-03-050001");
    EXPECT_EQ(next(false), "2024-03-050001");
    EXPECT_EQ(next(true), "2024-03-050001");
    EXPECT_EQ(next(false), "2024-03-050002");
    EXPECT_EQ(next(true, "2024-03-06"), "2024-03-060001");
    EXPECT_EQ(state().numbering.manualEdit, 0);
    EXPECT_EQ(state().numbering.retakeOnDuplicate, -1);
}

// The same service while another station holds the counter past the wait: the person reads
// that the account is busy and to try again, and the code shown stays.
TEST_F(NumberingTest, ANumberTakenWhileAnotherStationHoldsTheAccountSaysBusy) {
    suite::StoreNumberingRule(account.Db(), suite::NumberingRule{"7201", false, true, {{5, "流水号", "", 4}}});
    suite::CallLog log;
    std::string code;
    {
        suite::LocalNumbering service(log);
        ASSERT_TRUE(entry::GetNewVoucherNO(state(), service, head, "7201", err, code, true)) << err;
    }
    auto other = suite::OpenConnection(account.ConnectionText());
    other->BeginTrans();
    other->Execute("UPDATE VoucherHistory SET cNumber = cNumber WHERE CardNumber = '7201'");
    suite::LocalNumbering waiting(log, 200);
    code = "0001";
    EXPECT_FALSE(entry::GetNewVoucherNO(state(), waiting, head, "7201", err, code, true));
    EXPECT_EQ(err, "取不到单据号: 账套正忙, 其他工作站正在取号或保存。请稍候再试一次。");
    EXPECT_EQ(code, "0001");
    other->RollbackTrans();
}

}  // namespace
