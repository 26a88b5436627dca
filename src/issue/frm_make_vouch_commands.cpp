// The toolbar commands of the reference window for issuing, and the person's actions on it.
#include <filesystem>
#include <sstream>

#include "entry/console_actions.h"
#include "entry/cls_filter_back.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "issue/frm_make_vouch.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

const char* const kFilterName = "Tavrel单表头列表";

}  // namespace

void FrmMakeVouch::RefVouchToolbarClick(int32_t bar, const std::string& key, const std::string& subKey) {
    const std::string k = entry::Lower(key);
    if (bar == 0) {
        if (k == "tlbfirst" || k == "tlbprevious" || k == "tlbnext" || k == "tlblast") return;
        bodyTarget_ = false;
        RefToolbarCommand(key);
    } else if (bar == 1) {
        bodyTarget_ = entry::Lower(subKey) == "tlbbody";
        RefToolbarCommand(key);
    }
}

int16_t FrmMakeVouch::CheckHeadSelected() {
    pugi::xml_document marked;
    ctlRefVouch.GetHeadSelected(true, marked);
    if (suite::RowCount(marked) > 0) return -1;
    entry::Notify(m_, "Tavrel单没有记录被选中,请重新选择!");
    return 0;
}

int16_t FrmMakeVouch::CheckLineSelected() {
    pugi::xml_document marked;
    ctlRefVouch.GetBodySelected(true, marked);
    if (suite::RowCount(marked) > 0) return -1;
    entry::Notify(m_, "表体没有记录被选中,请重新选择!");
    return 0;
}

void FrmMakeVouch::RefToolbarCommand(const std::string& key) {
    const std::string k = entry::Lower(key);
    suite::ReferList& target = bodyTarget_ ? ctlRefVouch.BodyList : ctlRefVouch.HeadList;
    if (k == "tlbmakevouch") {
        // Both checks run, so both notices may come in turn.
        int16_t heads = CheckHeadSelected();
        int16_t lines = CheckLineSelected();
        if (heads == -1 && lines == -1) {
            m_.gMakeTemplateName = ComModel.Text();
            HandOverSelection();
        }
    } else if (k == "tlbfilter") {
        auto filter = m_.gSuite->NewGeneralFilter();
        filter->SetFilterCallback(std::make_shared<entry::ClsFilterBack>(m_));
        int16_t flag = 0;
        m_.gFilterOk = filter->ShowFilter(*m_.gLogin, "", kFilterName, "ST", m_.gFilterText, flag);
        m_.gFilterWhere = filter->GetFilterWhere();
        ApplyDepartmentRights();
        // The plans chosen before stay chosen for the next line query.
        LoadHeads();
        ResetBodyList();
    } else if (k == "tlblm") {
        const char* listKey = bodyTarget_ ? "7221" : "7211";
        std::string& layout = bodyTarget_ ? ctlRefVouch.BodyLayout : ctlRefVouch.HeadLayout;
        layout = GetColumnSetting(m_, listKey, true);
        target.InitHead(layout);
    } else if (k == "tlbfiltersetup") {
        auto filter = m_.gSuite->NewGeneralFilter();
        std::string subSystem = "ST";
        m_.gFilterOk = filter->ShowFilterSetup(*m_.gLogin, "", kFilterName, subSystem, m_.gFilterText);
    } else if (k == "tlbrefresh") {
        ctlRefVouch.HeadList.MarkAll(false);
        chosenIds_.clear();
        UnmarkedHead(0);
        RefreshLines();
        ctlRefVouch.HeadLayout = GetColumnSetting(m_, "7211", false);
        ctlRefVouch.HeadList.InitHead(ctlRefVouch.HeadLayout);
        ctlRefVouch.HeadList.Title = "拷贝Tavrel单表头";
        ResetBodyList();
    } else if (k == "tlbsel") {
        chosenDep_.clear();
        if (bodyTarget_) {
            ctlRefVouch.SelectAllBody();
        } else {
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
    } else if (k == "tlbhelp") {
        std::filesystem::path file = std::filesystem::path(m_.gLogin->GetIstallPath()) / "help" / "XJ.HELP.CHM";
        m_.gSuite->Help().ShowTopic(this, file.string(), 0, "Tavrel单.htm");
    } else if (k == "tlbexit") {
        m_.gPlanHeadDom.reset();
        m_.gPlanBodyDom.reset();
        Unload();
    }
}

std::string FrmMakeVouch::Draw() const {
    return "[" + caption_ + "] " + ComModel.Text() + "\n" + ctlRefVouch.Draw();
}

void FrmMakeVouch::Act(const suite::FormAction& action) {
    const std::string& verb = action.verb;
    if (verb == "press") {
        std::string where = entry::Lower(action.Arg(1));
        if (where.empty()) ctlRefVouch.UserPress(0, action.Arg(0));
        else ctlRefVouch.UserPress(1, action.Arg(0), where == "body" || where == "line" ? "tlbbody" : "tlbhead");
    } else if (verb == "mark" || verb == "unmark") {
        bool marked = verb == "mark";
        bool lines = action.Arg(0) == "line" || action.Arg(0) == "body";
        bool heads = action.Arg(0) == "head";
        for (int row : entry::ActionNumbers(action.Arg(lines || heads ? 1 : 0), "行号")) {
            bool done = lines ? ctlRefVouch.UserMarkBody(row, marked) : ctlRefVouch.UserMarkHead(row, marked);
            if (!done) throw suite::Error(381, "无效的行索引: " + std::to_string(row));
        }
    } else if (verb == "template") {
        const std::string name = action.Rest(0);
        for (size_t i = 0; i < ComModel.Items.size(); ++i)
            if (ComModel.Items[i] == name) return SelectTemplate(static_cast<int>(i));
        throw suite::Error(380, "无效属性值: " + name);
    } else {
        ModuleForm::Act(action);
    }
}

}  // namespace issue
