// The reference window for issuing: the verified, open plans that still have lines to issue (head
// list) and the eligible lines of the plans marked there (line list). The person marks plans of
// one department, keeps or unmarks their lines, picks the host template and gives the make
// command; the marked rows and the template name are then handed over (the module state's
// madeByReference) and the window closes. Leaving it any other way leaves the hand-over empty.
//
// The window exists once and is reused; every showing loads it afresh. It claims no right.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entry/make_vouch_window.h"
#include "entry/option_snapshot.h"

namespace issue {

// A drop-down list of the window: choosing an entry (or setting ListIndex) raises Click.
struct ComboBox {
    std::vector<std::string> Items;
    int ListIndex = -1;
    std::string Text() const { return ListIndex >= 0 ? Items[static_cast<size_t>(ListIndex)] : std::string(); }
};

class FrmMakeVouch : public entry::MakeVouchWindow {
public:
    explicit FrmMakeVouch(entry::ModuleState& m);

    std::string Key() const override { return "frmmakevouch_key"; }
    std::string Caption() const override { return caption_; }
    // The condition of the filter shown before the window, over the plans' heads.
    void SetFilterWhere(const std::string& where) override { filterWhere_ = where; }

    ComboBox ComModel;

    // ---- events ----
    void ComModel_Click();
    void SelectTemplate(int index);
    void RefVouchHeadCheck(int16_t state) override;
    void RefToolbarCommand(const std::string& key) override;

    void ShowPlanLines(suite::Recordset& lines);

    // The ids of the marked plans, each after a comma; the department they share.
    const std::string& ChosenIds() const { return chosenIds_; }
    const std::string& ChosenDepartment() const { return chosenDep_; }

    std::string Draw() const override;
    // What the base takes, and "template NAME".
    void Act(const suite::FormAction& action) override;

protected:
    void Form_Load() override;

private:
    ReferenceNames Names() const override;
    std::string ChosenTemplate() const override;
    void ApplyDepartmentRights();
    std::string LineCondition() const;
    void LoadHeads() override;
    void ResetBodyList() override;
    suite::Recordset QueryLines();
    void RefreshLines();
    void UnmarkedHead(long long id);
    void SelectAllHeads();

    std::string caption_;
    std::string chosenIds_, chosenDep_;
    std::string filterWhere_;  // the last filter's condition, with the department rights
    entry::OptionSnapshot options_;  // as the last load read them
};

}  // namespace issue
