// The balance window as the console draws it, and a person's actions on it.
#include <cstdlib>
#include <sstream>

#include "balance/frm_matter.h"
#include "entry/console_actions.h"
#include "suite/base/error.h"

namespace balance {

std::string FrmMatter::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n" << HXToolbar1.Draw();
    out << "请购单显示模版: " << (ComPu.Text().empty() ? "-" : ComPu.Text()) << "\n";
    out << VL1.Draw();
    if (VSG.Visible) out << "现存量:\n" << VSG.Draw();
    return out.str();
}

// press KEY [ITEM] | key NAME | template N | line N | mark N[,N] | unmark N[,N] | open N |
// cell N KEY VALUE
void FrmMatter::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        entry::PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
        if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
        Form_KeyDown(key->KeyCode, key->Shift);
    } else if (a.verb == "template") {
        if (!ComPu.UserChoose(a.Rest(0)) && !ComPu.UserChoose(std::atoi(a.Arg(0).c_str()) - 1))
            throw suite::Error(-1, "没有这个模版: " + a.Rest(0));
    } else if (!VL1.Act(a)) {
        suite::Form::Act(a);
    }
}

}  // namespace balance
