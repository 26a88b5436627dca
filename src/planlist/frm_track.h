// Plan tracking "计划跟踪": the plan lines of a tracking condition with the quantities the
// documents made from them have reached, paged from a work table of the user's own that every
// build fills anew, and the drill-down pane of the line tracked last. One window per component.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entry/cls_page.h"
#include "entry/module_form.h"
#include "planlist/drill_down.h"
#include "suite/command_toolbar.h"
#include "suite/data_rights.h"
#include "suite/list_control.h"
#include "suite/list_pager.h"
#include "suite/portal_toolbar.h"

namespace planlist {

inline constexpr const char* kTrackKey = "FrmTrack_key";

class FrmTrack : public entry::ModuleForm {
public:
    explicit FrmTrack(entry::ModuleState& m);
    ~FrmTrack() override;

    std::string Key() const override { return kTrackKey; }
    std::string Caption() const override { return "计划跟踪"; }
    // A menu call on the loaded window builds the lines of its new condition at once.
    void SetFilterWhere(const std::string& where) override;

    // The tracking condition over the columns of qv_track; empty tracks every line.
    std::string stWhere;

    void initHXToolbar();
    void pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt);
    // Copies the lines of the condition into a new work table and shows its first page.
    void BuildTrackTable();
    void FormatTrackList();
    void HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string& cMenuId);
    void Form_KeyDown(int KeyCode, int Shift);

    // The work table of the last build ("QV_Temp" + user + GUID); empty before the first.
    const std::string& WorkTable() const { return workTable_; }

    std::string Draw() const override;
    const suite::ListControl* ShownList() const override { return &VL1; }
    // press, key, line/mark/unmark/open N (the list), click page ..., click kind N (1 to 8),
    // line doc N and open doc N (the pane's grid), buttons
    void Act(const suite::FormAction& action) override;

    suite::ListControl VL1;
    suite::PagedivCtl PagedivCtl1;
    DrillDown PT2;  // the drill-down pane: List1 and VL3
    suite::CommandToolbar Toolbar1;
    suite::PortalToolbar HXToolbar1;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void Dispatch(const std::string& key);
    std::string GetColumnFormat(const std::string& key, bool dialog);
    void ApplyLayout(const std::string& layout);
    void FilterCommand();
    void ChooseTrackedLine();
    void DropWorkTable();

    std::string workTable_;
    std::string filterText_;
    bool laidOut_ = false;  // the list key has a stored layout
    std::unique_ptr<suite::DataRights> rights_;
    std::string m_DepRights;
    std::shared_ptr<entry::ClsPage> page_;
    std::shared_ptr<suite::ListPager> pdiv;
};

// The work table's name for a user and a GUID text: characters of the user id that cannot stand
// in a table name become "_".
std::string TrackTableName(const std::string& userId, const std::string& guidText);

}  // namespace planlist
