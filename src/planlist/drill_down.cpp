/*
 * Follows one tracked plan line through the documents related to it: lists those of a chosen kind
 * in a grid and opens the current one. Choosing a kind sets the statement, Bind runs it into the
 * grid, and Format then lays out the columns. The tracked codes and ids come from the shared
 * module state when a statement is built, so a change of line reaches the grid only when it is
 * loaded again. Formatting and opening rely on the column order of the statements.
 */
#include "planlist/drill_down.h"

#include <memory>

#include "db/right_ids.h"
#include "entry/options.h"
#include "planlist/list_support.h"
#include "suite/host/contract_viewer.h"
#include "suite/base/error.h"
#include "suite/host/portal.h"
#include "suite/services/services.h"

namespace planlist {
namespace {

// A kind's position here is its number throughout: it indexes the list box and kTargets and
// selects the case in Statement. ChooseKind cuts each text at fixed places, so a new entry must
// keep the form of two digits, a dash and the name.
const char* const kKinds[kDocumentKinds] = {"01-Tavrel单", "02-请购单",     "03-合同",     "04-采购订单",
                                            "05-到货单",   "06-入库单", "07-领料申请单", "08-出库单"};

// Order lines made from the tracked requisition line (the requisition by its code and line).
const char* const kOrderLinesOfRequisition =
    " from zpurpoheader inner join zpurpotail on zpurpoheader.poid=zpurpotail.poid"
    " left join pu_appvouchs on pu_appvouchs.AutoID=zpurpotail.iappids"
    " left join pu_appvouch on pu_appvouch.ID=pu_appvouchs.ID";

// What the portal command needs to open a document, with the query that turns a document code into
// its id. Receipts and outbound documents share rdrecord, so their queries also test cvouchtype.
struct OpenTarget {
    const char* menu;
    const char* name;
    const char* subSystem;
    const char* right;
    const char* idQuery;
};

// By kind; the contract (kind 03) opens in the contract viewer instead.
const OpenTarget kTargets[kDocumentKinds] = {
    {"KY15", "Tavrel单", "WT", db::right::kPlan, "select id from qv_MaterialAppVouch where ccode=?"},
    {"PUM030101", "请购单", "PU", db::right::kOpenPurchaseRequisition, "select id from pu_AppHead where ccode=?"},
    {"", "", "", "", ""},
    {"PUM030301", "采购订单", "PU", db::right::kOpenPurchaseOrder, "select poid from zpurpoheader where cpoid=?"},
    {"PUM030401", "到货单", "PU", db::right::kOpenArrival, "select id from pu_ArrHead where ccode=?"},
    {"ST020101", "采购入库单", "ST", db::right::kOpenPurchaseReceipt,
     "select id from rdrecord where ccode=? and cvouchtype='01'"},
    {"ST0215", "领料申请单", "ST", db::right::kOpenMaterialRequisition,
     "select id from MaterialAppVouch where ccode=?"},
    {"ST020202", "材料出库单", "ST", db::right::kOpenMaterialOutbound,
     "select id from rdrecord where ccode=? and cvouchtype='11'"},
};

// Runs one step and drops a suite::Error from it; any other exception still gets out. A variable
// the step was to set keeps its former value on failure, which Bind relies on to see that there
// are no rows.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (const suite::Error&) {
        // each step of the pane goes on past a failure of the step before
    }
}

}  // namespace

DrillDown::DrillDown(entry::ModuleState& m, bool outboundByRequisition)
    : m_(m), outboundByRequisition_(outboundByRequisition) {
    for (const char* kind : kKinds) List1.AddItem(kind);
    List1.ToolTipText = "[ESC]取消,[Enter]确认";
    // The handler holds this, so the object must stay at its address for as long as List1 can
    // fire.
    List1.Click = [this] { List1_Click(); };
    VL3.SetFixedCols(1);
}

