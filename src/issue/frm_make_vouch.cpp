// Loading the reference window for issuing, its two queries and the marking of plans.
#include "issue/frm_make_vouch.h"

#include <algorithm>
#include <sstream>

#include "entry/notify.h"
#include "entry/options.h"
#include "entry/text.h"
#include "entry/writable_departments.h"
#include "issue/values.h"
#include "suite/services/services.h"

namespace issue {
namespace {

const char* const kHeadTitle = "拷贝Tavrel单表头";
const char* const kBodyTitle = "拷贝Tavrel单表体";

// The ids of a chosen-ids text without its first character; plan 0 (matches none) when empty.
std::vector<long long> IdList(const std::string& chosen) {
    // The text ",12,15" gives 12 and 15, and the placeholder "00" gives 0. Parts that are not
    // whole numbers are dropped.
    std::vector<long long> ids;
    std::stringstream in(chosen.size() > 1 ? chosen.substr(1) : std::string());
    for (std::string part; std::getline(in, part, ',');) {
        auto d = suite::Decimal::Parse(part);
        if (d && d->Round(0) == *d) ids.push_back(d->Truncate());
    }
    // Keeps the list from being empty, so that the "in (...)" built from it has at least one
    // placeholder.
    if (ids.empty()) ids.push_back(0);
    return ids;
}

}  // namespace

FrmMakeVouch::FrmMakeVouch(entry::ModuleState& m) : MakeVouchWindow(m), caption_("领料申请单参照Tavrel生单") {}

void FrmMakeVouch::Form_Load() {
    // The window object is reused, so choices from an earlier showing have to be dropped here.
    chosenIds_.clear();
    chosenDep_.clear();
    making_ = false;
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // Read before the rest, because the caption, the template card number and LineCondition depend
    // on these options. They are then kept until the next load, so head and line queries follow
    // the same rules.
    options_ = entry::ReadOptionSnapshot(conn);

    const bool requisition = !options_.outbound;
    caption_ = requisition ? "领料申请单参照Tavrel生单" : "材料出库单参照Tavrel生单";
    suite::Recordset templates = conn.Query(
        "select VT_ID, VT_Name, VT_CardNumber from VoucherTemplates where VT_CardNumber=? and vt_templatemode=0"
        " order by VT_ID",
        {std::string(requisition ? "0413" : "0412")});
    ComModel.Items.clear();
    // Reset together with the items: Text() indexes the list without checking its upper end, so an
    // old index must not survive into a shorter list.
    ComModel.ListIndex = -1;
    for (const auto& row : templates.Rows()) ComModel.Items.push_back(row[1].Text());
    // Preselects the template with the lowest VT_ID. Through ComModel_Click its name is already in
    // the hand-over state if the person never touches the list.
    if (!ComModel.Items.empty()) SelectTemplate(0);

    // Has to run before the heads are shown, since the head query takes its condition from
    // filterWhere_.
    ApplyDepartmentRights();
    chosenDep_.clear();
    ShowHeadsWithoutLines();
}

void FrmMakeVouch::SelectTemplate(int index) {
    if (index < 0 || index >= static_cast<int>(ComModel.Items.size())) return;
    ComModel.ListIndex = index;
    ComModel_Click();
}

void FrmMakeVouch::ComModel_Click() { m_.madeByReference.templateName = ComModel.Text(); }

void FrmMakeVouch::ApplyDepartmentRights() { entry::AddWritableDepartments(m_.session, "qv_materialappm.cdepcode", filterWhere_); }

// Lines not closed and balanced (a requisition code or the no-purchase mark); unless plans may
// be exceeded, with something left of the approved quantity after what was already requested
// (requisitions) or issued (outbound documents).
std::string FrmMakeVouch::LineCondition() const {
    std::string condition = "length(trim(coalesce(cbcloser,'')))=0 and length(trim(coalesce(cpcode,'')))>0";
    if (options_.overPlan) return condition;
    // With 10 approved, a counter of 4 leaves 6 and the line stays, while a counter of 10 leaves 0
    // and it drops out. An empty counter counts as 0. Rounding to 6 places keeps a tiny arithmetic
    // residue from passing as an open quantity.
    const char* done = options_.outbound ? "foutquantity" : "fkoutquantity";
    return std::string("round(pfiquantity-coalesce(") + done + ",0),6)>0 and " + condition;
}

// The join to the lines repeats a plan once for each line, and "distinct" folds the copies into
// one row. With iday 30, a plan dated 1 March is listed through 30 March (29 days) and gone on 31
// March (30 days). A null iday counts as 9999 days.
void FrmMakeVouch::LoadHeads() {
    // Verified, not closed, of a requirement type still valid today (iday days from the plan's
    // date; 0 never expires), matching the filter and with at least one eligible line.
    std::string sql =
        "select distinct '' as selcol, qv_materialappm.* from qv_materialappm"
        " inner join qv_xq on qv_materialappm.crdcode=qv_xq.cneedid"
        " left join qv_materialappd on qv_materialappm.id=qv_materialappd.id"
        " where qv_materialappm.id in (select distinct id from qv_materialappd where " +
        LineCondition() +
        ") and length(trim(coalesce(chandler,'')))>0 and length(trim(coalesce(ccloser,'')))=0"
        " and (julianday(?)-julianday(date(qv_materialappm.ddate))<coalesce(qv_xq.iday,9999) or iday=0)";
    // Joined in as SQL text, so it must be a complete condition on the columns of this query; only
    // today's date is bound as a parameter.
    if (!filterWhere_.empty()) sql += " and " + filterWhere_;
    sql += " order by qv_materialappm.id";
    suite::Recordset heads = entry::OpenSharedConnection(m_.session).Query(sql, {m_.session.services->Time().Today()});
    // Taken before the recordset is given to the list, for the notice at the end.
    const bool none = heads.RecordCount() == 0;
    ctlRefVouch.HeadList.SetVchLstRst(heads);
    ctlRefVouch.HeadLayout = ColumnLayout("7211", false);
    ctlRefVouch.HeadList.InitHead(ctlRefVouch.HeadLayout);
    ctlRefVouch.HeadList.Title = kHeadTitle;
    // An empty list under department rights says whose rights left it empty.
    if (none)
        if (const std::string limit = entry::WritableDepartmentsLimit(m_.session); !limit.empty())
            entry::Notify(m_.session, "没有可参照的计划: " + limit);
}

void FrmMakeVouch::ResetBodyList() {
    ctlRefVouch.BodyLayout = ColumnLayout("7221", false);
    ctlRefVouch.BodyList.InitHead(ctlRefVouch.BodyLayout);
    ctlRefVouch.BodyPaneEnabled = false;
    ctlRefVouch.BodyList.Title = kBodyTitle;
}

suite::Recordset FrmMakeVouch::QueryLines() {
    std::string sql = "select '' as selcol, * from qv_materialappd where " + LineCondition() + " and id in (";
    suite::Params params;
    for (long long id : IdList(chosenIds_)) {
        // The parameters double as the first-element test: the id is added after its placeholder,
        // so three ids give "?,?,?" with the values in the same order.
        sql += params.empty() ? "?" : ",?";
        params.emplace_back(std::in_place_type<long long>, id);
    }
    sql += ")";
    // The inventory condition of the filter applies to the lines only.
    if (!m_.madeByReference.inventoryWhere.empty()) sql += " and " + m_.madeByReference.inventoryWhere;
    sql += " order by autoid";
    return entry::OpenSharedConnection(m_.session).Query(sql, params);
}

void FrmMakeVouch::ShowPlanLines(suite::Recordset& lines) {
    suite::ReferList& list = ctlRefVouch.BodyList;
    list.FillMode = 1;
    list.SumStyle = 2;
    list.SetVchLstRst(lines);
    const std::string quantity = DecimalsFormat(entry::GetQtyDecimals(m_.session));
    const std::string price = DecimalsFormat(entry::GetPriceDecimals(m_.session));
    for (const char* key : {"iquantity", "pfiquantity", "inum", "fkoutquantity", "fkoutnum", "foutquantity", "foutnum"})
        list.SetFormatString(key, quantity);
    for (const char* key : {"pcost", "tcost"}) list.SetFormatString(key, price);
    for (const char* key : {"pprice", "tprice"}) list.SetFormatString(key, "0.00");
    ctlRefVouch.BodyLayout = ColumnLayout("7221", false);
    list.InitHead(ctlRefVouch.BodyLayout);
    list.Title = kBodyTitle;
}

void FrmMakeVouch::RefreshLines() {
    // Each refresh queries the lines again and marks all of them, so lines the person had unmarked
    // come back marked after any change among the heads.
    suite::Recordset lines = QueryLines();
    ShowPlanLines(lines);
    ctlRefVouch.SelectAllBody();
}

void FrmMakeVouch::UnmarkedHead(long long id) {
    if (chosenIds_.empty()) {
        // Gives IdList the single id 0, which matches no plan. Later marks are appended, so
        // "00,12" reads as 0 and 12.
        chosenIds_ = "00";
    } else {
        // Only the element that is this id: unmarking 12 leaves 112 chosen.
        std::stringstream in(chosenIds_.substr(1));
        std::string kept;
        // The id is replaced by 0 and not cut out: unmarking 12 in ",12,112" leaves ",0,112". The
        // text thus keeps its leading comma and never becomes empty.
        for (std::string part; std::getline(in, part, ',');) kept += "," + (part == std::to_string(id) ? "0" : part);
        chosenIds_ = kept;
    }
    // The department stays binding while any head is still marked; after the last one is unmarked,
    // a plan of another department can start a new choice.
    if (!ctlRefVouch.HeadList.AnyMarked()) chosenDep_.clear();
}

void FrmMakeVouch::RefVouchHeadCheck(int16_t state) {
    suite::ReferList& heads = ctlRefVouch.HeadList;
    // Row 0 is not a plan row, so fewer than two rows means there is nothing to mark.
    if (heads.Rows() < 2) return;
    const int row = heads.row;
    long long id = WholeNumber(heads.TextMatrix(row, heads.GetColIndex("id")));
    std::string department = heads.TextMatrix(row, heads.GetColIndex("cdepcode"));
    if (state == suite::kHeadMarked) {
        // The first marked plan fixes the department that later marks are compared with.
        if (chosenDep_.empty()) {
            chosenDep_ = department;
            chosenIds_ += "," + std::to_string(id);
        } else if (SameCode(chosenDep_, department)) {
            chosenIds_ += "," + std::to_string(id);
        } else {
            entry::Notify(m_.session, "生单记录只能选择部门相同记录!");
            // Takes the mark back from the refused row. The chosen ids were not changed, so the
            // refresh below queries the same plans as before.
            heads.SetTextMatrix(row, 0, "");
        }
    } else {
        UnmarkedHead(id);
    }
    RefreshLines();
}

// Marks every row first and then clears those outside the department of the first row. For
// departments A, B, A with ids 1, 2, 3 it appends ",1,3". The ids are added to what chosenIds_
// already holds, so the caller empties it beforehand.
void FrmMakeVouch::SelectAllHeads() {
    ctlRefVouch.SelectAllHead();
    suite::ReferList& heads = ctlRefVouch.HeadList;
    const int idColumn = heads.GetColIndex("id"), depColumn = heads.GetColIndex("cdepcode");
    for (int r = 1; r < heads.Rows(); ++r) {
        std::string department = heads.TextMatrix(r, depColumn);
        if (r == 1) chosenDep_ = department;
        if (SameCode(department, chosenDep_))
            chosenIds_ += "," + std::to_string(WholeNumber(heads.TextMatrix(r, idColumn)));
        else
            heads.SetTextMatrix(r, 0, "");
    }
    RefreshLines();
}

}  // namespace issue
