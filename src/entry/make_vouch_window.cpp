/*
 * Routes the buttons of the head bar and the line bar to one command handler and hands the marked
 * rows to the module state. RefVouchToolbarClick first notes in bodyTarget_ which list a command
 * concerns, then Command answers it or passes it to the derived window. MakeVouch fills
 * madeByReference and sets making_ before it unloads the window, because Form_Unload empties the
 * hand-over whenever making_ is not set. Act turns console actions into the same button presses
 * and marks a person would make.
 */
#include "entry/make_vouch_window.h"

#include <algorithm>
#include <filesystem>

#include "entry/console_actions.h"
#include "entry/filter_result.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/xml_document.h"
#include "suite/services/services.h"

namespace entry {

MakeVouchWindow::MakeVouchWindow(ModuleState& m) : ModuleForm(m) {
    // The handlers hold a plain pointer to this window and reach the derived class through virtual
    // calls, so the control may raise them only once the whole window is constructed.
    ctlRefVouch.events.RefVouchHeadCheck = [this](int16_t state) { RefVouchHeadCheck(state); };
    ctlRefVouch.events.RefVouchToolbarClick = [this](int32_t bar, const std::string& key, const std::string& sub) {
        RefVouchToolbarClick(bar, key, sub);
    };
}

void MakeVouchWindow::RefVouchToolbarClick(int32_t bar, const std::string& key, const std::string& subKey) {
    const std::string k = Lower(key);
    if (bar == 0) {
        // Returning before bodyTarget_ is touched leaves the target of the last command as it was.
        if (k == "tlbfirst" || k == "tlbprevious" || k == "tlbnext" || k == "tlblast") return;
        bodyTarget_ = false;
        Command(key);
    } else if (bar == 1) {
        bodyTarget_ = Lower(subKey) == "tlbbody";
        Command(key);
    }
}

void MakeVouchWindow::Command(const std::string& key) {
    const std::string k = Lower(key);
    const ReferenceNames names = Names();
    if (k == "tlbmakevouch") {
        MakeVouch(ChosenTemplate());
    } else if (k == "tlblm") {
        // The reference writes the new layout back into the control's own field, so the field and
        // the column heads set by InitHead stay the same.
        std::string& layout = bodyTarget_ ? ctlRefVouch.BodyLayout : ctlRefVouch.HeadLayout;
        layout = ColumnLayout(bodyTarget_ ? names.bodyLayout : names.headLayout, true);
        (bodyTarget_ ? ctlRefVouch.BodyList : ctlRefVouch.HeadList).InitHead(layout);
    } else if (k == "tlbfiltersetup") {
        auto filter = m_.session.services->NewGeneralFilter();
        ShowGeneralFilterSetup(*filter, *m_.session.login, names.filter, names.subSystem, filterText_);
    } else if (k == "tlbhelp") {
        ShowHelp();
    } else if (k == "tlbexit") {
        ExitWithoutChoice();
    } else {
        RefToolbarCommand(key);
    }
}

void MakeVouchWindow::ShowHeadsWithoutLines() {
    LoadHeads();
    suite::Recordset noLines;
    // An empty recordset replaces the old lines, which belonged to heads that have just been
    // listed anew.
    ctlRefVouch.BodyList.SetVchLstRst(noLines);
    ResetBodyList();
    for (const char* key : {"tlbFilter", "tlbFilterSetup", "tlbRefresh"}) ctlRefVouch.Toolbar.Buttons(key).Style = 0;
    ctlRefVouch.SetToolbar(ctlRefVouch.Toolbar);
}

void MakeVouchWindow::Form_Unload() {
    if (!making_) {
        m_.madeByReference.heads.reset();
        m_.madeByReference.lines.reset();
    }
    // Cleared after each close, so that a window shown again and closed without the make command
    // empties the hand-over.
    making_ = false;
}

bool MakeVouchWindow::CheckSelected(bool lines) {
    pugi::xml_document marked;
    if (lines) ctlRefVouch.GetBodySelected(true, marked);
    else ctlRefVouch.GetHeadSelected(true, marked);
    if (suite::RowCount(marked) > 0) return true;
    Notify(m_.session, lines ? "表体没有记录被选中,请重新选择!" : "Tavrel单没有记录被选中,请重新选择!");
    return false;
}

void MakeVouchWindow::MakeVouch(const std::string& templateName) {
    // Both results are taken before the test; joining the calls with && would skip the second
    // notice when no head is marked.
    const bool heads = CheckSelected(false);
    const bool lines = CheckSelected(true);
    if (!heads || !lines) return;
    m_.madeByReference.templateName = templateName;
    // The documents are emptied before they are filled, so no rows of an earlier choice can remain
    // among the new ones.
    m_.madeByReference.heads.reset();
    m_.madeByReference.lines.reset();
    ctlRefVouch.GetHeadSelected(true, m_.madeByReference.heads);
    ctlRefVouch.GetBodySelected(true, m_.madeByReference.lines);
    // Has to be set before Unload, or Form_Unload would throw away the rows just handed over.
    making_ = true;
    Unload();
}

void MakeVouchWindow::ExitWithoutChoice() {
    m_.madeByReference.heads.reset();
    m_.madeByReference.lines.reset();
    Unload();
}

void MakeVouchWindow::ShowHelp() {
    std::filesystem::path file = std::filesystem::path(m_.session.login->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    m_.session.services->Help().ShowTopic(this, file.string(), 0, Caption() + ".htm");
}

std::string MakeVouchWindow::ColumnLayout(const std::string& listKey, bool showDialog) {
    // A missing service or login gives an empty layout, as a suite::Error does below; exceptions
    // of other types reach the caller.
    if (!m_.session.services || !m_.session.login) return {};
    try {
        auto service = m_.session.services->NewColumnSets();
        service->Init(m_.session.login->HxDbName(), m_.session.login->cUserId());
        service->Load(listKey, 1, 0);
        if (showDialog) service->ShowDialog();
        return service->LayoutXml();
    } catch (const suite::Error&) {
        return {};
    }
}

std::string MakeVouchWindow::DecimalsFormat(int places) {
    // The two extra characters are the leading "0" and the point: 2 places cut the text to 4
    // characters, "0.00", and 9 places are held to 6, "0.000000".
    return std::string("0.000000").substr(0, static_cast<size_t>(std::clamp(places, 0, 6) + 2));
}

void MakeVouchWindow::Act(const suite::FormAction& action) {
    const std::string& verb = action.verb;
    if (verb == "press") {
        // "press KEY" alone goes to the head bar (bar 0). With a second word it goes to bar 1,
        // where "body" or "line" means the line list and any other word the head list.
        const std::string where = Lower(action.Arg(1));
        if (where.empty()) ctlRefVouch.UserPress(0, action.Arg(0));
        else ctlRefVouch.UserPress(1, action.Arg(0), where == "body" || where == "line" ? "tlbbody" : "tlbhead");
    } else if (verb == "mark" || verb == "unmark") {
        const bool marked = verb == "mark";
        const bool lines = action.Arg(0) == "line" || action.Arg(0) == "body";
        const bool heads = action.Arg(0) == "head";
        for (int row : ActionNumbers(action.Arg(lines || heads ? 1 : 0), "行号")) {
            bool done = lines ? ctlRefVouch.UserMarkBody(row, marked) : ctlRefVouch.UserMarkHead(row, marked);
            // The first row that cannot be marked ends the action; the rows before it keep their
            // new state.
            if (!done) throw suite::Error(381, "无效的行索引: " + std::to_string(row));
        }
    } else {
        ModuleForm::Act(action);
    }
}

}  // namespace entry
