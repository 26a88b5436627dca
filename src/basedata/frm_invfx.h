// The material sub-item indicator card "材料分项指标": adds an indicator or edits the one shown
// (its code fixed), browses the indicators in code order, and reloads the indicator list when
// it closes. Its mode is the module-wide baseDataCards.indicatorEditing (false add, true edit), set by the
// opener and by every browse command. An edited indicator is replaced, delete and insert in one
// transaction.
#pragma once

#include <string>

#include "basedata/window_support.h"
#include "suite/controls/list_control.h"
#include "suite/controls/ref_edit.h"

namespace basedata {

class FrmInvFx : public BaseDataForm {
public:
    explicit FrmInvFx(entry::ModuleState& m);

    std::string Key() const override { return "FrmInvFx_key"; }
    std::string Caption() const override { return "材料分项指标"; }
    // The card has the list's caption and a help of its own.
    std::string HelpKind() const override { return "材料分项指标卡片"; }

    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId) override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void SaveIndicator();
    // Shows the indicator of a list row for editing, modally, its code fixed.
    void EditRow(const suite::ListControl& list, int row);
    void RefreshListAndClose() { Unload(); }

    // The indicator list reloaded when the card closes; none: nothing is reloaded.
    suite::ListControl* OwnerList = nullptr;

    suite::TextBox TxtCode;  // at most 10 characters; disabled while editing
    suite::TextBox TxtName;  // at most 50 characters
    suite::RefEdit RefMemo;  // plain text, at most 100 characters, refuses < > ' " | & ,
    suite::FocusOrder Focus;

    std::string Draw() const override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool ActOwn(const suite::FormAction& action) override;
    std::vector<CardItem> CardItems() const override;

private:
    void Browse(const std::string& key);
    bool Refused(const std::string& code, const std::string& name);
};

// The indicator list's rows: selcol, then every column of qv_invfx, in code order; a condition
// narrows them. `conn` nullptr: a connection of their own, opened with the login's text.
suite::Recordset IndicatorRows(const entry::Session& session, suite::Connection* conn, const std::string& condition = {});

// Puts the rows into an indicator list as its load does.
void ShowIndicatorRows(const entry::Session& session, suite::ListControl& list, suite::Recordset& rows);

}  // namespace basedata
