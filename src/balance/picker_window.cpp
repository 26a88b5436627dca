/*
 * Shows the three pickers and holds the behaviour they share. Each Show function builds a window
 * over the module state, and ShowModal loads it, runs it and unloads it; the choice stays in the
 * module state, since the window is gone afterwards. Draw gives the window as text, and Act turns
 * a person's action into the handlers and box calls.
 */
#include <sstream>

#include "balance/pickers.h"
#include "entry/options.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace balance {
namespace {

// Loads the picker and lets the person work it until it closes.
void ShowModal(const entry::Session& session, PickerWindow& window) {
    window.EnsureLoaded();
    // Without a user interface the window is still loaded and unloaded, so the values set by
    // Form_Load and Form_Unload apply.
    if (session.ui && window.ModalVisible()) session.ui->RunModal(window);
    window.Unload();
}

}  // namespace

void ShowPurchaseTypePicker(entry::ModuleState& m) {
    auto window = std::make_shared<FrmRDtype>(m);
    ShowModal(m.session, *window);
}

void ShowExecutingDepartmentPicker(entry::ModuleState& m) {
    auto window = std::make_shared<FrmExeDep>(m);
    ShowModal(m.session, *window);
}

void ShowBusinessTypePicker(entry::ModuleState& m) {
    auto window = std::make_shared<FrmObject>(m);
    ShowModal(m.session, *window);
}

void PickerWindow::PrepareBox(suite::RefEdit& box) {
    suite::ControlSite site;
    site.ui = m_.session.ui.get();
    // A session with services must have its ui set as well, as both are dereferenced here.
    if (m_.session.services) site = suite::ControlSite::Of(*m_.session.ui, *m_.session.services);
    box.SetSite(site);
    box.badstr = suite::kRefusedCharacters;
    box.RefSetting = 0;
    box.RefOption = false;
}

// Rows A and B give "{#}A{#}B{##}{#}A{#}B": the same list before and after "{##}". No rows leave
// just "{##}".
std::string PickerWindow::EntryList(const std::string& sql) {
    std::string entries;
    suite::Recordset rs = entry::OpenSharedConnection(m_.session).Query(sql);
    for (; !rs.Eof(); rs.MoveNext()) entries += "{#}" + rs.Field(0).Text();
    return entries + "{##}" + entries;
}

suite::RefEdit* PickerWindow::Box(const std::string& name) {
    // The key matches in any letter case, the caption only exactly.
    for (const NamedBox& b : Boxes())
        if (entry::Lower(name) == entry::Lower(b.key) || name == b.caption) return b.box;
    return nullptr;
}

void PickerWindow::Form_KeyDown(int KeyCode, int) {
    if (KeyCode == suite::kKeyEscape) Command2_Click();
}

std::string PickerWindow::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n";
    // Boxes() is not const because it hands out changeable boxes, hence the cast.
    for (const NamedBox& b : const_cast<PickerWindow*>(this)->Boxes()) out << b.caption << " " << b.key << ": " << b.box->Draw() << "\n";
    out << "[确认(&Y) ok] [取消(&C) cancel]\n";
    return out.str();
}

void PickerWindow::Act(const suite::FormAction& a) {
    if (a.verb == "ok") {
        Command1_Click();
    } else if (a.verb == "cancel") {
        Command2_Click();
    } else if (a.verb == "key") {
        auto key = suite::ParseKeyName(a.Arg(0));
        if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
        Form_KeyDown(key->KeyCode, key->Shift);
    } else if (a.verb == "ref" || a.verb == "type") {
        suite::RefEdit* box = Box(a.Arg(0));
        if (!box) throw suite::Error(-1, "没有这个参照: " + a.Arg(0));
        if (a.verb == "ref")
            box->UserButton();
        else
            box->UserType(a.Rest(1));
    } else {
        // Verbs not handled above, "close" among them, go to the base form.
        suite::Form::Act(a);
    }
}

}  // namespace balance