// Builds the query for one kind. Parameters are matched by position, so their order follows the
// question marks: receipts take the item code last because its test stands after the subquery.
// Requisitions, contracts, orders, arrivals and receipts are tied to the requisition's code and
// line, the other kinds to the plan's data. An unknown kind gives an empty statement, which Bind
// does not run.
DrillStatement DrillDown::Statement(int kind) const {
    const std::string& plan = m_.tracking.planCode;
    const std::string& inv = m_.tracking.invCode;
    const std::string& requisition = m_.tracking.requisitionCode;
    suite::Param line = KeyParam(m_.tracking.autoId);
    suite::Param requisitionLine = KeyParam(m_.tracking.requisitionAutoId);
    switch (kind) {
        case kindPlan:
            return {"select ddate 日期,ccode Tavrel单号,iquantity 需求数量,pfiquantity 批复数量"
                    " from qv_kcmaterialapplist where ccode=? and cinvcode=? and autoid=? order by 1,2",
                    {plan, inv, line}};
        case kindRequisition:
            return {"select pu_AppHead.ddate 日期,pu_AppHead.ccode 请购单号,pu_AppBody.fquantity 请购数量"
                    " from pu_AppHead inner join pu_AppBody on pu_AppHead.id=pu_AppBody.id"
                    " where pu_AppHead.ccode=? and pu_AppBody.cinvcode=? and pu_AppBody.autoid=? order by 1,2",
                    {requisition, inv, requisitionLine}};
        case kindContract:
            return {"select strContractID 合同号,dblquantity 生效数量 from CM_Contract_Item_B"
                    " where cappcode=? and strInvoiceID=? and iappids=? order by 1",
                    {requisition, inv, requisitionLine}};
        // The left joins also let in order lines without a requisition, but the tests on the
        // requisition's code and line drop them.
        case kindOrder:
            return {std::string("select zpurpoheader.dpodate 日期,zpurpoheader.cpoid 订单号,zpurpotail.iquantity 订单数量") +
                        kOrderLinesOfRequisition +
                        " where pu_appvouch.cCode=? and zpurpotail.cinvcode=? and pu_appvouchs.AutoID=? order by 1,2",
                    {requisition, inv, requisitionLine}};
        // Using exists lists an arrival line once even if several joined rows match it, where a
        // plain join would repeat it.
        case kindArrival:
            // An arrival line names its order line by the order's code and the line's id.
            return {std::string("select pu_ArrHead.ddate 日期,pu_ArrHead.ccode 到货单号,pu_ArrBody.fvalidquantity 到货数量"
                                " from pu_ArrHead inner join pu_ArrBody on pu_ArrHead.id=pu_ArrBody.id"
                                " where exists (select 1") +
                        kOrderLinesOfRequisition +
                        " where zpurpoheader.cpoid=pu_ArrBody.cordercode and zpurpotail.id=pu_ArrBody.iposid"
                        " and pu_appvouch.cCode=? and zpurpotail.cinvcode=? and pu_appvouchs.AutoID=?) order by 1,2",
                    {requisition, inv, requisitionLine}};
        case kindReceipt:
            return {std::string("select zpurRkdList.ddate 日期,zpurRkdList.ccode 入库单号,zpurRkdList.iquantity 入库数量"
                                " from zpurRkdList where exists (select 1") +
                        kOrderLinesOfRequisition +
                        " where zpurpoheader.cpoid=zpurRkdList.cordercode and zpurpotail.id=zpurRkdList.iposid"
                        " and pu_appvouch.cCode=? and pu_appvouchs.AutoID=?) and zpurRkdList.cinvcode=? order by 1,2",
                    {requisition, requisitionLine, inv}};
        case kindMaterialRequisition:
            return {"select ddate 日期,ccode 领料申请单号,iquantity 申请数量 from kcmaterialapplist"
                    " where cdefine29=? and cinvcode=? and cdefine30=? order by 1,2",
                    {plan, inv, m_.tracking.autoId}};
        case kindOutbound:
            // This form also demands that the document's cbuscode be the code of a material
            // requisition carrying the plan code in cdefine29, so outbound lines without such a
            // requisition are left out.
            if (outboundByRequisition_)
                return {"select RecordOutQ.ddate 日期,RecordOutQ.ccode 出库单号,RecordOutsQ.iquantity 出库数量"
                        " from RecordOutQ, RecordOutsQ where RecordOutQ.id=RecordOutsQ.id"
                        " and RecordOutQ.cbuscode in (select distinct ccode from kcmaterialapplist where cdefine29=?)"
                        " and RecordOutsQ.cinvcode=? and RecordOutsQ.cdefine30=? order by 1,2",
                        {plan, inv, m_.tracking.autoId}};
            // The plan line id alone ties outbound lines to the plan line.
            return {"select RecordOutQ.ddate 日期,RecordOutQ.ccode 出库单号,RecordOutsQ.iquantity 出库数量"
                    " from RecordOutQ, RecordOutsQ where RecordOutQ.id=RecordOutsQ.id"
                    " and RecordOutsQ.cinvcode=? and RecordOutsQ.cdefine30=? order by 1,2",
                    {inv, m_.tracking.autoId}};
        default: return {};
    }
}

