// Plan tracking "计划跟踪": the plan lines of a tracking condition with the quantities the
// documents made from them have reached, paged from a work table of the user's own that every
// build fills anew, and the drill-down pane of the line tracked last. One window per component.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entry/list_window.h"
#include "planlist/drill_down.h"
#include "suite/services/data_rights.h"

namespace planlist {

inline constexpr const char* kTrackKey = "FrmTrack_key";

class FrmTrack : public entry::ListWindow {
public:
    explicit FrmTrack(entry::ModuleState& m);
    ~FrmTrack() override;

    // A menu call on the loaded window builds the lines of its new condition at once.
    void SetFilterWhere(const std::string& where) override;
    void SetFilterSummary(const std::string& text) override { filterText_ = text; }

    // The tracking condition over the columns of qv_track; empty tracks every line.
    std::string stWhere;

    // Copies the lines of the condition into a new work table and shows its first page.
    void BuildTrackTable();
    void FormatTrackList();

    // The work table of the last build ("QV_Temp" + user + GUID); empty before the first.
    const std::string& WorkTable() const { return workTable_; }

    DrillDown PT2;  // the drill-down pane: List1 and VL3

protected:
    std::string FilterSummary() const override { return filterText_; }
    void Form_Load() override;
    void Form_Unload() override;
    bool RunOwnCommand(const std::string& key) override;
    std::string DrawBody() const override;
    // click page ..., click kind KIND (1 to 8, 02, 请购单 or 02-请购单), line doc N and open doc N
    // (the pane's grid); line N and open N track that row in the pane
    bool ActOwn(const suite::FormAction& action) override;

private:
    void FilterCommand();
    // The current row becomes the tracked line: the pane shows the plan line, or, when the row
    // only moved (`line N`, locate), the kind chosen before.
    void ChooseTrackedLine(bool keepKind = false);
    // Rows arrived (a build, another page): the pane follows the current row from the start. The
    // row of the line tracked before becomes current where the page shows it, else the first row
    // is tracked.
    void FollowCurrentRow();
    void DropWorkTable();

    std::string workTable_;
    std::string filterText_;
    std::unique_ptr<suite::DataRights> rights_;
    std::string m_DepRights;
};

// The work table's name for a user and a GUID text: characters of the user id that cannot stand
// in a table name become "_".
std::string TrackTableName(const std::string& userId, const std::string& guidText);

}  // namespace planlist
