// The older plan tracking window "计划跟踪": every plan line of the tracking filter dialog's
// condition joined with the requisitions, contracts, orders, arrivals, receipts, material
// requisitions and outbound documents made from it, side by side in one grid; a double click
// marks a line and opens the drill-down pane for it. It prints and previews its grid, exports it
// with a title row, hides or shows subtotal rows and reopens its filter dialog. Opened only by
// that dialog; one window per component.
#pragma once

#include <cstdint>
#include <string>

#include "entry/toolbar_window.h"
#include "planlist/drill_down.h"
#include "suite/controls/flex_grid.h"
#include "suite/controls/form_controls.h"
#include "suite/controls/print_control.h"

namespace planlist {

inline constexpr const char* kFollowKey = "frmFollow_key";

// The tracking statement for a condition whose clauses each begin with " and ".
std::string FollowStatement(const std::string& followWhere);

class FrmFollow : public entry::ToolbarWindow {
public:
    explicit FrmFollow(entry::ModuleState& m);

    // Reads the plan lines of tracking.followWhere into the tracking grid; "查询超时!" when it fails.
    void RunTrackingQuery();
    void Form_Resize();
    // A double click on a row of the tracking grid: marks it and shows its plan line in the pane.
    void VL1_DblClick();
    void PrepareExportGrid();

    bool PaneShown() const { return PT2Visible; }
    long RecordCount() const { return recordCount_; }
    const std::string& Statement() const { return statement_; }

    suite::Label Label1;  // title
    suite::Label Label2;  // record count
    suite::FlexGrid VL1;  // tracking grid
    bool PT2Visible = false;
    DrillDown PT2;        // bottom pane: List1 and VL3
    suite::FlexGrid VL2;  // export grid, hidden
    suite::PrintControl PrintControl1;

    // Sizes in twips, as the portal lays the window out.
    int ScaleWidth = 15000, ScaleHeight = 9000;
    int PT2Top = 0, PT2Height = 2415;

protected:
    void Form_Load() override;
    bool RunOwnCommand(const std::string& key) override;
    std::string DrawBody() const override;
    // line N and open N (the tracking grid), click kind N, line doc N, open doc N
    bool ActOwn(const suite::FormAction& action) override;

private:
    void SubtotalCommand();
    void PrintCommand(bool print);
    void ExportCommand();
    void FilterCommand();
    void HidePane();
    bool IsSubtotalRow(int row) const;
    void Count();

    std::string statement_;
    long recordCount_ = 0;
    bool counted_ = false;  // the last query was read
};

}  // namespace planlist