// Runs the current statement into the grid. With clearFirst a failed or empty statement leaves a
// single row, and OpenLinkedDocument then opens nothing; without it the former rows stay.
bool DrillDown::Bind(bool clearFirst) {
    std::optional<suite::Recordset> rows;
    Step([&] {
        if (!statement_.text.empty()) rows = entry::OpenSharedConnection(m_.session).Query(statement_.text, statement_.params);
    });
    if (clearFirst) {
        VL3.Clear();
        if (!rows) VL3.SetRows(1);  // a failing query leaves the grid cleared
    }
    if (rows) VL3.SetDataSource(*rows);
    return rows.has_value();
}

void DrillDown::Format(bool caption) {
    Step([&] {
        std::string format = QuantityFormat(entry::GetQtyDecimals(m_.session));
        // The plan kind fills columns 1 to 4 with date, code, needed and approved quantity, so
        // column 3 and the last one both need the format. The contract kind has just code and
        // quantity: Cols() is 3, and only the last column, 2, is formatted.
        if (VL3.Cols() > 3) VL3.SetColFormat(3, format);
        if (VL3.Cols() > 1) VL3.SetColFormat(VL3.Cols() - 1, format);
    });
    VL3.SetMergeCells(suite::gridMergeFree);
    if (VL3.Cols() > 1) VL3.SetMergeCol(1, true);
    if (VL3.Cols() > 2) VL3.SetMergeCol(2, true);
    if (caption) VL3.SetTextMatrix(0, 0, "选择");
    VL3.SetColWidth(0, 500);
    for (int c = 1; c < VL3.Cols(); ++c) {
        VL3.SetColWidth(c, 1400);
        VL3.SetFixedAlignment(c, suite::gridAlignCenterCenter);
    }
}

void DrillDown::ReadLineNumber() {
    if (lineNumberOf_ == m_.tracking.autoId) return;
    // The id is remembered before the query runs, so a failed lookup is not repeated for the same
    // line and its number stays empty.
    lineNumberOf_ = m_.tracking.autoId;
    lineNumber_.clear();
    // The plan shows its lines in the order of their ids.
    Step([&] {
        auto number = entry::OpenSharedConnection(m_.session)
                          .Scalar("select count(*) from qv_MaterialAppVouchs s join qv_MaterialAppVouchs l"
                                  " on l.id = s.id where l.autoid = ? and s.autoid <= l.autoid",
                                  {KeyParam(m_.tracking.autoId)});
        if (number && number->Int() > 0) lineNumber_ = std::to_string(number->Int());
    });
}

void DrillDown::List1_Click() {
    ReadLineNumber();
    // With no kind selected, the last statement is kept and run again.
    if (List1.ListIndex() >= 0) statement_ = Statement(List1.ListIndex());
    Bind(true);
    Format(true);
}

