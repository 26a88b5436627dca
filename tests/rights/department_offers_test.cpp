// With department rights on, a restricted user's every filter offers only the departments he is
// granted, whichever window or host document shows it: the stock keeper's material requisition
// asking for plans to issue, the issuing reference's menu, the planner's plan list and quota list.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/demo_documents.h"
#include "suite/services/clock.h"
#include "suite/services/data_rights.h"
#include "support/temp_account.h"

namespace rightstest {
namespace {

// The offers of each department item the console drew ("  部门编码 = …   可选: 0101 0101"): the
// codes, one text per item; "(all)" for an item drawn without a list, which offers any code.
std::vector<std::string> DepartmentOffers(const std::string& screen) {
    std::vector<std::string> offers;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find(" = ");
        if (!line.starts_with("  ") || equals == std::string::npos || line.substr(0, equals).find("部门") == std::string::npos)
            continue;
        const size_t listed = line.find("可选: ");
        if (listed == std::string::npos) {
            offers.push_back("(all)");
            continue;
        }
        std::string codes;
        std::istringstream entries(line.substr(listed + std::string("可选: ").size()));
        for (std::string entry; std::getline(entries, entry, ',');) {
            std::istringstream words(entry);
            std::string code;
            words >> code;
            codes += (codes.empty() ? "" : " ") + code;
        }
        offers.push_back(codes);
    }
    return offers;
}

TEST(DepartmentOffers, ARestrictedUsersFiltersOfferOnlyHisDepartments) {
    testsupport::TempAccount account{true};
    const std::string date = suite::SystemClock().Today();
    std::string err;
    ASSERT_TRUE(app::MakeDemoDocuments(account.Folder().string(), date, err)) << err;
    // The stock keeper keeps the stores of 总装车间 (0101) alone; the planner has 装配车间 (0102).
    suite::SetUserRestricted(account.Db(), "zhao", "赵敏", true);
    suite::GrantDataRight(account.Db(), "zhao", "Department", "W", "0101");
    const struct {
        const char* user;
        std::vector<std::string> lines;
        const char* granted;
    } cases[] = {
        {"zhao", {"doc requisition", "press tlbMakeVouch", "filter cancel", "close"}, "0101"},
        {"zhao", {"menu KY99", "filter cancel"}, "0101"},
        // The reference window's own filter, asked for again.
        {"zhao", {"menu KY99", "filter ok", "press tlbFilter", "filter cancel", "close"}, "0101"},
        {"clerk", {"menu KY16", "filter cancel"}, "0102"},
        {"clerk", {"menu KY34", "filter cancel"}, "0102"},
    };
    for (const auto& c : cases) {
        app::StationOptions options;
        options.folder = account.Folder().string();
        options.userId = c.user;
        options.date = date;
        suite::ScriptLineSource lines(c.lines);
        std::ostringstream out;
        {
            app::Console console(options, lines, out);
            console.Run();
        }
        const std::vector<std::string> offers = DepartmentOffers(out.str());
        // Each filter drawn shows its department item.
        const auto filters = static_cast<size_t>(std::count(c.lines.begin(), c.lines.end(), "filter cancel"));
        ASSERT_GE(offers.size(), filters) << c.lines[0] << ": a filter without its department item\n" << out.str();
        for (const std::string& offered : offers) EXPECT_EQ(offered, c.granted) << c.user << " " << c.lines[0] << "\n" << out.str();
    }
}

}  // namespace
}  // namespace rightstest
