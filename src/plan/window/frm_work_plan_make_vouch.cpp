// Loading the work-plan reference window, its queries, the marking of work plans and its toolbar.
#include "plan/window/frm_work_plan_make_vouch.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "entry/cls_filter_back.h"
#include "entry/filter_result.h"
#include "entry/console_actions.h"
#include "entry/notify.h"
#include "entry/options.h"
#include "entry/text.h"
#include "entry/writable_departments.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

const char* const kHeadTitle = "作业计划";
const char* const kBodyTitle = "作业计划备件";
const char* const kHeadKey = "EQ_QWorkPlanItems";
const char* const kBodyKey = "EQ10";
// The plan window's cworkplan command opens the filter of this same name, so a condition chosen
// there fits LoadHeads just as one chosen in this window does.
const char* const kFilterName = "作业计划明细表";

}  // namespace

FrmWorkPlanMakeVouch::FrmWorkPlanMakeVouch(entry::ModuleState& m) : MakeVouchWindow(m) {}

// The department rights go into strWhere before the heads are shown, because LoadHeads copies
// strWhere into its query. A failure is told and ends the loading; whatever was set before it
// stays.
void FrmWorkPlanMakeVouch::Form_Load() {
    codes_.clear();
    making_ = false;
    bodyTarget_ = false;
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        suite::Recordset templates = conn.Query(
            "select VT_ID, VT_Name, VT_CardNumber from VoucherTemplates where VT_CardNumber='EQ08' and"
            " vt_templatemode=0 order by VT_ID");
        ComModel.clear();
        for (const auto& row : templates.Rows()) ComModel.push_back(row[1].Text());
        // The template with the lowest VT_ID is the starting choice; with no template the text
        // stays empty.
        ComModelText = ComModel.empty() ? std::string() : ComModel.front();
        ApplyDepartmentRights();
        ShowHeadsWithoutLines();
    } catch (const suite::UnexpectedPrompt&) {
        // Has to reach the caller, so it is caught ahead of the general handler, which only
        // reports and lets loading end normally.
        throw;
    } catch (const std::exception& e) {
        entry::Notify(m_.session, std::string("读取作业计划错误!") + e.what());
    }
}

entry::MakeVouchWindow::ReferenceNames FrmWorkPlanMakeVouch::Names() const {
    return {kFilterName, "EQ", kHeadKey, kBodyKey};
}

void FrmWorkPlanMakeVouch::ApplyDepartmentRights() { entry::AddWritableDepartments(m_.session, "cworkdep", strWhere); }

// Verified work plans with at least one spare-part line that no plan line carries.
void FrmWorkPlanMakeVouch::LoadHeads() {
    std::string sql =
        "select distinct '' as selcol, EQ_QWorkPlan.* from EQ_QWorkPlan inner join EQ_QPlanInventory"
        " on EQ_QWorkPlan.cplancode=EQ_QPlanInventory.cbillcode where EQ_QPlanInventory.AutoID not in"
        " (select coalesce(cplanautoid,0) from qv_MaterialAppVouchs) and length(coalesce(cChecker,''))>0";
    // Appended behind "and", so strWhere must be a bare condition on columns of the two joined
    // views.
    if (!strWhere.empty()) sql += " and " + strWhere;
    sql += " order by EQ_QWorkPlan.cplancode";
    suite::Recordset heads = entry::OpenSharedConnection(m_.session).Query(sql);
    ctlRefVouch.HeadList.SetVchLstRst(heads);
    ctlRefVouch.HeadLayout = ColumnLayout(kHeadKey, false);
    ctlRefVouch.HeadList.InitHead(ctlRefVouch.HeadLayout);
    ctlRefVouch.HeadList.Title = kHeadTitle;
}

// Leaves codes_ alone; a caller that drops the head marks has to clear it as well, as tlbrefresh
// does.
void FrmWorkPlanMakeVouch::ResetBodyList() {
    ctlRefVouch.BodyLayout = ColumnLayout(kBodyKey, false);
    ctlRefVouch.BodyList.InitHead(ctlRefVouch.BodyLayout);
    ctlRefVouch.BodyPaneEnabled = false;
    ctlRefVouch.BodyList.Title = kBodyTitle;
}

