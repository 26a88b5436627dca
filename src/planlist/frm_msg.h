// The batch message window "处理信息": a read-only text of what a batch command did and refused,
// shown modally until the person confirms it.
#pragma once

#include <string>

#include "suite/controls/form_controls.h"
#include "suite/controls/forms.h"

namespace planlist {

class FrmMsg : public suite::Form {
public:
    std::string Caption() const override { return "处理信息"; }

    suite::TextBox txtMsg;  // multi-line, read-only
    void cmdOK_Click() { Unload(); }

    std::string Draw() const override;
    // "press ok" (the default button "确认(&Y)") closes the window.
    void Act(const suite::FormAction& action) override;

protected:
    void Form_Load() override { txtMsg.Locked = true; }
};

}  // namespace planlist
