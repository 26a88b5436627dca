/*
 * Runs the tracking statement for the shared condition, fills one grid with the result and drives
 * a drill-down pane below it. Data goes from m_.tracking.followWhere through the query into VL1;
 * choosing a row copies its codes back into m_.tracking before the pane is asked to show the line.
 * Printing works on VL1 itself, while export copies it into the hidden VL2 first. Counting and
 * hiding subtotal rows work on what the last query left, so the query has to run before them.
 */
#include "planlist/frm_follow.h"

#include <unistd.h>

#include <filesystem>


#include "entry/notify.h"
#include "entry/record_checks.h"
#include "entry/options.h"
#include "entry/text.h"
#include "planlist/frm_filter.h"
#include "planlist/list_support.h"
#include "planlist/my_print.h"
#include "suite/controls/control_site.h"
#include "suite/base/error.h"
#include "suite/files/html_table.h"
#include "suite/services/install_location.h"
#include "suite/services/services.h"

namespace planlist {
namespace {

const char* const kTitle = "计划跟踪";
// Grid colours keep blue in the highest of three bytes: 255 * 65536 = 16711680 is pure blue.
const long kBlue = 255L * 65536;

// The first field is the key RunOwnCommand compares; it returns false for "help" and "key7".
const std::vector<entry::ListButton> kButtons = {
    {"dy", "打印", "", true, "Print", "ICOMMON"},
    {"yl", "预览", "", true, "print preview", "ICOMMON"},
    {"sc", "输出", "", true, "Submit for approve", "ICOMMON"},
    {"key5", "过滤", "F3过滤", true, "filter", "ICOMMON"},
    {"yc", "隐藏", "Ctrl+H隐藏或显示小计", true, "compose", "ICOMMON"},
    {"qh", "切换", "Ctrl+F切换", true, "against check", "ICOMMON"},
    {"lc", "联查", "Ctrl+L联查", true, "strike a balance", "ICOMMON"},
    {"refresh", "刷新", "CTRL+R刷新", true, "refresh", "ICOMMON"},
    {"help", "帮助", "F1帮助", true, "help", "ICOMMON"},
    {"key7", "退出", "", true, nullptr, nullptr, "ICOLUMNDIC|ICON_NEW"},
};

// F1 help, F3 filter, Ctrl+F switch, Ctrl+L linked query, Ctrl+H subtotals, Ctrl+R refresh; its
// exit button runs nothing.
entry::ListSettings FollowSettings() {
    return entry::ListSettings{
        .windowKey = kFollowKey,
        .caption = kTitle,
        .helpTopic = "计划跟踪.htm",
        .hotKeys = {{suite::kKeyF1, false, "help"},
                    {suite::kKeyF1 + 2, false, "key5"},
                    {'F', true, "qh"},
                    {'L', true, "lc"},
                    {'H', true, "yc"},
                    {'R', true, "refresh"}},
        .commands = {.exit = ""},
    };
}

// Widths of the tracking grid's columns 1 to 37: 0 hides the column.
const int kHidden[] = {3, 5, 7, 16, 17, 19, 21, 22, 24, 25, 27, 28, 30, 31, 33, 34, 36, 37};
// Columns are addressed by position here, in VL1_DblClick and in PrepareExportGrid, so a change to
// the statement's column order has to be carried into all of them.
const int kQuantityColumns[] = {14, 15, 18, 20, 23, 26, 29, 32, 35};
const int kRightColumns[] = {18, 20, 23, 26, 29};

// Swallows suite::Error only; an exception of an unrelated type still leaves the caller.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (const suite::Error&) {
        // loading, resizing and the double click go on past a failing step
    }
}

}  // namespace

