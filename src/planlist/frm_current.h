// The occupied on-hand quantity card "维护占用现存量": how much of the on-hand stock one plan line
// occupies (iusecurrent), written under the line's row version, with steps through the lines of
// the plan list's condition. A modal card over the plan list, which rebuilds its rows whenever
// the card closes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "entry/module_state.h"
#include "suite/controls/command_toolbar.h"
#include "suite/controls/form_controls.h"
#include "suite/controls/forms.h"
#include "suite/host/portal_toolbar.h"
#include "suite/controls/ref_edit.h"

namespace planlist {

class FrmVouchList;

class FrmCurrent : public suite::Form {
public:
    FrmCurrent(entry::ModuleState& m, FrmVouchList& list);
    std::string Caption() const override { return "维护占用现存量"; }

    static constexpr int16_t kIdle = 0;
    static constexpr int16_t kEditing = 1;  // the card edits a line
    int16_t billstate = kIdle;
    long long billid = 0;   // autoid of the line shown

    // Takes the first row of a list row document; a document without rows changes nothing.
    void LoadData(const pugi::xml_document& rstxml);
    // -1 when the command may go on (written, or nothing to write), 0 on a database error.
    int SaveUseCurrent();
    bool Modified() const { return modified_; }

    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void Form_KeyDown(int KeyCode, int Shift);
    // Every way of closing: asks about an unsaved quantity; false when the closing is cancelled.
    bool Form_QueryUnload();
    void ExitForm(int16_t& Cancel, int16_t& UnloadMode) override;

    std::string Draw() const override;
    // press KEY, key NAME, box N VALUE (the person types into box N and leaves it), close
    void Act(const suite::FormAction& action) override;

    // 0 单据编号, 1 存货编码, 2 占用现存量, 3 存货名称, 4 批复数量, 5 出库数量
    std::array<suite::RefEdit, 6> Refedit;
    suite::CommandToolbar Toolbar1;
    suite::PortalToolbar HXToolbar1;
    suite::FocusOrder Focus;

protected:
    void Form_Load() override;

private:
    void Dispatch(const std::string& key);
    void SaveCommand();
    void Browse(int direction);
    void Close();
    void Refedit_RefKeyDown(int index, int keyCode);
    void Refedit_RefValidate(int index);
    suite::Decimal Number(int index) const;

    entry::ModuleState& m_;
    FrmVouchList& list_;
    std::string timestamp_;
    bool modified_ = false;
    long long changedRows_ = 0;
};

}  // namespace planlist
