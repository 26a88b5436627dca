// What every voucher window of the module does the same way: the voucher control set up with the
// card's display and print templates, printing and the print settings, the one command handler
// with the commands every voucher has, the hot keys both windows know, closing with the question
// about an edit, the rights given back with the window, and the console's drawing and its
// actions on header items, cells, lines and references.
//
// A window derives from it, owns the voucher (and with it the control) and keeps only what is its
// own: its toolbar's states, its own commands and what they do.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/command_right.h"
#include "entry/module_form.h"
#include "entry/voucher_hot_keys.h"
#include "suite/controls/bill_format.h"
#include "suite/controls/command_toolbar.h"
#include "suite/controls/data_source.h"
#include "suite/controls/form_controls.h"
#include "suite/console/interaction.h"
#include "suite/host/portal_toolbar.h"
#include "suite/controls/voucher_control.h"
#include "suite/controls/voucher_template.h"

namespace entry {

// What tells one voucher window from another in the base's work.
struct VoucherWindowTraits {
    std::string card;                     // the card number of the voucher
    std::vector<std::string> editRights;  // held while a voucher is edited; given back with the window
    std::string helpTopic;                // the topic of the module's help file
};

// Where the members are defined, by group (the files beside this header):
//   voucher_window.cpp         — the command handler, hot keys, closing, help, small helpers
//   voucher_window_setup.cpp   — services, cards and templates, printing and its settings
//   voucher_window_edit.cpp    — the steps of an edit both vouchers take alike
//   voucher_window_console.cpp — the console's state text, drawing and actions
class VoucherWindow : public VoucherForm {
public:
    VoucherWindow(ModuleState& m, VoucherWindowTraits traits);

    // Runs a command; one that fails ends with the window's read error, leaving the window usable.
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    // While a voucher is edited asks whether to save it; a save that does not finish, or a
    // cancel, keeps the window (Cancel 3).
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    void Form_KeyDown(int KeyCode, int Shift);
    std::string Draw() const override;
    const suite::VoucherControl* ShownVoucher() const override { return &Ctl(); }
    void Act(const suite::FormAction& action) override;
    // Why a hot key does nothing now: it stands for no command, or its command's button is off.
    std::string HotKeyRefusal(const std::string& name, const std::string& meant) const;

    // ---- controls ----
    suite::CommandToolbar Toolbar1;      // hidden: its states are the command states
    suite::PortalToolbar HXToolbar1;     // the portal's mirror of Toolbar1
    suite::ComboBox cboTemp;             // display templates while adding, print templates otherwise
    suite::ComboBox cboBill;             // cards; its entry gives the card cboTemp lists

    // ---- window variables ----
    std::string m_strLocateWhere;              // condition of the last confirmed locate, led by " and "
    std::vector<std::string> m_aCardNumbers;   // card number of each entry of cboBill
    std::vector<std::string> m_aTemplateIds;   // template id of each entry of cboTemp

protected:
    void Form_Unload() override;
    // The voucher control the base works on, owned by the window's voucher; bound by the window's
    // constructor once its voucher is made.
    void BindControl(suite::VoucherControl& control);
    suite::VoucherControl& Ctl() const { return *control_; }

