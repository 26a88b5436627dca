/*
 * Opens quota windows through the portal, by menu or command line, and casts the form that is then
 * current to the type the test needs, throwing if another came up. Quotas, options, numbering and
 * rights are written straight to the account's database, while typed lines pass through the
 * window's own actions. Prompts go to one scripted person shared by the whole test, so an
 * expectation must be queued before the action that raises it.
 */
#include "quota_fixture.h"

#include <stdexcept>

#include "suite/services/data_rights.h"
#include "suite/services/numbering.h"
#include "support/quota_builder.h"

namespace quotatest {

const std::set<std::string> kEmptyWindow = {"print",  "printview", "export", "lastpage", "locate",
                                            "refresh", "add",      "help"};
const std::set<std::string> kEditing = {"save", "back", "addarow", "deletearow", "help"};
const std::set<std::string> kUnverifiedQuota = {"print",    "printview", "export", "check",  "firstpage",
                                                "prepage",  "nextpage",  "lastpage", "locate", "refresh",
                                                "add",      "edit",      "del",    "help"};
// Differs from the unverified set only in offering uncheck in place of check; edit and del stay
// enabled.
const std::set<std::string> kVerifiedQuota = {"print",    "printview", "export", "uncheck", "firstpage",
                                              "prepage",  "nextpage",  "lastpage", "locate", "refresh",
                                              "add",      "edit",      "del",    "help"};

QuotaTest::QuotaTest() {
    quota::RegisterWindows(*station.windows);
    // The tests type their codes: the numbering leaves the code to the person, as it ships.
    account.Db().Execute("UPDATE suite_numbering_rule SET bmanual = 1, bretake = 1");
}

void QuotaTest::TearDown() {
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui.Failures().empty()) << ui.Failures().front();
    EXPECT_TRUE(ui.Leftover().empty()) << ui.Leftover().front();
    for (const auto& tab : station.portal->Tabs())
        if (auto* w = dynamic_cast<quota::FrmInfor*>(tab.form.get())) w->ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
}

quota::FrmInfor& QuotaTest::Open() {
    station.portal->ClickMenu("KY33");
    // The tab keeps ownership of the form, so the returned reference is good only until that tab
    // is closed.
    auto* w = dynamic_cast<quota::FrmInfor*>(Current());
    if (!w) throw std::runtime_error("no quota window");
    return *w;
}

quota::FrmInfor& QuotaTest::OpenQuota(long long id) {
    std::string cmd = suite::BuildPortalCommandLine("KY33", "部门费用定额", "WT", "ST090900", std::to_string(id));
    station.portal->RunCommand(cmd);
    auto* w = dynamic_cast<quota::FrmInfor*>(Current());
    if (!w) throw std::runtime_error("no quota window");
    return *w;
}

quota::FrmInforList& QuotaTest::OpenList(std::vector<suite::FilterValueChange> filter) {
    // Queued first because the menu click itself brings up the filter.
    ui.ExpectFilter(kQuotaFilter, std::move(filter));
    station.portal->ClickMenu("KY34");
    auto* w = dynamic_cast<quota::FrmInforList*>(Current());
    if (!w) throw std::runtime_error("no quota list");
    return *w;
}

quota::FrmDepSign& QuotaTest::OpenDepSign() {
    station.portal->ClickMenu("KY30");
    auto* w = dynamic_cast<quota::FrmDepSign*>(Current());
    if (!w) throw std::runtime_error("no expense department list");
    return *w;
}

void QuotaTest::Store(const StoredQuota& q) {
    testsupport::QuotaBuilder quota(account.Db());
    // The voucher date stays 2026-12-01 whatever year and month the quota is for.
    quota.Id(q.id).Code(q.code).Date("2026-12-01").MadeBy().Month(q.year, q.month);
    if (q.verified) quota.Verified("审核人", "2026-12-01");
    for (const StoredLine& l : q.lines) quota.Line(l.autoid, l.dep, l.fx, l.money);
    quota.Insert();
}

void QuotaTest::UseNumbering(bool manual, bool retake, bool byYear) {
    suite::NumberingRule rule{"7701", manual, retake, {}};
    // Parts are joined in the order they are added: with the year first, the first voucher of 2026
    // is 20260001.
    if (byYear) rule.parts.push_back({1, "年度", "cyear", 0});
    rule.parts.push_back({suite::kRunningNumberKind, "流水号", "", 4});
    suite::StoreNumberingRule(account.Db(), rule);
}

void QuotaTest::SetOption(const std::string& cid, const std::string& value) {
    account.Db().Execute("update accinformation set cvalue = ? where csysid = 'ST' and cid = ?", {value, cid});
}

void QuotaTest::RestrictDepartments(const std::vector<std::string>& codes) {
    // Restricting comes apart from granting, so an empty list leaves a restricted user to whom
    // this call grants nothing.
    suite::SetUserRestricted(account.Db(), "demo", "演示用户", true);
    for (const std::string& code : codes) suite::GrantDataRight(account.Db(), "demo", "Department", "W", code);
}

std::set<std::string> QuotaTest::HeldRights(const std::string& prefix) {
    std::set<std::string> held;
    // Filtering by session key leaves out rights held by other stations.
    suite::Recordset rs = account.Db().Query(
        "select cauth_id from hxsystem.ky_Task_Common where csession = ? and cauth_id like ?",
        {station.login->SessionKey(), prefix + "%"});
    for (; !rs.Eof(); rs.MoveNext()) held.insert(rs.Field(0).Text());
    return held;
}

std::string QuotaTest::Value(const std::string& sql, const suite::Params& params) {
    auto v = account.Db().Scalar(sql, params);
    // The marker tells a missing row from a stored empty text.
    return v ? v->Text() : "<no row>";
}

long long QuotaTest::Count(const std::string& sql, const suite::Params& params) {
    auto v = account.Db().Scalar(sql, params);
    // A count(*) of nothing gives 0, so -1 means the query returned no row.
    return v ? v->Int() : -1;
}

std::set<std::string> QuotaTest::Pressable(const suite::PortalToolbar& toolbar) {
    std::vector<std::string> keys = toolbar.EnabledKeys();
    return {keys.begin(), keys.end()};
}

void QuotaTest::TypeLines(quota::FrmInfor& w, const std::vector<std::vector<std::string>>& lines, int first) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = std::to_string(first + static_cast<int>(i));
        // at() throws on an entry with fewer than three values, though cells typed before that
        // remain filled.
        Do(w, "cell " + line + " cdepcode " + lines[i].at(0));
        Do(w, "cell " + line + " cfxcode " + lines[i].at(1));
        Do(w, "cell " + line + " imoney " + lines[i].at(2));
    }
}

}  // namespace quotatest
