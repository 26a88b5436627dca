// The plan list as the console shows it and the person's actions on it.
#include <sstream>

#include "planlist/console_support.h"
#include "planlist/frm_vouch_list.h"
#include "suite/error.h"

namespace planlist {
namespace {

// Columns shown when the list key has no layout stored.
const std::vector<std::string> kShownColumns = {"ccode",   "ddate",    "cdepname", "cinvcode",     "cinvname",
                                                "iquantity", "pfiquantity", "chandler", "ccloser", "cpcode",
                                                "fkoutquantity", "foutquantity", "iusecurrent"};

}  // namespace

std::string FrmVouchList::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n" << HXToolbar1.Draw();
    out << (laidOut_ ? VL1.Draw() : DrawListColumns(VL1, kShownColumns));
    std::string pages = PagedivCtl1.Draw();
    if (!pages.empty()) out << pages << "\n";
    if (VSG.Visible && VSG.Height > 0) out << "占用现存量明细\n" << VSG.Draw();
    return out.str();
}

void FrmVouchList::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        entry::PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
        if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
        Form_KeyDown(key->KeyCode, key->Shift);
    } else if (a.verb == "click" && a.Arg(0) == "page") {
        ClickPage(PagedivCtl1, a);
    } else if (a.verb == "buttons") {
        entry::ExpectButtons(HXToolbar1, a);
    } else if (!VL1.Act(a)) {
        suite::Form::Act(a);
    }
}

}  // namespace planlist
