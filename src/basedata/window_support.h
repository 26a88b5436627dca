// What the base-data windows share: toolbars built from a table of buttons, portal tags, help
// topics, column layouts, reads on a connection of their own, and a window base
// that takes a person's console actions (press, key, buttons) and shows the module's messages.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "entry/console_actions.h"
#include "entry/module_form.h"
#include "suite/controls/command_toolbar.h"
#include "suite/controls/control_site.h"
#include "suite/db/database.h"
#include "suite/controls/form_controls.h"
#include "suite/controls/forms.h"
#include "suite/console/interaction.h"
#include "suite/host/portal_toolbar.h"

namespace basedata {

// One button of a window's hidden toolbar; an empty key is a separator. Buttons without an
// action set get no portal tag.
struct ButtonSpec {
    ButtonSpec() = default;
    ButtonSpec(std::string k, std::string c, std::string set = {}, std::string name = {}, bool shown = true,
               std::string tip = {})
        : key(std::move(k)),
          caption(std::move(c)),
          actionSet(std::move(set)),
          actionName(std::move(name)),
          visible(shown),
          toolTip(std::move(tip)) {}

    std::string key;
    std::string caption;
    std::string actionSet;
    std::string actionName;
    bool visible = true;
    std::string toolTip;
};

void AddButtons(suite::CommandToolbar& toolbar, const std::vector<ButtonSpec>& buttons);
// Tags every button that has an action with what the portal gives for (action, set, "PortalToolbar").
void TagButtons(suite::CommandToolbar& toolbar, suite::Business& business, const std::vector<ButtonSpec>& buttons);

// The control site of the session: where the controls' own dialogs ask and their renderings go.
suite::ControlSite SiteOf(const entry::Session& session);

// Opens a help topic of the module's help file in the installation folder.
void ShowHelp(const entry::Session& session, const void* window, const std::string& topic);

// The column layout of a list key for the logged-in user, after the settings dialog when asked.
std::string GetListColumns(const entry::Session& session, const std::string& key, bool showDialog);

// Rows read on a connection of their own, opened with the login's connection text.
suite::Recordset OpenWithLogin(const entry::Session& session, const std::string& sql, const suite::Params& params = {});

// A box's or a stored setting's whole number, read whole by the one rule for typed numbers: an
// empty text is 0; any other text that is no whole number throws suite::Error, never read as its
// leading digits.
long long WholeNumberOf(const std::string& text);

// Types a text into a box as a person would, each character passing the box's key filter first.
bool TypeInto(suite::TextBox& box, const std::string& text);
// A key filter that lets only the digits and backspace through.
void DigitsOnly(int& keyAscii);

// Shows a loaded window modally; returns once it closed or hid.
void ShowModal(const entry::Session& session, suite::Form& window);

// Shift mask exactly Ctrl.
inline bool CtrlAlone(int shift) { return shift == suite::kCtrlMask; }

enum FunctionKeys { kKeyF3 = 114, kKeyF5 = 116, kKeyF6 = 117, kKeyF7 = 118, kKeyF9 = 120 };

// The hot keys of a base-data list: F1 help, F3 filter, F5 add, F7 edit, Del delete, Ctrl+M
// column, Ctrl+R refresh.
std::vector<entry::HotKey> BaseDataListKeys();

// A box of a card as a person names it: by the column it stores (`key`), by the control's name or
// by the caption drawn beside it; `refusal` says why it cannot be typed into now, `shown` what it
// shows.
struct CardItem {
    std::string key;
    std::string control;
    std::string caption;
    std::string refusal;
    std::string shown;
};

// A base-data window: its toolbar, the actions a console sends and the module's message boxes.
class BaseDataForm : public entry::ModuleForm {
public:
    explicit BaseDataForm(entry::ModuleState& m);

    suite::CommandToolbar Toolbar1;   // hidden: its states are the command states
    suite::PortalToolbar HXToolbar1;  // the visible mirror

    virtual void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId) = 0;
    virtual void Form_KeyDown(int KeyCode, int Shift) = 0;

    // "press KEY", "key NAME", "buttons K1,K2": the toolbar and hot keys; anything else goes to
    // ActOwn. An action the window cannot take throws suite::Error.
    void Act(const suite::FormAction& action) override;
    std::vector<suite::TypeableItem> TypeableItems() const override;

protected:
    virtual bool ActOwn(const suite::FormAction&) { return false; }
    // A card's boxes in the order drawn; a list has none.
    virtual std::vector<CardItem> CardItems() const { return {}; }
    // The control of the box a person names; throws suite::Error with the nearest boxes.
    std::string NamedControl(const std::string& name) const;
    // The boxes as drawn, one a line: "caption：shown", marked when they cannot be typed into.
    std::string DrawCardItems() const;

    void Tell(const std::string& text, suite::MsgIcon icon = suite::MsgIcon::Information,
              const std::string& title = "提示");
    bool AskYesNo(const std::string& text);
    // Binds the mirror to the hidden toolbar with the display style the windows use.
    void BindToolbar();
    // An error that reached a command handler, shown with its description under "系统提示".
    void ShowSystemError(const suite::Error& error);
};

}  // namespace basedata