FrmFollow::FrmFollow(entry::ModuleState& m) : ToolbarWindow(m, FollowSettings(), kButtons), PT2(m, true) {
    Label1.Caption = kTitle;
    Label2.Caption = "记录总数:";
    VL1.events.DblClick = [this] { VL1_DblClick(); };
    PT2.VL3.events.DblClick = [this] {
        try {
            // The error is caught here because it comes from a grid event; on the "lc" command the
            // same call lets it through to the command's caller.
            PT2.OpenLinkedDocument();
        } catch (const suite::Error& e) {
            entry::Notify(m_.session, "打开单据失败: " + entry::TranslateDbError(m_.errorTexts, e.Description()));
        }
    };
}

// Each step is guarded on its own, so a failing one doesn't stop the window from opening. The
// toolbar needs its portal object before it is initialised. The subtotal button starts as "隐藏", so
// the first SubtotalCommand hides the subtotal rows and turns the caption to "显示".
void FrmFollow::Form_Load() {
    if (m_.session.ui && m_.session.services) PrintControl1.SetSite(suite::ControlSite::Of(*m_.session.ui, *m_.session.services));
    Step([&] { HXToolbar1.PortalObject = m_.session.business; });
    Step([&] { initHXToolbar(); });
    Step([&] { RunTrackingQuery(); });
    Step([&] { Count(); });
    Step([&] { SubtotalCommand(); });
    Step([&] { Form_Resize(); });
}

// Leaves the label as it is when the last query didn't get as far as its record count.
void FrmFollow::Count() {
    if (counted_) Label2.Caption = "记录总数：" + std::to_string(recordCount_);
}

void FrmFollow::RunTrackingQuery() {
    try {
        statement_ = FollowStatement(m_.tracking.followWhere);
        // The grid and count are emptied before the query runs, so a failure leaves the header row
        // alone rather than rows of an earlier condition.
        VL1.Clear();
        VL1.SetRows(1);
        recordCount_ = 0;
        counted_ = false;
        suite::Recordset rows = entry::OpenSharedConnection(m_.session).Query(statement_);
        recordCount_ = rows.RecordCount();
        counted_ = true;
        VL1.SetDataSource(rows);
        VL1.SetTextMatrix(0, 0, "选择");
        VL1.SetColWidth(0, 500);
        for (int c = 1; c < VL1.Cols(); ++c) {
            VL1.SetFixedAlignment(c, suite::gridAlignCenterCenter);
            VL1.SetColWidth(c, 1200);
        }
        // Has to follow the loop that gives every column 1200, or the hidden ones would reappear.
        // The bounds checks let a result with fewer columns pass.
        for (int c : kHidden)
            if (c < VL1.Cols()) VL1.SetColWidth(c, 0);
        VL1.SetMergeCells(suite::gridMergeFree);
        std::string format = QuantityFormat(entry::GetQtyDecimals(m_.session));
        for (int c : kQuantityColumns)
            if (c < VL1.Cols()) VL1.SetColFormat(c, format);
        VL1.SetColAlignment(0, suite::gridAlignLeftCenter);
        if (VL1.Cols() > 1) VL1.SetColAlignment(1, suite::gridAlignLeftCenter);
        for (int c : kRightColumns)
            if (c < VL1.Cols()) VL1.SetColAlignment(c, suite::gridAlignRightCenter);
    } catch (const suite::UnexpectedPrompt&) {
        // Caught ahead of the general handler so that it reaches the caller instead of becoming a
        // message.
        throw;
    } catch (const std::exception&) {
        entry::Notify(m_.session, "查询超时!");
    }
}

bool FrmFollow::IsSubtotalRow(int row) const {
    return VL1.Cols() > 1 && entry::Trim(VL1.TextMatrix(row, 1)) == "小计";
}

