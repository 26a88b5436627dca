// Marks, the adjustment of planned quantities and the generation command of the balance window.
#include <pugixml.hpp>

#include "balance/balance_load.h"
#include "balance/balance_marks.h"
#include "balance/balance_support.h"
#include "balance/frm_matter.h"
#include "balance/purchase_generation.h"
#include "db/right_ids.h"
#include "entry/column_layouts.h"
#include "entry/right_refusal.h"
#include "entry/notify.h"
#include "entry/options.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/xml_document.h"

namespace balance {

// The clearing has to follow the marking, because SelectAll marks rows without regard to the mode.
// ClearForbiddenMarks then drops the marks that the loaded summary's mode does not allow.
void FrmMatter::SelectAllCommand() {
    if (!entry::AskYesNo(m_.session, "确认要全选吗?")) return;
    VL1.SelectAll();
    ClearForbiddenMarks(VL1, summary_.Options().totalByItem);
}

// The right is requested with -1 and stays held after this command returns. MakeVouchCommand gives
// it back with 0 before it asks for the generation right.
void FrmMatter::EditCommand() {
    if (!m_.session.login || !m_.session.login->TaskExec(db::right::kBalanceEdit, -1)) {
        entry::TellRightRefused(m_.session, db::right::kBalanceEdit);
        return;
    }
    try {
        SetEditColumns();
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.Description());
    }
}

// Only the column captioned "计划采购量" can then be edited, as a number with the quantity
// decimals, until the stored layout is applied again.
void FrmMatter::SetEditColumns() {
    pugi::xml_document layout;
    suite::LoadXml(layout, GetColumnSetting(m_, kBalanceLayoutKey, false));
    for (pugi::xml_node col : suite::SelectNodes(layout, "//ColSet")) {
        // In pugixml, set_value on a missing attribute does nothing, so the attribute is added
        // first. Every column is locked here before the one editable column is opened below.
        if (!col.attribute("CanModify")) col.append_attribute("CanModify");
        col.attribute("CanModify").set_value("0");
    }
    entry::SetColModify(layout, "计划采购量", "1");
    entry::SetColRefer(layout, "计划采购量", "2", entry::GetQtyDecimals(m_.session));
    VL1.SetColumnLayout(suite::XmlText(layout));
    VL1.ListTitle = kBalanceTitle;
}

void FrmMatter::MakeVouchCommand() {
    if (!m_.session.login) return;
    // The edit right goes back first, since the refusal below treats the rights as mutually
    // exclusive and this window may itself still hold it.
    m_.session.login->TaskExec(db::right::kBalanceEdit, 0);
    if (!m_.session.login->TaskExec(db::right::kBalanceGenerate, -1)) {
        entry::Notify(m_.session, "功能权限互斥!");
        return;
    }
    // Row 0 is the heading, so a count below 2 means there are no data rows.
    if (VL1.RowCount() < 2) {
        entry::Notify(m_.session, "没有记录,无法进行生单操作!");
    } else if (CountMarked(VL1) == 0) {
        entry::Notify(m_.session, "请选择需要生单的记录!");
    } else if (entry::AskYesNo(m_.session, "请确认要生成请购单吗?")) {
        // The mode comes from the options of the loaded summary, so it matches the rows now in the
        // list.
        if (summary_.Options().totalByItem)
            MakePurAppByInv(m_, summary_.Options(), VL1, ComPu.Text());
        else
            MakePurAppByRow(m_, summary_.Options(), VL1, ComPu.Text());
        // The list is loaded again whatever the generation reported, which replaces rows that
        // MarkDone changed even if the run was rolled back.
        LoadBalance();
    }
    m_.session.login->TaskExec(db::right::kBalanceGenerate, 0);
}

void FrmMatter::VL1_RowDblClick() {
    try {
        ToggleMarkOnDblClick(VL1, VL1.CurrentRow(), summary_.Options().totalByItem);
    } catch (const suite::Error& e) {
        if (m_.session.ui) m_.session.ui->MessageBox(e.Description(), "提示", suite::MsgIcon::Exclamation, suite::MsgButtons::Ok);
    }
}

// The flag is ignored: KeepAllowedMark looks at the row itself and returns the reason a mark was
// not kept, or an empty text.
void FrmMatter::VL1_RowCheckChange(int16_t, int row) {
    const std::string why = KeepAllowedMark(VL1, row, summary_.Options().totalByItem);
    if (!why.empty()) entry::Notify(m_.session, why);
}

// Subtotal rows hold sums that SumAdjustedQty works out, so a typed value there would not last.
// Setting cancel to -1 stops the edit.
void FrmMatter::VL1_BeforeCellEdit(int16_t& cancel) {
    if (IsSubtotalRow(VL1, VL1.CurrentRow())) cancel = -1;
}

// The planned purchase a person adjusts is what the generation requisitions: the row's quantity to
// requisition follows it, and the subtotal rows are summed again.
void FrmMatter::VL1_AfterCellEdit(int row, int col, std::string& value, const std::string& previous) {
    const std::string key = entry::Lower(VL1.ColKey(col));
    // A refused value is undone by writing the previous one back through the reference, before
    // anything is copied or summed. Zero is accepted, and such a row later gets no requisition
    // line.
    if ((key == "puiquantity" || key == "tziquantity") && Number(value).Sign() < 0) {
        entry::Notify(m_.session, "计划采购量不能为负数!");
        value = previous;
        return;
    }
    // Changing puiquantity from 12 to 8 also puts 8 into tziquantity, the cell the generation
    // reads. An edit of tziquantity itself is not copied back.
    if (key == "puiquantity") SetCell(VL1, row, "tziquantity", value);
    SumAdjustedQty(VL1);
}

}  // namespace balance
