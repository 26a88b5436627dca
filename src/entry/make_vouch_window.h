// The base of the module's make-by-reference windows (the work-plan reference and the reference
// for issuing): a head list above a line list, both toolbars routed to one command handler, the
// checks that rows are marked, the hand-over of the marked rows and the template (the module
// state's madeByReference) that only the make command leaves behind, and the console's press and
// mark.
#pragma once

#include <cstdint>
#include <string>

#include "entry/module_form.h"
#include "suite/controls/refer_make_vouch.h"

namespace entry {

class MakeVouchWindow : public ModuleForm {
public:
    explicit MakeVouchWindow(ModuleState& m);

    suite::ReferMakeVouch ctlRefVouch;

    virtual void RefVouchHeadCheck(int16_t state) = 0;
    // The record buttons of the head bar do nothing; every other button of either bar is a
    // command, the line bar's with bodyTarget_ set. Make, column layout, filter setup, help and
    // exit are answered alike here; the others reach RefToolbarCommand.
    void RefVouchToolbarClick(int32_t bar, const std::string& key, const std::string& subKey);
    virtual void RefToolbarCommand(const std::string& key) = 0;

    // "press KEY [head|body]", "mark N[,N…]", "unmark N[,N…]", "mark line N[,N…]",
    // "unmark line N[,N…]".
    void Act(const suite::FormAction& action) override;

protected:
    // What tells the reference windows apart in the commands they answer alike.
    struct ReferenceNames {
        const char* filter;  // the general filter's name, under subSystem
        const char* subSystem;
        const char* headLayout;  // the column-layout keys of the two lists
        const char* bodyLayout;
    };
    virtual ReferenceNames Names() const = 0;
    virtual std::string ChosenTemplate() const = 0;
    virtual void LoadHeads() = 0;
    virtual void ResetBodyList() = 0;

    void Form_Unload() override;

    // The heads listed, no lines yet, and the toolbar the reference offers.
    void ShowHeadsWithoutLines();

    // Both checks run, so both notices may come in turn; with heads and lines marked the marked
    // rows and the template are handed over and the window closes.
    void MakeVouch(const std::string& templateName);
    // Closes the window with nothing handed over.
    void ExitWithoutChoice();
    void ShowHelp();
    // The layout XML of a list key, after the settings dialog when asked; empty when anything fails.
    std::string ColumnLayout(const std::string& listKey, bool showDialog);
    // A number format with `places` decimals, 0 to 6: "0.00".
    static std::string DecimalsFormat(int places);

    bool bodyTarget_ = false;  // the command came from the line list's bar
    bool making_ = false;      // the make command is closing the window
    std::string filterText_;   // the values last confirmed in the window's filter, in words

private:
    void Command(const std::string& key);
    // True when rows of the line list (`lines`) or of the head list are marked; else the person is told.
    bool CheckSelected(bool lines);
};

}  // namespace entry