// Keeps at most one row marked "Y". A double click on the marked row removes the mark, yet still
// records the line and shows it in the pane. The header and subtotal rows are ignored.
void FrmFollow::VL1_DblClick() {
    int row = VL1.Row();
    if (row <= 0 || row >= VL1.Rows() || IsSubtotalRow(row)) return;
    const int last = VL1.Cols() - 1;
    Step([&] {
        if (VL1.TextMatrix(row, 0) == "Y") {
            VL1.SetTextMatrix(row, 0, "");
            if (last >= 1) VL1.SetCell(suite::gridCellForeColor, row, 1, row, last, 0L);
        } else {
            for (int r = 1; r < VL1.Rows(); ++r) {
                VL1.SetTextMatrix(r, 0, "");
                if (!IsSubtotalRow(r) && last >= 1) VL1.SetCell(suite::gridCellForeColor, r, 1, r, last, 0L);
            }
            VL1.SetTextMatrix(row, 0, "Y");
            if (last >= 1) VL1.SetCell(suite::gridCellForeColor, row, 1, row, last, kBlue);
        }
    });
    Step([&] {
        // A column the result lacks reads as empty, so no value of an earlier line stays behind in
        // m_.tracking.
        auto cell = [&](int col) { return col <= last ? VL1.TextMatrix(row, col) : std::string(); };
        m_.tracking.planCode = cell(2);
        m_.tracking.invCode = cell(9);
        m_.tracking.requisitionAutoId = cell(36);
        m_.tracking.autoId = cell(37);
        m_.tracking.requisitionCode.clear();
        if (!cell(17).empty()) m_.tracking.requisitionCode = cell(17);
    });
    // Laid out only when the pane opens; a pane already shown just gets new contents. With
    // ScaleHeight 9000 the grid gets (9000 - 640) * 0.7 = 5852, the pane starts at 600 + 5852 =
    // 6452 and is 1755 + 760 = 2515 high.
    if (!PT2Visible) {
        int gridHeight = static_cast<int>((ScaleHeight - 640) * 0.7);
        VL1.Height = gridHeight;
        PT2Visible = true;
        PT2Top = 600 + gridHeight;
        PT2Height = static_cast<int>(gridHeight * 0.3) + 760;
        PT2.VL3.Height = PT2Height;
        PT2.VL3.Width = ScaleWidth - 3000;
    }
    // Goes back to the first kind of document; this and the next call come after m_.tracking is
    // filled for the new line.
    Step([&] { PT2.List1.SetListIndex(0); });
    Step([&] { PT2.ShowPlanLine(); });
}

void FrmFollow::HidePane() {
    PT2Visible = false;
    VL1.Height = ScaleHeight - 640;
}

// Uses the same height formulas as HidePane and VL1_DblClick; keep the three in step.
void FrmFollow::Form_Resize() {
    VL1.Width = ScaleWidth;
    if (!PT2Visible) {
        VL1.Height = ScaleHeight - 640;
    } else {
        VL1.Height = static_cast<int>((ScaleHeight - 640) * 0.7);
        PT2.VL3.Width = ScaleWidth - 3000;
    }
}

// "qh" and "lc" reuse VL1_DblClick while the pane is closed, so they act on the grid's current row
// and do nothing on a header or subtotal row. False means the key isn't handled here.
bool FrmFollow::RunOwnCommand(const std::string& key) {
    if (key == "dy") {
        PrintCommand(true);
    } else if (key == "yl") {
        PrintCommand(false);
    } else if (key == "sc") {
        ExportCommand();
    } else if (key == "key5") {
        FilterCommand();
    } else if (key == "yc") {
        SubtotalCommand();
    } else if (key == "qh") {
        if (PT2Visible)
            HidePane();
        else
            VL1_DblClick();
    } else if (key == "lc") {
        if (PT2Visible)
            PT2.OpenLinkedDocument();
        else
            VL1_DblClick();
    } else if (key == "refresh") {
        RunTrackingQuery();
    } else {
        return false;
    }
    return true;
}

// The button's caption is the only record of the state: "隐藏" means the rows are visible and this
// call hides them, "显示" the reverse.
void FrmFollow::SubtotalCommand() {
    suite::ToolbarButton& button = Toolbar1.Buttons("yc");
    bool hide = button.Caption == "隐藏";
    button.Caption = hide ? "显示" : "隐藏";
    if (m_.session.business)
        button.Tag = m_.session.business->CreatePortalToolbarTag(hide ? "showchild_mode" : "compose", "ICOMMON", "PortalToolbar");
    for (int r = 0; r < VL1.Rows(); ++r)
        if (IsSubtotalRow(r)) VL1.SetRowHidden(r, hide);
    HXToolbar1.RefreshToolbar();
}