// Every line of the listed work plans; the lines not yet taken into a plan come marked.
void FrmWorkPlanMakeVouch::ShowWorkPlanLines() {
    // Two codes give "in (?,?)", each bound in the order of codes_. With no codes the text becomes
    // "in (NULL)", which matches no row and so empties the list while the statement stays valid.
    std::string sql = "select '' as selcol, * from EQ_QPlanInventory where cBillCode in (";
    suite::Params params;
    for (const std::string& code : codes_) {
        sql += params.empty() ? "?" : ",?";
        params.emplace_back(code);
    }
    if (params.empty()) sql += "NULL";
    sql += ") order by AutoID";
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    suite::Recordset lines = conn.Query(sql, params);
    suite::ReferList& list = ctlRefVouch.BodyList;
    list.FillMode = 1;
    list.SumStyle = 2;
    list.SetVchLstRst(lines);
    list.SetFormatString("fValue", DecimalsFormat(entry::GetQtyDecimals(m_.session)));
    list.SetFormatString("fPrice", DecimalsFormat(entry::GetPriceDecimals(m_.session)));
    list.SetFormatString("fMoney", "0.00");
    ctlRefVouch.BodyLayout = ColumnLayout(kBodyKey, false);
    list.InitHead(ctlRefVouch.BodyLayout);
    list.Title = kBodyTitle;

    std::set<std::string> taken;
    suite::Recordset used = conn.Query(
        "select distinct cplanautoid from qv_MaterialAppVouchs where cplanautoid is not null");
    for (const auto& row : used.Rows()) taken.insert(row[0].Text());
    const int idColumn = list.GetColIndex("AutoID");
    for (int r = 1; r < list.Rows(); ++r)
        list.SetTextMatrix(r, 0, idColumn >= 0 && taken.count(list.TextMatrix(r, idColumn)) ? "" : "Y");
}

void FrmWorkPlanMakeVouch::RefVouchHeadCheck(int16_t state) {
    suite::ReferList& heads = ctlRefVouch.HeadList;
    if (heads.Rows() < 2) return;
    const std::string code = heads.TextMatrix(heads.row, heads.GetColIndex("cplancode"));
    auto listed = std::find(codes_.begin(), codes_.end(), code);
    // A code is held once, however often its head is marked. The push_back may invalidate the
    // iterator, so the next test must look at state before it uses listed.
    if (state == suite::kHeadMarked && listed == codes_.end()) codes_.push_back(code);
    if (state != suite::kHeadMarked && listed != codes_.end()) codes_.erase(listed);
    // Plans marked under an earlier filter can still be in codes_ though the head list no longer
    // shows them; taking away the last visible mark drops those too.
    if (!heads.AnyMarked()) codes_.clear();
    ShowWorkPlanLines();
}

void FrmWorkPlanMakeVouch::RefToolbarCommand(const std::string& key) {
    const std::string k = entry::Lower(key);
    if (k == "tlbfilter") {
        auto filter = m_.session.services->NewGeneralFilter();
        filter->SetFilterCallback(std::make_shared<entry::ClsFilterBack>(m_));
        const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, kFilterName, "EQ");
        // Replaces the whole condition, including the department part added earlier, so the rights
        // must be applied again before LoadHeads.
        strWhere = chosen.where;
        if (chosen.confirmed) filterText_ = chosen.text;
        ApplyDepartmentRights();
        // The lines listed before stay listed and marked.
        LoadHeads();
        ResetBodyList();
    } else if (k == "tlbrefresh") {
        // Does not query the work plans again. The codes are cleared before the lines are shown,
        // so that query finds nothing and empties the line list.
        ctlRefVouch.HeadList.MarkAll(false);
        codes_.clear();
        if (ctlRefVouch.HeadList.Rows() > 1) ShowWorkPlanLines();
        ctlRefVouch.HeadLayout = ColumnLayout(kHeadKey, false);
        ctlRefVouch.HeadList.InitHead(ctlRefVouch.HeadLayout);
        ctlRefVouch.HeadList.Title = kHeadTitle;
        ResetBodyList();
    } else if (k == "tlbsel") {
        // With the heads as target, codes_ is rebuilt from every listed head in list order,
        // dropping codes from earlier filters. The lines must be loaded before SelectAllBody so
        // that it works on the new rows.
        if (!bodyTarget_) {
            ctlRefVouch.SelectAllHead();
            suite::ReferList& heads = ctlRefVouch.HeadList;
            codes_.clear();
            for (int r = 1; r < heads.Rows(); ++r) codes_.push_back(heads.TextMatrix(r, heads.GetColIndex("cplancode")));
            ShowWorkPlanLines();
        }
        ctlRefVouch.SelectAllBody();
    } else if (k == "tlbunsel") {
        (bodyTarget_ ? ctlRefVouch.BodyList : ctlRefVouch.HeadList).MarkAll(false);
        // With the lines as target the heads keep their marks, so their codes must stay too.
        if (!bodyTarget_) codes_.clear();
    }
}

std::string FrmWorkPlanMakeVouch::Draw() const {
    return "[" + Caption() + "] " + ComModelText + "\n" + ctlRefVouch.Draw();
}

}  // namespace plan
