// The demo company with verified plans written directly, the session's services with a fixed
// clock, and the balance list loaded as the window loads it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "balance/balance_summary.h"
#include "support/scripted_state.h"
#include "suite/controls/list_control.h"
#include "suite/services/services.h"

namespace balancetest {

struct PlanLine {
    long long autoid;
    std::string inv;
    std::string approved;  // pfiquantity; empty: NULL
    std::string due = "2026-12-20";
};

struct Plan {
    long long id;
    std::string code;
    std::vector<PlanLine> lines;
    std::string dep = "0101";
    std::string type = "01";  // 生产领用: balanced, valid 30 days
    std::string date = "2026-12-10";
    bool verified = true;
    std::string person = "001";
};

// A line of a purchase requisition: asked for and received so far (empty: NULL), closed by.
struct RequisitionLine {
    long long autoid;
    std::string inv, quantity, received;
    std::string closer = "";
};

class BalanceTest : public testsupport::ScriptedModuleTest {
protected:
    BalanceTest();

    suite::Connection& Db() { return account.Db(); }
    void SetOption(const std::string& cid, const std::string& value, const std::string& sysId = "ST");
    void Store(const Plan& plan);
    // A purchase requisition of the purchasing module, written on `conn` (closed when `closer`).
    static void StoreRequisition(suite::Connection& conn, long long id, const std::string& code,
                                 const std::vector<RequisitionLine>& lines, const std::string& closer = "");
    // Stock of an item in a warehouse, replacing the demo company's.
    void SetStock(const std::string& inv, const std::string& wh, const std::string& quantity);
    void ClearStock(const std::string& inv);
    std::string Value(const std::string& sql, const suite::Params& params = {});

    // Summary and balance into `list`, as the window loads them.
    void Load();

    int RowOf(long long autoid) const;           // list row of a plan line; 0 when absent
    int SubtotalOf(const std::string& inv) const;  // list row of the item's subtotal; 0 when absent
    std::string At(int row, const std::string& key) const;
    // The item codes of the list rows, top to bottom.
    std::vector<std::string> Codes() const;

    // Marks in the list, as a person leaves them before the generation.
    void MarkRow(long long autoid);
    void MarkSubtotal(const std::string& inv);
    // The generation of the mode the last load read (option 7205), with the first template.
    void Generate();
    // Every row of a query, its values joined by " " and the rows by "|" ("NULL" for NULL). The values
    // are read one by one, as either engine gives them (no text joined to a number in the query).
    std::string Column(const std::string& sql, const suite::Params& params = {});
    // The same read on `conn` (the shared connection sees its own open transaction).
    std::string Column(suite::Connection& conn, const std::string& sql, const suite::Params& params = {});
    // Expects the notice that ends a successful run.
    // The run's closing notice: the requisitions made ("0000000001,0000000002"), or none.
    void ExpectDone(const std::string& codes);
    void ExpectNothingMade();

    std::string templateEntry = "7_采购请购单显示模版";

    suite::CallLog log;
    std::shared_ptr<suite::LocalServices> services;
    suite::ListControl list;
    std::string where;
    std::unique_ptr<balance::BalanceSummary> summary;
};

}  // namespace balancetest