void FrmFollow::PrintCommand(bool print) {
    // The selection column's caption would print as a header cell of its own.
    VL1.SetTextMatrix(0, 0, "");
    try {
        if (print)
            MyPrint::PrintGrid(m_.session, VL1, PrintControl1, kTitle);
        else
            MyPrint::PreviewGrid(m_.session, VL1, PrintControl1, kTitle);
    } catch (...) {
        // Puts the caption back on failure too, before the error goes on to the caller.
        VL1.SetTextMatrix(0, 0, "选择");
        throw;
    }
    VL1.SetTextMatrix(0, 0, "选择");
}

// VL2 has one row more than VL1: row 0 is the title and VL1's row r lands in r + 1, its header in
// row 1. The selection column isn't copied.
void FrmFollow::PrepareExportGrid() {
    const int rows = VL1.Rows() + 1, cols = VL1.Cols();
    VL2.SetRows(0);
    VL2.SetCols(cols);
    VL2.SetRows(rows);
    VL2.SetFixedRows(1);
    VL2.SetFixedCols(1);
    VL2.Clear();
    VL2.SetRowHeight(0, 1200);
    if (cols > 1) {
        // Every cell of the row gets the same text because the grid merges only neighbours with
        // equal contents; together they form one title.
        for (int c = 1; c < cols; ++c) VL2.SetTextMatrix(0, c, kTitle);
        VL2.SetCell(suite::gridCellFontSize, 0, 1, 0, cols - 1, 14L);
        VL2.SetCell(suite::gridCellFontBold, 0, 1, 0, cols - 1, 1L);
        VL2.DisplaySetting = 5;
        VL2.SetMergeRow(0, true);
        VL2.SetColAlignment(1, suite::gridAlignCenterCenter);
    }
    for (int r = 0; r < VL1.Rows(); ++r)
        for (int c = 1; c < cols; ++c) VL2.SetTextMatrix(r + 1, c, VL1.TextMatrix(r, c));
    // Copies zero widths as well, so columns hidden on screen stay hidden in the export grid.
    for (int c = 1; c < cols; ++c) VL2.SetColWidth(c, VL1.ColWidth(c));
    VL2.SetMergeCells(suite::gridMergeFree);
    // From column 16 on, equal values in consecutive rows merge into one cell.
    for (int c = 16; c < cols; ++c) VL2.SetMergeCol(c, true);
}

void FrmFollow::ExportCommand() {
    PrepareExportGrid();
    VL2.SetColWidth(0, 0);
    // A workbook of its own in the account's output folder: exports of several stations and
    // processes never meet in one file.
    const std::filesystem::path path = suite::NewOutputPath(ServicesOf(m_.session).Session().outputFolder,
                                                            "计划跟踪-" + std::to_string(::getpid()), "", ".xlsx");
    try {
        VL2.SaveGrid(path.string(), 4, true);
    } catch (const std::exception& e) {
        entry::Notify(m_.session, std::string("导出失败: ") + e.what());
        return;
    }
    entry::Notify(m_.session, "已导出到 " + path.string());
}

// The query runs after the dialog call so that it reads the condition as the dialog left it.
// Without a portal or window registry no dialog appears and the current condition is queried
// again.
void FrmFollow::FilterCommand() {
    HidePane();
    if (m_.session.business && m_.session.windows) {
        std::shared_ptr<entry::ModuleForm> dialog = m_.session.Windows().Take(kFilterKey, m_);
        std::shared_ptr<suite::FormEnv> env = m_.session.business->CreateFormEnv(kFilterKey, *dialog);
        m_.session.business->ShowForm(*dialog, "ST", kFilterKey, true, false, env);
    }
    RunTrackingQuery();
    SubtotalCommand();
    Count();
}

}  // namespace planlist
