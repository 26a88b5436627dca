// The toolbar commands of the reference window for issuing, and the person's actions on it.
#include <sstream>

#include "entry/cls_filter_back.h"
#include "entry/filter_result.h"
#include "entry/text.h"
#include "issue/frm_make_vouch.h"
#include "suite/services/services.h"

namespace issue {
namespace {

const char* const kFilterName = "Tavrel单表头列表";

}  // namespace

entry::MakeVouchWindow::ReferenceNames FrmMakeVouch::Names() const { return {kFilterName, "ST", "7211", "7221"}; }

std::string FrmMakeVouch::ChosenTemplate() const { return ComModel.Text(); }

void FrmMakeVouch::RefToolbarCommand(const std::string& key) {
    // Commands are compared in lower case, and a key matching none of the branches does nothing.
    const std::string k = entry::Lower(key);
    if (k == "tlbfilter") {
        auto filter = m_.session.services->NewGeneralFilter();
        filter->SetFilterCallback(std::make_shared<entry::ClsFilterBack>(m_));
        // A cancelled filter lists the plans again under the values it remembers.
        entry::SetFilterDepartmentRights(m_.session, *m_.session.login);
        const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, kFilterName);
        // Replaced on a cancelled filter too, which discards the department rights added earlier;
        // ApplyDepartmentRights must therefore follow before the heads are loaded.
        filterWhere_ = chosen.where;
        if (chosen.confirmed) filterText_ = chosen.text;
        ApplyDepartmentRights();
        // The plans chosen before stay chosen for the next line query.
        LoadHeads();
        ResetBodyList();
    } else if (k == "tlbrefresh") {
        ctlRefVouch.HeadList.MarkAll(false);
        chosenIds_.clear();
        // With the ids just cleared, this call sets the "00" placeholder and, no head being marked
        // any more, releases the department. RefreshLines then asks for plan 0 and gets an empty
        // line list.
        UnmarkedHead(0);
        RefreshLines();
        ctlRefVouch.HeadLayout = ColumnLayout(Names().headLayout, false);
        ctlRefVouch.HeadList.InitHead(ctlRefVouch.HeadLayout);
        ctlRefVouch.HeadList.Title = "拷贝Tavrel单表头";
        ResetBodyList();
    } else if (k == "tlbsel") {
        chosenDep_.clear();
        if (bodyTarget_) {
            ctlRefVouch.SelectAllBody();
        } else {
            // SelectAllHeads appends, so without this the plans marked before would be listed
            // twice.
            chosenIds_.clear();
            SelectAllHeads();
        }
    } else if (k == "tlbunsel") {
        chosenDep_.clear();
        if (bodyTarget_) {
            ctlRefVouch.BodyList.MarkAll(false);
        } else {
            ctlRefVouch.HeadList.MarkAll(false);
            chosenIds_.clear();
        }
    }
}

std::string FrmMakeVouch::Draw() const {
    return "[" + caption_ + "] " + ComModel.Text() + "\n" + ctlRefVouch.Draw();
}

void FrmMakeVouch::Act(const suite::FormAction& action) {
    if (action.verb == "template") {
        const std::string name = action.Rest(0);
        // The first entry with exactly this name is chosen, through the same path as a click. An
        // unknown name raises the error and leaves the current template selected.
        for (size_t i = 0; i < ComModel.Items.size(); ++i)
            if (ComModel.Items[i] == name) return SelectTemplate(static_cast<int>(i));
        throw suite::Error(380, "无效属性值: " + name);
    } else {
        // Every other verb is left to the base window.
        MakeVouchWindow::Act(action);
    }
}

}  // namespace issue
