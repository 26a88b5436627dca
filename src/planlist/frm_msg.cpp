#include "planlist/frm_msg.h"

#include "suite/base/error.h"

namespace planlist {

std::string FrmMsg::Draw() const {
    std::string text = txtMsg.Text;
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;  // the box shows a carriage return and line feed as one break
        shown += text[i];
    }
    return shown + (shown.empty() || shown.back() == '\n' ? "" : "\n") + "[确认(&Y) ok]\n";
}

void FrmMsg::Act(const suite::FormAction& a) {
    if (a.verb == "press" && (a.Arg(0) == "ok" || a.Arg(0) == "cmdOK")) {
        cmdOK_Click();
        return;
    }
    if (a.verb == "key" && (a.Arg(0) == "Enter" || a.Arg(0) == "enter")) {
        cmdOK_Click();  // the default button
        return;
    }
    suite::Form::Act(a);
}

}  // namespace planlist
