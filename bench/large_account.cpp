/*
 * Fills a demo account row by row through parameterised inserts, taking departments and items from
 * what the company already holds. Plans and their lines come first, then monthly quotas, all in
 * one transaction. Choices follow from the plan and line counters, so the same size on the same
 * company gives the same plans.
 */
#include "bench/large_account.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "db/account_setup.h"
#include "suite/database.h"

namespace bench {

void MakeLargeAccount(const std::string& folder, const AccountSize& size) {
    if (std::filesystem::exists(std::filesystem::path(folder) / "account.db")) return;
    std::string err;
    if (!db::InitAccount(folder, false, err)) throw std::runtime_error(err);
    suite::Connection db;
    db.Open(suite::ConnectionText::ForFolder(folder, "001").ToString());

    std::vector<std::string> departments, items;
    // Sorted, so that a position in the list means the same code on each run.
    for (auto rs = db.Query("select cdepcode from department order by cdepcode"); !rs.Eof(); rs.MoveNext())
        departments.push_back(rs.Text("cdepcode"));
    for (auto rs = db.Query("select cinvcode from inventory order by cinvcode"); !rs.Eof(); rs.MoveNext())
        items.push_back(rs.Text("cinvcode"));
    // The list sizes are divisors below, so neither may be 0.
    if (departments.empty() || items.empty()) throw std::runtime_error("demo company has no departments or items");

    db.BeginTrans();
    // Runs on across plans: with ten lines each, plan 1 gets 1 to 10 and plan 2 gets 11 to 20.
    long long autoid = 0;
    for (int p = 1; p <= size.plans; ++p) {
        const std::string& dep = departments[static_cast<size_t>(p) % departments.size()];
        // Plan 1 falls in February, plan 11 in December and plan 12 in January.
        int month = 1 + p % 12;
        std::string date = "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-15";
        // Every third plan stays unverified, with null in both chandler and dveridate.
        bool verified = p % 3 != 0;
        db.Execute(
            "insert into qv_MaterialAppVouch(id, ccode, ddate, cdepcode, crdcode, cmaker, chandler, dveridate) "
            "values(?, ?, ?, ?, '01', 'demo', ?, ?)",
            {p, "B" + std::to_string(1000000 + p), date, dep, verified ? suite::Param(std::string("demo")) : suite::Null{},
             verified ? suite::Param(date) : suite::Null{}});
        for (int l = 0; l < size.linesPerPlan; ++l) {
            // Each plan starts one item further on, and its lines take different items as long as
            // there are at least as many items as lines.
            const std::string& item = items[static_cast<size_t>(p + l) % items.size()];
            // The price is 2.5 times the quantity: the fourth line has quantity 4 and price 10.
            db.Execute(
                "insert into qv_MaterialAppVouchs(autoid, id, cinvcode, iquantity, pfiquantity, pcost, pprice, dduedate) "
                "values(?, ?, ?, ?, ?, '2.5', ?, ?)",
                {++autoid, p, item, suite::Decimal(1 + l), suite::Decimal(1 + l),
                 suite::Decimal::FromText("2.5") * suite::Decimal(1 + l), date});
        }
    }
    long long quotaLine = 0;
    for (int month = 1; month <= size.quotaMonths; ++month) {
        db.Execute("insert into QV_Information(id, ccode, ddate, cmaker, cyear, cmonth, verify) "
                   "values(?, ?, '2026-01-01', 'demo', 2026, ?, 'demo')",
                   {month, "Q" + std::to_string(month), month});
        // Every department gets a line for each cfxcode in each month.
        for (const auto& dep : departments)
            for (auto rs = db.Query("select cfxcode from qv_invfx"); !rs.Eof(); rs.MoveNext())
                db.Execute("insert into QV_Informations(autoid, id, cdepcode, cfxcode, imoney) values(?, ?, ?, ?, 100000)",
                           {++quotaLine, month, dep, rs.Text("cfxcode")});
    }
    db.CommitTrans();
    db.ExecuteScript("ANALYZE");
}

}  // namespace bench
