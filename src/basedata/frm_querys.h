// The requirement type card "需求类型": adds a type or edits the one shown, browses the types in
// code order, and reloads the list window's list whenever it closes. Its mode is the module-wide
// baseDataCards.typeEditing (false add, true edit), set by the opener and by every browse command. An edited
// type is replaced, delete and insert in one transaction, so its id changes at every save.
#pragma once

#include <string>

#include "basedata/window_support.h"
#include "suite/controls/list_control.h"

namespace basedata {

class FrmQuerys : public BaseDataForm {
public:
    explicit FrmQuerys(entry::ModuleState& m);

    std::string Key() const override { return "FrmQuerys_key"; }
    std::string Caption() const override { return "需求类型"; }
    // The card has the list's caption and a help of its own.
    std::string HelpKind() const override { return "需求类型卡片"; }

    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId) override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void SaveRequirementType();
    // Reloads the list window's list with every type and unloads the card.
    void RefreshListAndClose() { Unload(); }

    // The list this card reloads when it closes; none: nothing is reloaded.
    suite::ListControl* OwnerList = nullptr;

    suite::TextBox Text1;    // code, at most 3 characters; disabled while editing
    suite::TextBox Text2;    // name
    suite::TextBox Text3;    // memo
    suite::TextBox Text4;    // days until overdue, digits only
    suite::ComboBox Combo1;  // balanced against stock: "是" / "否"
    suite::ComboBox Combo2;  // stopped: "是" / "否"
    suite::FocusOrder Focus;

    std::string Draw() const override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool ActOwn(const suite::FormAction& action) override;
    std::vector<CardItem> CardItems() const override;

private:
    void Browse(const std::string& key);
    void ShowRow(const suite::Recordset& rows);
    bool Refused(const std::string& code, const std::string& name);
    void ReloadOwnerList();
};

// The list rows of the requirement types (selcol first, flags as "否"/"是"), every type or
// those meeting a filter condition, in code order.
suite::Recordset RequirementTypeRows(const entry::Session& session, const std::string& condition = {});

}  // namespace basedata
