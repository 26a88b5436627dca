// The two mapping cards, small modal windows over their mapping lists that add or edit one row:
// Frminventory maps a material sub-item indicator to an inventory class (qv_invdz), FrmWhDep a
// warehouse to a department (qv_whdep). Each exists once and is reused; the list sets the mode
// (billstate kAdding or kEditing), hands over its current row through LoadData, and the card reloads
// the list when it closes.
//
// Frminventory keeps at most one mapping on any branch of the class tree: adding refuses a class
// whose branch is mapped; editing replaces the edited row and every mapping on the new class's
// branch with the new pair, in one transaction. FrmWhDep keeps each pair once; its edit changes
// the row only while it carries the version read with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <pugixml.hpp>
#include <string>

#include "basedata/window_support.h"
#include "suite/controls/ref_edit.h"

namespace basedata {

// What differs between the two cards.
struct MappingCardSpec {
    std::string table, view;
    std::string editCaption, addCaption;
    std::array<std::string, 2> fields;  // the row's columns the boxes show
    std::array<std::string, 2> labels;
    std::array<std::string, 2> references;  // reference ids of the boxes
    std::array<std::string, 2> emptyTexts;  // refusals of an empty box
    std::array<int, 2> maxLengths;
    std::string secondSettings;  // settings text of the second box
    std::string extraWhere;      // extra condition of the first box's reference
};

class MappingCard : public BaseDataForm {
public:
    MappingCard(entry::ModuleState& m, MappingCardSpec shape);

    std::string Key() const override { return shape_.table + "_card"; }
    std::string Caption() const override { return billstate == kEditing ? shape_.editCaption : shape_.addCaption; }

    static constexpr int16_t kAdding = 0;
    static constexpr int16_t kEditing = 1;
    int16_t billstate = kAdding;
    int32_t billid = 0;     // id of the row shown
    std::string m_strHxts;  // its version as read
    int16_t m_iChanged = 0;
    int32_t m_lngAffected = 0;
    std::array<suite::RefEdit, 2> Refedit;
    suite::FocusOrder Focus;

    // The list window's reload, run when the card closes.
    std::function<void()> OwnerRefresh;

    // Shows the first row of a persisted-recordset document; a document without rows changes
    // nothing.
    void LoadData(const pugi::xml_document& rstxml);

    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId) override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    // Closing asks whether to save a change; a refused or failed save keeps the card open.
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    std::string Draw() const override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool ActOwn(const suite::FormAction& action) override;
    std::vector<CardItem> CardItems() const override;

    // Writes the shown pair in the card's mode; false keeps the card open.
    virtual bool SaveMapping() = 0;
    // The refusal of an empty box, or empty text when both are filled.
    std::string EmptyRefusal() const;
    std::string Value(int box) const;
    void RollBack(suite::Connection& conn);

    MappingCardSpec shape_;

private:
    void Save();
    void Browse(int direction);
    bool QueryUnload();
};

class Frminventory : public MappingCard {
public:
    explicit Frminventory(entry::ModuleState& m);
    bool SaveInvMap();

protected:
    bool SaveMapping() override { return SaveInvMap(); }
};

class FrmWhDep : public MappingCard {
public:
    explicit FrmWhDep(entry::ModuleState& m);
    bool SaveWhDep();

protected:
    bool SaveMapping() override { return SaveWhDep(); }
};

}  // namespace basedata