// Takes a kind in four spellings: "04-采购订单", "04", "采购订单" and "4" all choose index 3. A name that
// matches nothing is answered with the list of kinds.
void DrillDown::ChooseKind(const std::string& named) {
    for (int i = 0; i < kDocumentKinds; ++i) {
        const std::string kind = kKinds[i], code = kind.substr(0, 2), name = kind.substr(3);
        if (named == kind || named == code || named == name || named == std::to_string(i + 1)) {
            if (!List1.UserChoose(i)) throw suite::Error(-1, "单据种类现在不可选: " + named);
            return;
        }
    }
    std::string kinds;
    for (const char* kind : kKinds) kinds += std::string(kinds.empty() ? "" : ", ") + kind;
    throw suite::Error(-1, "没有这种单据: " + named + " (可选: " + kinds + ")");
}

// Loads the grid for the kind now selected. The plan kind and no selection at all both go to
// ShowPlanLine, which neither clears the grid first nor writes the caption.
void DrillDown::ShowChosenKind() {
    if (List1.ListIndex() > kindPlan)
        List1_Click();
    else
        ShowPlanLine();
}

void DrillDown::ShowPlanLine() {
    ReadLineNumber();
    statement_ = Statement(kindPlan);
    Bind(false);
    Format(false);
}

// The id is empty when the kind is out of range or has no query, when the query fails, and when no
// row matches.
std::string DrillDown::GetDocumentId(int kind, const std::string& code) {
    if (kind < 0 || kind >= kDocumentKinds || !*kTargets[kind].idQuery) return {};
    std::string id;
    Step([&] {
        auto value = entry::OpenSharedConnection(m_.session).Scalar(kTargets[kind].idQuery, {code});
        if (value) id = value->Text();
    });
    return id;
}

void DrillDown::OpenLinkedDocument() {
    if (VL3.Rows() <= 1) return;
    int row = VL3.Row();
    // With the caption row current nothing is taken, and nothing opens.
    if (row < VL3.FixedRows()) return;
    std::string code;
    if (VL3.Cols() > 2) code = VL3.TextMatrix(row, 2);
    int kind = List1.ListIndex();
    if (kind < 0) return;
    if (kind == kindContract) {
        // The contract statement has no date column, so its code stands in column 1 where the
        // other kinds have it in column 2.
        if (VL3.Cols() > 1) code = VL3.TextMatrix(row, 1);
        if (!m_.session.services) return;
        // Login and loading share one step, so an error at login also skips the loading.
        Step([&] {
            suite::RecordingContractViewer viewer(m_.session.services->Log());
            viewer.Login(m_.session.login);
            viewer.LoadContractReadOnly(code);
        });
        return;
    }
    const OpenTarget& target = kTargets[kind];
    std::string cmd = suite::BuildPortalCommandLine(target.menu, target.name, target.subSystem, target.right,
                                                    GetDocumentId(kind, code));
    if (m_.session.business) m_.session.business->RunCommand(cmd);
}

std::string DrillDown::Draw() const {
    std::string out = "跟踪行: " + (m_.tracking.planCode.empty() ? std::string("-") : m_.tracking.planCode);
    // The number is shown only while it belongs to the line now tracked; after a change of line it
    // is left out until ReadLineNumber has run again.
    if (lineNumberOf_ == m_.tracking.autoId && !lineNumber_.empty()) out += " 第" + lineNumber_ + "行";
    if (!m_.tracking.invCode.empty()) out += " " + m_.tracking.invCode;
    if (!m_.tracking.requisitionCode.empty()) out += "  请购单 " + m_.tracking.requisitionCode;
    out += "\n种类: ";
    for (int i = 0; i < List1.ListCount(); ++i)
        out += (i == List1.ListIndex() ? "[" + List1.List(i) + "]" : List1.List(i)) + (i + 1 < List1.ListCount() ? " " : "");
    return out + "\n" + VL3.Draw();
}

}  // namespace planlist
