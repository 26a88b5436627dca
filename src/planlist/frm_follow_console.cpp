// The older tracking window as the console shows it and the person's actions on it.
#include <sstream>

#include "planlist/console_support.h"
#include "planlist/frm_follow.h"
#include "suite/base/error.h"

namespace planlist {

// The pane is drawn only while open, matching ActOwn, which refuses pane actions when it is
// closed.
std::string FrmFollow::DrawBody() const {
    std::ostringstream out;
    out << Label1.Caption << "\n" << Label2.Caption << "\n";
    out << VL1.Draw();
    if (PT2Visible) out << PT2.Draw();
    return out.str();
}

// The "doc" forms are tested before the plain ones; otherwise "line doc 3" would have "doc" parsed
// as a row number. False means the verb isn't handled here.
bool FrmFollow::ActOwn(const suite::FormAction& a) {
    if (a.verb == "click" && a.Arg(0) == "kind") {
        if (!PT2Visible) throw suite::Error(-1, "联查窗格未打开");
        PT2.ChooseKind(a.Arg(1));
    } else if ((a.verb == "line" || a.verb == "open") && a.Arg(0) == "doc") {
        if (!PT2Visible) throw suite::Error(-1, "联查窗格未打开");
        int row = entry::ActionNumber(a.Arg(1), "行号");
        if (row < 1 || row >= PT2.VL3.Rows()) throw suite::Error(-1, "无效的行号: " + a.Arg(1));
        if (a.verb == "line")
            PT2.VL3.UserClick(row, 1);
        else
            PT2.VL3.UserDblClick(row, 1);
    } else if (a.verb == "line" || a.verb == "open") {
        // Row 0 is accepted here, unlike in the pane's grid, where rows start at 1; VL1_DblClick
        // ignores it. The click goes to column 1, or to 0 if that is the only column.
        int row = entry::ActionNumber(a.Arg(0), "行号");
        if (row < 0 || row >= VL1.Rows()) throw suite::Error(-1, "无效的行号: " + a.Arg(0));
        if (a.verb == "line")
            VL1.UserClick(row, 1 < VL1.Cols() ? 1 : 0);
        else
            VL1.UserDblClick(row, 1 < VL1.Cols() ? 1 : 0);
    } else {
        return false;
    }
    return true;
}

}  // namespace planlist
