/*
 * Runs the template service against a temporary account database and checks what it gives back for
 * display and print templates. Items are read by card and template id, compared with the card's
 * own item list, and handed to a voucher control to see that it takes over their captions, names
 * and rules. Print settings go in through one call and come back through two, the settings query
 * and the fixed rows. The last test needs no account and covers the bill component and the login
 * holder.
 */
#include "suite/controls/voucher_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "suite/controls/bill_format.h"
#include "suite/controls/data_source.h"
#include "suite/controls/voucher_control.h"
#include "support/fake_host.h"
#include "support/temp_account.h"

namespace {

using suite::LocalVoucherTemplate;
using suite::TemplateItem;

// GoogleTest builds this fixture anew for each test, so the call counts start at zero. The log is
// declared before the service because members are initialised in declaration order and the service
// is constructed from the log.
struct TemplateTest : ::testing::Test {
    testsupport::TempAccount account;
    suite::CallLog log;
    LocalVoucherTemplate service{log};

    std::vector<TemplateItem> Items(const std::string& card, const std::string& id) {
        return service.GetTemplateData2(account.Db(), card, id);
    }
};

TEST_F(TemplateTest, PlanTemplateItemsInOrder) {
    std::vector<TemplateItem> items = Items("7201", "1");
    ASSERT_FALSE(items.empty());
    const TemplateItem& first = items.front();
    EXPECT_EQ(first.section, 0);
    EXPECT_EQ(first.key, "ccode");
    EXPECT_EQ(first.caption, "单据编号");
    EXPECT_TRUE(first.required);
    // Header items come first, each section in its order.
    bool inLines = false;
    // Starting at 0 with a strict comparison means that order numbers begin at 1 or above and that
    // no two items of a section share one.
    int order = 0;
    for (const TemplateItem& t : items) {
        // The first line item restarts the count, since each section numbers its own items. The
        // flag never goes back, so a header item after a line item fails the section check below.
        if (t.section == 1 && !inLines) inLines = true, order = 0;
        EXPECT_EQ(t.section, inLines ? 1 : 0) << t.key;
        EXPECT_GT(t.order, order) << t.key;
        order = t.order;
    }
    // Returns a reference into the list. A missing key is reported and the first item stands in,
    // so the remaining checks still run; the list is known not to be empty by then.
    auto find = [&](int section, const std::string& key) -> const TemplateItem& {
        for (const TemplateItem& t : items)
            if (t.section == section && t.key == key) return t;
        ADD_FAILURE() << key;
        return items.front();
    };
    EXPECT_EQ(find(0, "cdepcode").refId, "department_aa");
    EXPECT_EQ(find(0, "cdepcode").altName, "cdepname");
    EXPECT_FALSE(find(0, "cdepname").editable);
    EXPECT_FALSE(find(0, "cdefine1").visible);
    EXPECT_EQ(find(0, "cdefine1").refSourceKind, 0);
    EXPECT_EQ(find(0, "cdefine1").refSource, "UserDefine,cValue");
    EXPECT_EQ(find(1, "cinvcode").refId, "inventory_AA");
    EXPECT_TRUE(find(1, "iquantity").required);
}

// Compares as sets of section and key, so neither order nor repetition counts here. A card section
// of "t" becomes 0, and whatever else is stored becomes 1.
TEST_F(TemplateTest, ItemsMatchTheCardsItemList) {
    std::set<std::pair<int, std::string>> fromTemplate, fromCard;
    for (const TemplateItem& t : Items("7201", "1")) fromTemplate.insert({t.section, t.key});
    suite::Recordset rs = account.Db().Query("SELECT cardsection, fieldname FROM VoucherItems WHERE cardnum = '7201'");
    for (; !rs.Eof(); rs.MoveNext()) fromCard.insert({rs.Text("cardsection") == "t" ? 0 : 1, rs.Text("fieldname")});
    EXPECT_EQ(fromTemplate, fromCard);
}

// A print template chooses fewer items of its card, prints some under the lines (section 2,
// header items of the card) and sums some line columns.
TEST_F(TemplateTest, PrintTemplatesChooseFewerItemsOfTheirCard) {
    struct Case {
        const char* card;
        const char* display;
        const char* print;
        std::set<std::string> totals;
    };
    const Case cases[] = {{"7201", "1", "2", {"iquantity", "pfiquantity", "pprice"}}, {"7701", "3", "4", {"imoney"}}};
    for (const Case& c : cases) {
        std::set<std::pair<int, std::string>> shown;
        for (const TemplateItem& t : Items(c.card, c.display)) shown.insert({t.section, t.key});
        std::vector<TemplateItem> print = Items(c.card, c.print);
        std::set<std::string> totals;
        int previous = 0, columns = 0;
        for (const TemplateItem& t : print) {
            EXPECT_GE(t.section, previous) << t.key;  // header, lines, then what prints under them
            previous = t.section;
            // An item under the lines is looked up as a header item: section 2 with key k must be
            // among the display template's items as section 0 with key k.
            EXPECT_TRUE(shown.count({t.section == 2 ? 0 : t.section, t.key})) << c.card << " " << t.key;
            if (t.total) totals.insert(t.key);
            if (t.section == 1) ++columns;
        }
        EXPECT_EQ(totals, c.totals) << c.card;
        EXPECT_GT(columns, 0);
        EXPECT_LT(print.size(), shown.size()) << c.card;
    }
    std::vector<TemplateItem> plan = Items("7201", "2");
    EXPECT_EQ(std::count_if(plan.begin(), plan.end(), [](const TemplateItem& t) { return t.section == 1; }), 10);
    EXPECT_EQ(std::find_if(plan.begin(), plan.end(), [](const TemplateItem& t) { return t.key == "ddate"; })->dataType,
              'D');
}

TEST_F(TemplateTest, UnknownTemplatesGiveNoItems) {
    // The id has to be valid as a whole: "1 or 1=1" begins with an existing id, yet must not open
    // template 1.
    for (const char* id : {"99", "", "1 or 1=1", "-1"}) EXPECT_TRUE(Items("7201", id).empty()) << id;
    EXPECT_TRUE(Items("7701", "1").empty());  // a template of another card
    EXPECT_FALSE(Items("", "3").empty());     // no card given: the template alone decides
}

TEST_F(TemplateTest, AppliedToTheControl) {
    suite::VoucherControl vc;
    vc.SetTemplate(Items("7201", "1"));
    long c1 = 0, c2 = 0;
    service.Getrulecolor(account.Db(), c1, c2);
    vc.SetRuleColor(c1, c2);
    EXPECT_EQ(vc.RuleColors(), std::make_pair(c1, c2));
    // In the lookup by key below, the section is the second argument: 0 for the header, 1 for the
    // lines.
    EXPECT_EQ(vc.GetItem(1, 1).FieldName, "cinvcode");
    EXPECT_EQ(vc.GetItem("cdepcode", 0).AltFieldName, "cdepname");
    EXPECT_TRUE(vc.GetItem("pfiquantity", 1).Editable);
    std::string err;
    // No voucher has been loaded, so the required first header item is empty. The message is that
    // item's caption followed by the fixed wording.
    EXPECT_FALSE(vc.CheckHeader(err));
    EXPECT_EQ(err, "单据编号不能为空!");
}

TEST_F(TemplateTest, PrintSettingsAreStoredPerTemplate) {
    std::string settings = "<Print Orientation=\"2\"/>";
    EXPECT_EQ(service.SaveDeviceCapabilities(account.ConnectionText(), "2", settings), 0);
    EXPECT_EQ(service.DeviceCapabilities(account.ConnectionText(), "2"), settings);
    settings = "<Print Orientation=\"1\"/>";
    // A second save replaces the first text and is not added to it.
    EXPECT_EQ(service.SaveDeviceCapabilities(account.ConnectionText(), "2", settings), 0);
    EXPECT_EQ(service.DeviceCapabilities(account.ConnectionText(), "2"), settings);
    // A template without saved settings gives no value at all, which differs from an empty text.
    EXPECT_EQ(service.DeviceCapabilities(account.ConnectionText(), "1"), std::nullopt);
    EXPECT_NE(service.SaveDeviceCapabilities(account.ConnectionText(), "99", settings), 0);
    EXPECT_NE(service.SaveDeviceCapabilities(account.ConnectionText(), "x", settings), 0);
    // Refused saves are logged too: two that succeeded and two that failed make 4.
    EXPECT_EQ(log.Count("VoucherTemplate", "SaveDeviceCapabilities"), 4u);
}

// Fixed rows in their order, led by the card's name as the title unless a row gives one, and
// followed by the print settings a person stored.
TEST_F(TemplateTest, FixedData) {
    auto rows = [&](const std::string& id) {
        std::vector<std::string> out;
        suite::Recordset rs = service.GetFixedData(account.ConnectionText(), id);
        // Checked before the loop, so the column must exist even when an unknown template gives no
        // rows.
        EXPECT_GE(rs.FieldIndex("ctext"), 0);
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Text("cname") + "=" + rs.Text("ctext"));
        return out;
    };
    // Inserted against their order numbers, so "a" before "b" shows that the rows are sorted by
    // iorder and not by insertion.
    account.Db().Execute("INSERT INTO suite_template_fixed (vt_id, iorder, cname, ctext) VALUES (1, 2, 'b', 'B'), "
                         "(1, 1, 'a', 'A')");
    EXPECT_EQ(rows("1"), (std::vector<std::string>{"title=Tavrel单", "a=A", "b=B"}));
    EXPECT_EQ(rows("4"), (std::vector<std::string>{"title=部门费用定额", "paper=A4", "orientation=portrait"}));
    std::string settings = "<settings orientation='landscape'/>";
    ASSERT_EQ(service.SaveDeviceCapabilities(account.ConnectionText(), "1", settings), 0);
    // The upper-case name shows that a title is recognised whatever its case. The row then
    // replaces the card's name but keeps its own place, third by iorder, with the saved settings
    // after it.
    account.Db().Execute("INSERT INTO suite_template_fixed (vt_id, iorder, cname, ctext) VALUES (1, 3, 'TITLE', '计划')");
    EXPECT_EQ(rows("1"), (std::vector<std::string>{"a=A", "b=B", "TITLE=计划", "settings=" + settings}));
    EXPECT_TRUE(rows("99").empty());
}

TEST(BillFormatAndDataSource, ConstantFormatAndLoginHolder) {
    suite::CallLog log;
    suite::LocalBillComponent bill(log);
    EXPECT_TRUE(bill.InitBill("account=a.db;acc=001", ""));
    std::string format = bill.GetBillFormat();
    EXPECT_NE(format.find("YYYY-MM-DD"), std::string::npos);
    suite::VoucherControl vc;
    vc.SetBillFormat(format);
    EXPECT_EQ(vc.BillFormat(), format);
    for (const auto& r : log.Entries())
        for (const auto& a : r.arguments) EXPECT_EQ(a.find("a.db"), std::string::npos);  // never logged

    suite::DefaultDataSource source;
    std::shared_ptr<suite::Login> login = std::make_shared<testsupport::FakeLogin>();
    source.SetLogin(login);
    // Shared pointers compare by address, so the holder must return the very login it was given,
    // not an equal one.
    EXPECT_EQ(source.GetLogin(), login);
}

}  // namespace
