// A work station on a fresh demo account with the quota windows registered: open them as the
// portal menus do, arrange quotas and expense departments in the database, and read back what
// was stored and which rights are held.
//
// Demo data the tests rely on: departments 01 (with 0101 and 0102 below it), 02 and 03; 0101 and
// 02 designated as expense departments; indicators 01 原材料费, 02 辅助材料费, 03 办公费; codes of
// card "7701" typed by hand.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quota/windows.h"
#include "support/portal_fixture.h"
#include "support/temp_account.h"
#include "suite/console/interaction.h"

namespace quotatest {

struct StoredLine {
    long long autoid;
    std::string dep;
    std::string fx;
    std::string money;
};

struct StoredQuota {
    long long id;
    std::string code;
    bool verified = false;
    std::vector<StoredLine> lines;
    int year = 2026;
    int month = 12;
};

inline constexpr const char* kQuotaFilter = "ST[__]部门费用定额";

class QuotaTest : public ::testing::Test {
protected:
    QuotaTest();
    // Every expected prompt was asked and nothing unexpected was; windows left editing are
    // dropped quietly so that the station can close them.
    void TearDown() override;

    quota::FrmInfor& Open();
    quota::FrmInfor& OpenQuota(long long id);
    // The list, after its filter was confirmed with these values.
    quota::FrmInforList& OpenList(std::vector<suite::FilterValueChange> filter = {});
    quota::FrmDepSign& OpenDepSign();
    suite::Form* Current() { return station.portal->CurrentForm(); }

    void Store(const StoredQuota& quota);
    // Codes numbered by the service (manual false) or typed (manual true); `byYear` puts the
    // header's year in front of a running number of four digits.
    void UseNumbering(bool manual, bool retake, bool byYear = false);
    void SetOption(const std::string& cid, const std::string& value);
    // The user may write only these departments (none: every department granted is taken away).
    void RestrictDepartments(const std::vector<std::string>& codes);
    // Rights of this station whose id begins with `prefix`.
    std::set<std::string> HeldRights(const std::string& prefix = "ST09");
    std::string Value(const std::string& sql, const suite::Params& params = {});
    long long Count(const std::string& sql, const suite::Params& params = {});

    // The keys of the buttons and items a person can press.
    static std::set<std::string> Pressable(const suite::PortalToolbar& toolbar);
    // A person's action as the console sends it.
    static void Do(suite::Form& w, const std::string& line) { w.Act(suite::FormAction::Parse(line)); }
    // Types lines "department indicator amount" into a window that is adding or editing, from
    // line `first` on.
    static void TypeLines(quota::FrmInfor& w, const std::vector<std::vector<std::string>>& lines, int first = 1);

    testsupport::TempAccount account{true};
    suite::ScriptedUi ui;
    testsupport::Station station{account, "A", ui};
};

// Button sets of the quota window's states.
extern const std::set<std::string> kEmptyWindow;
extern const std::set<std::string> kEditing;
extern const std::set<std::string> kUnverifiedQuota;
extern const std::set<std::string> kVerifiedQuota;

}  // namespace quotatest
