// Window basics: a window is a headless model that loads once it is shown, unloads when it is
// closed, draws itself as text and takes a person's actions in the console's words.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/console/interaction.h"
#include "suite/controls/item_names.h"

namespace suite {

class ListControl;
class VoucherControl;

// A person's action on a window: a verb and its arguments ("press save", "head ccode P01").
struct FormAction {
    std::string verb;
    std::vector<std::string> args;
    static FormAction Parse(const std::string& line);
    std::string Arg(size_t i) const { return i < args.size() ? args[i] : std::string(); }
    // The arguments from position i on, joined by blanks (values that contain blanks).
    std::string Rest(size_t i) const;
};

// A key stroke as a window sees it first: key code and shift mask (1 Shift, 2 Ctrl, 4 Alt).
struct KeyStroke {
    int KeyCode = 0;
    int Shift = 0;
};
enum KeyCodes { kKeyReturn = 13, kKeyEscape = 27, kKeyPageUp = 33, kKeyPageDown = 34, kKeyDelete = 46, kKeyF1 = 112 };
enum ShiftMasks { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// A key as a person names it: "F5", "Ctrl+P", "Shift+PgUp", "Ctrl+Alt+U", "Del", "Esc", "Enter"
// (letter case of the words does not count); nullopt for a name it does not know.
std::optional<KeyStroke> ParseKeyName(const std::string& name);

// Windows are created with std::make_shared: the portal keeps a tab's window alive.
class Form : public ModalWindow, public std::enable_shared_from_this<Form> {
public:
    virtual std::string Caption() const = 0;

    bool Loaded() const { return loaded_; }
    // Loads the window unless it is loaded already; the portal calls it when it takes the window.
    void EnsureLoaded();
    // Unloads the window: its unload releases what it holds.
    void Unload();

    // The portal closes the tab. Cancel 0: the window unloaded itself and the tab goes; any other
    // value keeps the tab. The default unloads and answers 0 in both.
    virtual void ExitForm(int16_t& Cancel, int16_t& UnloadMode);

    // Draws the window as plain text.
    virtual std::string Draw() const;
    // One action of the person; throws suite::Error for an action the window does not take.
    virtual void Act(const FormAction& action);
    // The voucher or the list whose items and cells the person reads in the window; nullptr for
    // none. The console's checks of what a window shows read them.
    virtual const VoucherControl* ShownVoucher() const { return nullptr; }
    virtual const ListControl* ShownList() const { return nullptr; }
    // The items a window without a voucher takes by name (a card's boxes), in the order drawn;
    // none for a window that takes no items.
    virtual std::vector<TypeableItem> TypeableItems() const { return {}; }

    // A modal window hides to end its modal show and keeps its state.
    void Hide() { hidden_ = true; }
    void Show() { hidden_ = false; }

    // ModalWindow
    std::string ModalCaption() const override { return Caption(); }
    bool ModalVisible() const override { return loaded_ && !hidden_; }
    bool ModalAction(const std::string& action) override;
    std::string ModalScreen() const override { return Draw(); }
    std::string ModalRefusal() const override { return refusal_; }
    std::string ModalItems() const override;

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // Runs after Form_Unload, for what every window of a family gives back.
    virtual void AfterUnload() {}

private:
    bool loaded_ = false;
    bool hidden_ = false;
    std::string refusal_;  // why the last modal action was refused
};

}  // namespace suite
