// Plan tracking as the console shows it and the person's actions on it.
#include <sstream>

#include "planlist/console_support.h"
#include "planlist/frm_track.h"
#include "suite/base/error.h"

namespace planlist {
namespace {

// Columns shown when the list key has no layout stored.
const std::vector<std::string> kShownColumns = {"ccode",        "cinvcode",       "cinvname",    "iquantity",
                                                "pfiquantity",  "cpucode",        "ipuquantity", "dblquantity",
                                                "ipoquantity",  "fvalidquantity", "iinquantity", "iappquantity",
                                                "ioutquantity"};

}  // namespace

// The pager's line is left out when it draws nothing, so no blank line separates the list from the
// pane.
std::string FrmTrack::DrawBody() const {
    std::ostringstream out;
    out << DrawList(kShownColumns);
    std::string pages = PagedivCtl1.Draw();
    if (!pages.empty()) out << pages << "\n";
    out << PT2.Draw();
    return out.str();
}

bool FrmTrack::ActOwn(const suite::FormAction& a) {
    if (a.verb == "click" && a.Arg(0) == "page") {
        ClickPage(PagedivCtl1, a);
        // The new page holds other rows, so the pane has to be pointed at one of them or it would
        // go on showing a line that may not be listed.
        FollowCurrentRow();
    } else if (a.verb == "click" && a.Arg(0) == "kind") {
        PT2.ChooseKind(a.Arg(1));
    } else if ((a.verb == "line" || a.verb == "open") && a.Arg(0) == "doc") {
        int row = entry::ActionNumber(a.Arg(1), "行号");
        // Row 0 is not a document row: with Rows() at 4, rows 1 to 3 pass and 4 is refused.
        if (row < 1 || row >= PT2.VL3.Rows()) throw suite::Error(-1, "无效的行号: " + a.Arg(1));
        if (a.verb == "line")
            PT2.VL3.UserClick(row, 1);
        else
            PT2.VL3.UserDblClick(row, 1);
    } else {
        // `line N` and `open N` without `doc` end here as well, and false leaves them to the
        // caller.
        return false;
    }
    return true;
}

}  // namespace planlist
