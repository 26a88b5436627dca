// The plan list as the console shows it and the person's actions on it.
#include <sstream>

#include "planlist/console_support.h"
#include "planlist/frm_vouch_list.h"

namespace planlist {
namespace {

// Columns shown when the list key has no layout stored.
const std::vector<std::string> kShownColumns = {"ccode",   "ddate",    "cdepname", "cinvcode",     "cinvname",
                                                "iquantity", "pfiquantity", "chandler", "ccloser", "cpcode",
                                                "fkoutquantity", "foutquantity", "iusecurrent"};

}  // namespace

std::string FrmVouchList::DrawBody() const {
    std::ostringstream out;
    out << DrawList(kShownColumns);
    std::string pages = PagedivCtl1.Draw();
    if (!pages.empty()) out << pages << "\n";
    if (VSG.Visible && VSG.Height > 0)
        out << "占用现存量明细" << (reservedLine_.empty() ? "" : ": " + reservedLine_) << "\n" << VSG.Draw();
    return out.str();
}

bool FrmVouchList::ActOwn(const suite::FormAction& a) {
    if (a.verb != "click" || a.Arg(0) != "page") return false;
    ClickPage(PagedivCtl1, a);
    return true;
}

}  // namespace planlist