    // ---- what each window answers ----
    using Command = std::function<void()>;
    // The window's own commands and menu items, matched after the drop-down item.
    virtual void AddOwnCommands(std::map<std::string, Command>& commands) { (void)commands; }
    // A drop-down item; true when the command ends there.
    virtual bool MenuItemCommand(const std::string& cMenuId) = 0;
    virtual void AddVoucher() = 0;
    virtual void SaveVoucher() = 0;
    virtual void DeleteCommand() = 0;
    virtual void EditVoucher() = 0;
    virtual void CheckCommand() = 0;
    virtual void UncheckCommand() = 0;
    virtual void Refresh() = 0;
    virtual void Browse(const std::string& key) = 0;
    virtual void BackVoucher() = 0;
    virtual void LocateVoucher() = 0;
    virtual void ReloadVoucher() = 0;
    virtual void LoadTemplate() = 0;
    // Another template chosen in cboTemp.
    virtual void cboTemp_Click() = 0;
    // The command a key stroke runs, or nullopt (VoucherHotKeyCommand with the window's keys);
    // `meant`, when given, gets the command the key stands for even when it does not run now.
    virtual std::optional<std::string> HotKeyCommandOf(int KeyCode, int Shift, std::string* meant = nullptr) const = 0;
    // What the window lets go when it closes: its documents, its handlers.
    virtual void ForgetVoucher() = 0;
    // The connection text the voucher's loads, the templates and the prints read through.
    virtual std::string LoadConnectionText() const = 0;
    // The state the console shows after the caption.
    virtual std::string StateText() const;
    // A console action only this window takes; false when it knows none.
    virtual bool ActOwn(const suite::FormAction&) { return false; }

    // ---- set-up ----
    // The services of templates and bill formats, and the control prepared on them.
    void PrepareVoucherServices();
    // The cards `sql` lists into cboBill; false after the person was told why it failed.
    bool LoadCardList(const std::string& sql, const suite::Params& params = {});
    // Mode "0" display templates, "1" print templates of the chosen card. With "0" the template
    // chosen last in a window of the module stays chosen; one of another card gives way to the
    // first of this card.
    void LoadTemplateList(const std::string& mode);
    // The chosen template's id: the list's text up to its first blank.
    std::string ChosenTemplateId() const;
    // The layout and the rule colours of a template onto the control, and the bill's formats.
    void ApplyTemplate(const std::string& card, const std::string& templateId);
    // Mode 0 print, 1 preview, 2 export; the control's result, 0 for any other mode.
    int PrintVoucher(int mode);
    void ctlVoucher1_PrintSettingChange(const std::string& settings);
    void Help();
    void Form_Resize() {}  // sizes mean nothing headless

    // ---- the steps of an edit both vouchers take alike (voucher_window_edit.cpp) ----
    // Claims the command's right and keeps it while the voucher is edited; false after a refusal.
    bool ClaimForEdit(CommandRight& right);
    // The card's next code previewed into `code`; the numbering's switches land in the module
    // state. False after the person was told why it failed (`error` keeps the reason).
    bool PreviewCode(const std::string& card, const pugi::xml_document& head, std::string& error, std::string& code);
    // A new voucher's code item: empty and open when codes are typed by hand, otherwise `code`,
    // open only when a code taken meanwhile is taken again.
    void ShowNewCode(const std::string& code);
    // False after telling the person that the code is longer than a code may be.
    bool CodeFits();
    // After a save: nothing while the voucher is still edited (its rights stay); otherwise
    // `rights` go back, the print templates return and the buttons follow the stored voucher.
    void EndSave(std::initializer_list<const char*> rights);

    // The current line's demand date onto every line `takes` accepts, after the person agreed;
    // nothing while browsing. A current line without a date (or lines without the item) is
    // refused with the reason.
    void SetDueDateOfLines(const std::function<bool(int line)>& takes);

    // ---- small helpers ----
    std::string Head(const std::string& key) const { return Ctl().headerText(key); }
    // The header item's text; empty while the control knows no items.
    std::string HeadOrEmpty(const std::string& key) const;
    void Tell(const std::string& text, suite::MsgIcon icon = suite::MsgIcon::Information);
    suite::CallLog& Log() const;

    const VoucherWindowTraits traits_;
    std::unique_ptr<suite::VoucherTemplate> m_oVoucherTemplate;
    std::unique_ptr<suite::BillComponent> m_oBillComponent;
    suite::DefaultDataSource m_oDataSource;

private:
    suite::VoucherControl* control_ = nullptr;
    void Dispatch(const std::string& cButtonId, const std::string& cMenuId);
};

}  // namespace entry
