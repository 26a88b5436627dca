// The expense departments "费用部门指定": a paged list of the departments with their designation.
// The person marks rows and designates them ("sign") or withdraws the designation ("cancel").
// Only designated departments receive quotas; a department and one above or below it are never
// designated together, and a department a quota line uses keeps its designation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entry/list_window.h"

namespace quota {

class FrmDepSign : public entry::ListWindow {
public:
    explicit FrmDepSign(entry::ModuleState& m);

    void SignDepartments();
    void CancelDepSign();
    // The stored layout with every column read-only but "是否费用部门", which becomes an editable
    // plain cell. No command or key offers it: the designation changes only through "sign" and
    // "cancel", which test the department tree first.
    void SetDepSignColumns();

protected:
    void Form_Load() override;
    bool RunOwnCommand(const std::string& cButtonId) override;

private:
    // The list under the condition of the window's last confirmed filter.
    void LoadDepList();
    void RedrawDepList() { ApplyLayout(); }
    void Filter();
    // The codes of the marked rows in list order; nullopt after telling the person none is marked.
    std::optional<std::vector<std::string>> MarkedCodes();

    std::string m_strFilterText, m_strWhere;
};

// The refusal line of a department whose branch holds a designated department already, or the
// empty text when `code` may be designated. Runs on `conn`, inside the caller's transaction, so
// departments designated earlier in the same command count.
std::string DesignationRefusal(suite::Connection& conn, const std::string& code);

}  // namespace quota
