// A work station on the demo company with the balance window registered, opened as the portal
// menu "KY17" opens it; a second station to hold rights against it.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "balance/balance_fixture.h"
#include "balance/frm_matter.h"
#include "support/portal_fixture.h"
#include "support/temp_account.h"
#include "suite/console/interaction.h"

namespace balancetest {

// A figure as the list prints it ("1,250.50").
suite::Decimal Figure(const std::string& text);

class BalanceWindowTest : public ::testing::Test {
protected:
    BalanceWindowTest();
    void TearDown() override;

    // The window of the menu, its filter confirmed with these values.
    balance::FrmMatter& Open(std::vector<suite::FilterValueChange> filter = {});
    balance::FrmMatter* Current();

    void Store(const Plan& plan);
    void SetOption(const std::string& cid, const std::string& value, const std::string& sysId = "ST");
    // A default layout of the balance list: these fields, with their captions.
    void StoreLayout(const std::vector<std::pair<std::string, std::string>>& fieldsAndCaptions);
    std::string Value(const std::string& sql, const suite::Params& params = {});
    // The demo's twelve items as a department's are: codes of 10 to 13 digits (LongItemCode),
    // names of 17 characters, models of 40; department 0101 named in 17.
    void LengthenItems();
    static std::string LongItemCode(size_t i);
    // The balance rights ("ST0935…") this station holds.
    std::set<std::string> HeldRights();

    static void Do(balance::FrmMatter& w, const std::string& line) { w.Act(suite::FormAction::Parse(line)); }
    static std::string At(const balance::FrmMatter& w, int row, const std::string& key);
    static int RowOf(const balance::FrmMatter& w, const std::string& key, const std::string& value);
    static std::vector<std::string> Marked(const balance::FrmMatter& w);  // item codes of marked rows

    testsupport::TempAccount account{true};
    suite::ScriptedUi ui;
    testsupport::Station station{account, "A", ui};
    testsupport::Station other{account, "B", ui};
};

}  // namespace balancetest
