/*
 * Builds a toolbar from a button table and sends toolbar events and hot keys through one command
 * handler. The constructor fills the hidden Toolbar1 and hooks the mirror's event; initHXToolbar
 * then tags the buttons and binds the mirror. HXToolbar1_OnCommand offers a key to the derived
 * window's RunOwnCommand and, if that declines, to RunCommonCommand. Form_KeyDown turns a key
 * stroke into a command, applies the gate from the settings and enters the same handler, so its
 * failures are told in the same way.
 */
#include "entry/toolbar_window.h"

#include <filesystem>

#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "suite/base/error.h"
#include "suite/controls/forms.h"
#include "suite/console/interaction.h"
#include "suite/services/services.h"

namespace entry {

ToolbarWindow::ToolbarWindow(ModuleState& m, ListSettings settings, std::vector<ListButton> buttons)
    : ModuleForm(m), settings_(std::move(settings)), buttons_(std::move(buttons)) {
    for (const ListButton& b : buttons_) {
        if (!b.key) {
            Toolbar1.AddSeparator();
            continue;
        }
        suite::ToolbarButton& button = Toolbar1.AddButton(b.key, b.caption, b.toolTip);
        button.Visible = b.visible;
        // This tag lasts only until initHXToolbar, which replaces it for a button that has an
        // action when the session has a portal.
        if (b.designTag) button.Tag = b.designTag;
    }
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
}

void ToolbarWindow::initHXToolbar() {
    // Without a portal object the tags set by the constructor stay, and the mirror is still bound
    // below.
    if (m_.session.business)
        for (const ListButton& b : buttons_)
            if (b.key && b.action && *b.action)
                Toolbar1.Buttons(b.key).Tag = m_.session.business->CreatePortalToolbarTag(b.action, b.actionSet, "PortalToolbar");
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
}

void ToolbarWindow::Help() {
    m_.session.Require({SessionMember::Login, SessionMember::Services});
    std::filesystem::path file = std::filesystem::path(m_.session.login->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    m_.session.services->Help().ShowTopic(this, file.string(), 0, settings_.helpTopic);
}

void ToolbarWindow::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        // The window's own commands come first, so a derived window can take over a common key
        // such as help by returning true.
        if (!RunOwnCommand(cButtonId)) RunCommonCommand(cButtonId);
    } catch (const suite::UnexpectedPrompt&) {
        throw;  // a person's answer that does not fit is no failure of the command
    } catch (const std::exception& e) {
        TellFailure(e);
    }
}

void ToolbarWindow::TellFailure(const std::exception& e) {
    if (settings_.failuresTranslated)
        Notify(m_.session, TranslateDbError(m_.errorTexts, e.what()));
    else
        Notify(m_.session, e.what(), "系统提示");
}

void ToolbarWindow::RunCommonCommand(const std::string& key) {
    const ListCommandKeys& c = settings_.commands;
    // An empty entry in the command table means the window lacks that button; without this return
    // an empty key would match it and run the command.
    if (key.empty()) return;
    if (key == c.help) {
        Help();
    } else if (key == c.exit) {
        if (settings_.exitUnloads)
            Unload();
        else if (m_.session.business)
            m_.session.business->CloseForm(settings_.windowKey, *this);
    }
}

void ToolbarWindow::Form_KeyDown(int KeyCode, int Shift) {
    const std::string command = HotKeyCommand(settings_.hotKeys, KeyCode, Shift);
    if (command.empty()) return;
    if (settings_.gate == HotKeyGate::HelpAlwaysOthersEnabled && command != settings_.commands.help &&
        !Toolbar1.Enabled(command))
        return;
    // A command without a button in the toolbar finds nullptr here and is dropped, as is one whose
    // button is hidden or disabled.
    if (settings_.gate == HotKeyGate::EnabledAndShown) {
        const suite::ToolbarButton* button = Toolbar1.Find(command);
        if (!button || !button->Enabled || !button->Visible) return;
    }
    HXToolbar1_OnCommand(0, command, "");
}

void ToolbarWindow::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    Unload();
    Cancel = 0;
    UnloadMode = 0;
}

void ToolbarWindow::Form_Unload() {
    if (!settings_.unloadRight.empty()) ReleaseRight(m_.session, settings_.unloadRight);
    HXToolbar1.PortalObject.reset();
}

std::string ToolbarWindow::Draw() const { return "[" + Caption() + "]\n" + HXToolbar1.Draw() + DrawBody(); }

void ToolbarWindow::Act(const suite::FormAction& a) {
    // These three verbs are taken before ActOwn and ActOnContent are asked, so a derived window
    // cannot redefine them there; the base form gets what all of them decline.
    if (a.verb == "press") {
        PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        const suite::KeyStroke key = KeyOf(a);
        Form_KeyDown(key.KeyCode, key.Shift);
    } else if (a.verb == "buttons") {
        ExpectButtons(HXToolbar1, a);
    } else if (!ActOwn(a) && !ActOnContent(a)) {
        suite::Form::Act(a);
    }
}

}  // namespace entry
