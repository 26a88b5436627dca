// The import window: its grid, the workbook read, the marks and the two ways out.
#include "plan/window/frm_export_excel.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "entry/console_actions.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "plan/rules/item_reads.h"
#include "plan/window/line_decimals.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"
#include "suite/files/spreadsheet.h"

namespace plan {
namespace {

// The result is never null, so Draw can test its first character to see whether there is a name to
// show.
const char* ColourName(std::optional<long> colour) {
    if (!colour) return "";
    if (*colour == kNewCodeColour) return "红";
    if (*colour == kFoundCodeColour) return "绿";
    if (*colour == kRefusedCodeColour) return "灰";
    return "";
}

}  // namespace

// Takes what lies between the first "(" and the last character, which is assumed to be ")":
// "存货分类(cinvccode)" gives "cinvccode". A caption without a parenthesis, or one ending right after
// it, gives an empty text.
std::string CaptionField(const std::string& caption) {
    size_t open = caption.find('(');
    if (open == std::string::npos || caption.size() < open + 2) return {};
    return caption.substr(open + 1, caption.size() - open - 2);
}

// The state of an earlier use is cleared before the grid is built, because InitImportGrid throws
// when there are no settings.
void FrmExportExcel::Form_Load() {
    confirmed_ = false;
    lastSerial_.clear();
    reasons_.clear();
    Combo1Items = {"", "计划价法", "全月平均法", "移动平均法", "先进先出法", "个别计价法", "后进先出法"};
    Combo1Text.clear();
    InitImportGrid();
}

// Returns one setting per qv_std row in id order, and that order decides which grid column a field
// gets. Both statements select nine columns in the same order, since the loop reads them by
// position; the second fills the ninth with an empty text. The min() keeps the subquery to one
// value when several voucher items share a field.
std::vector<FrmExportExcel::Setting> FrmExportExcel::ReadSettings(bool withItemNames) {
    // The selectable line items of the plan give the captions; anything else is the class column.
    const std::string sql =
        withItemNames
            ? "select s.id, s.cname, s.\"row\", s.\"col\", s.ccaption, s.ilen, s.ibase, s.ilength,"
              " coalesce((select min(v.carditemname) from VoucherItems v where v.cardnum='7201' and"
              " v.cannotselect=0 and v.cardsection='b' and v.fieldname=s.cname),'') from qv_std s order by s.id"
            : "select id, cname, \"row\", \"col\", ccaption, ilen, ibase, ilength, '' from qv_std order by id";
    suite::Recordset rows = entry::OpenSharedConnection(m_.session).Query(sql);
    std::vector<Setting> settings;
    for (const auto& r : rows.Rows()) {
        Setting s;
        s.id = r[0].IsNull() ? 0 : r[0].Int();
        s.field = r[1].Text();
        s.startRow = r[2].IsNull() ? 0 : r[2].Int();
        s.startCol = r[3].IsNull() ? 0 : r[3].Int();
        s.keyFlag = r[4].Text();
        s.serialWidth = r[5].IsNull() ? 0 : r[5].Int();
        s.base = r[6].IsNull() ? 0 : r[6].Int();
        s.codeLength = r[7].IsNull() ? 0 : r[7].Int();
        s.itemName = r[8].Text();
        settings.push_back(s);
    }
    return settings;
}

// The order matters: the grid is sized and cleared, then captioned, and only then formatted,
// because each column's format is looked up by the field name inside its caption.
void FrmExportExcel::InitImportGrid() {
    std::vector<Setting> settings = ReadSettings(true);
    if (settings.empty()) throw suite::Error(-1, "没有EXCEL计划导入设置!");
    // The start position comes from the first setting alone, the one with the lowest id. The check
    // above guarantees that there is one.
    startRow_ = static_cast<int>(settings.front().startRow);
    startCol_ = static_cast<int>(settings.front().startCol);
    // Column 0 holds the mark, so 12 settings give 13 columns, with the fields in 1 to 12.
    gridCols_ = static_cast<int>(settings.size()) + 1;
    reasons_.clear();
    readFaults_.clear();
    // sheetRows_ is indexed by grid row. Its first entry stands for the caption row, so data rows
    // have to be appended from index 1.
    sheetRows_.assign(1, startRow_);
    VSG1.SetRows(1);
    VSG1.SetCols(gridCols_);
    VSG1.Clear();
    VSG1.SetCol(1);
    SetImportCaptions();
    // Numbers show with the decimals the plan's lines show them with; the cells keep the sheet's.
    const std::map<std::string, int> decimals = PlanLineDecimals(m_.session);
    for (int c = 1; c < gridCols_; ++c) {
        VSG1.SetFixedAlignment(c, suite::gridAlignCenterCenter);
        VSG1.SetColWidth(c, 1350);
        // A field without known decimals gets an empty format, and Draw then shows the cell as
        // stored. Zero or fewer digits give "0"; 2 digits give "0.00".
        auto digits = decimals.find(CaptionField(VSG1.TextMatrix(0, c)));
        VSG1.SetColFormat(c, digits == decimals.end()   ? std::string()
                             : digits->second <= 0      ? std::string("0")
                                                        : "0." + std::string(static_cast<size_t>(digits->second), '0'));
    }
    VSG1.SetTextMatrix(0, 0, "选择");
    VSG1.SetColWidth(0, 500);
    VSG1.SetFixedAlignment(0, suite::gridAlignCenterCenter);
    VSG1.SetRowHeight(0, 450);
}

void FrmExportExcel::SetImportCaptions() {
    std::vector<Setting> settings = ReadSettings(true);
    // The settings are read afresh here, so there may be more of them than the grid has columns;
    // the bound on Cols() drops the surplus.
    for (size_t k = 0; k < settings.size() && static_cast<int>(k) + 1 < VSG1.Cols(); ++k) {
        const Setting& s = settings[k];
        // CaptionField and ItemNameOf take this text apart again at its first "(", so its form
        // must stay name, parenthesis, field, parenthesis.
        VSG1.SetTextMatrix(0, static_cast<int>(k) + 1,
                           s.itemName.empty() ? std::string("存货分类(cinvccode)") : s.itemName + "(" + s.field + ")");
    }
}

void FrmExportExcel::HXToolbar1_OnCommand(const std::string& key) {
    try {
        if (key == "sfile") {
            m_.session.Require({entry::SessionMember::Ui});
            std::optional<std::string> file = m_.session.ui->OpenFile("选择导入EXCEL文件...", "*.XLS|*.Xls|*.*|*.*");
            // A cancelled dialog or an empty name leaves the grid as it is.
            if (file && !file->empty()) ReadWorkbook(*file);
        } else if (key == "scheck") {
            CreateInventoryRecords();
        } else if (key == "selectall") {
            // Starts at 1 to spare the caption row. Refused rows, rows not coloured yet and rows
            // without a code are passed over.
            for (int r = 1; r < VSG1.Rows(); ++r)
                if (Markable(r)) VSG1.SetTextMatrix(r, 0, "Y");
        } else if (key == "selectnone") {
            for (int r = 1; r < VSG1.Rows(); ++r) VSG1.SetTextMatrix(r, 0, "");
        } else if (key == "sok") {
            int marked = 0;
            for (int r = 0; r < VSG1.Rows(); ++r) marked += IsMarked(r) ? 1 : 0;
            if (marked == 0) {
                entry::Notify(m_.session, "请选择记录!");
                return;
            }
            // The window keeps every row and mark when a row's item cannot be taken, or when the
            // person keeps the plan's lines.
            if (!MarkedItemsUsable() || !ReplaceLinesAllowed()) return;
            // Set only after both checks have passed. Leaving by "exit" does not set it, so this
            // flag tells an accepted import from an abandoned one.
            confirmed_ = true;
            Hide();
        } else if (key == "exit") {
            Unload();
        }
    } catch (const suite::UnexpectedPrompt&) {
        // Rethrown ahead of the general handler, which would otherwise turn it into a notice and
        // let the command end normally.
        throw;
    } catch (const std::exception& e) {
        entry::Notify(m_.session, e.what());
    }
}

// A row whose first cell holds something other than a mark or nothing is left alone, and so is the
// caption row. Removing a mark needs no Markable test; setting one does.
void FrmExportExcel::VSG1_DblClick() {
    const int row = VSG1.Row();
    if (row < 1 || row >= VSG1.Rows()) return;
    if (IsMarked(row)) VSG1.SetTextMatrix(row, 0, "");
    else if (VSG1.TextMatrix(row, 0).empty() && Markable(row))
        VSG1.SetTextMatrix(row, 0, "Y");
}

// The two faults are told differently. Codes without an item record are collected over all marked
// rows and named in one message, while the first item that itemRefusal rejects ends the check at
// once. In that case the missing codes found so far are not announced, but their rows keep the
// notes.
bool FrmExportExcel::MarkedItemsUsable() {
    std::string missing;
    // A sheet of thousands of rows names a few items: each is asked about once.
    std::map<std::string, bool> exists;
    std::map<std::string, std::string> refusals;
    for (int r = 1; r < VSG1.Rows(); ++r) {
        if (!IsMarked(r)) continue;
        const std::string code = VSG1.TextMatrix(r, CodeColumn());
        // The answer for a code is kept in the map, so 500 rows with the same code cost one
        // lookup. When itemRefusal is not set, the refusal text is empty and counts as no
        // objection.
        if (!ReadOnce(exists, code, [&] { return entry::RecordExists(m_.session, code, "inventory", "cinvcode"); })) {
            Note(r, "存货编码[" + code + "]没有存货档案,请先导入存货");
            missing += (missing.empty() ? "" : "、") + (SheetRowText(r) + "的存货编码[" + code + "]");
        } else if (const std::string& why =
                       ReadOnce(refusals, code, [&] { return itemRefusal ? itemRefusal(code) : std::string(); });
                   !why.empty()) {
            Note(r, why);
            entry::Notify(m_.session, SheetRowText(r) + ": " + why);
            return false;
        }
    }
    if (missing.empty()) return true;
    entry::Notify(m_.session, missing + "没有存货档案,请先导入存货!");
    return false;
}

// When there are no lines to replace, the person is not asked.
bool FrmExportExcel::ReplaceLinesAllowed() {
    if (replacedLines <= 0) return true;
    return entry::AskYesNo(m_.session, "导入将替换当前单据的 " + std::to_string(replacedLines) + " 行, 是否继续?");
}

// With sheetRows_ holding 2, 3 and 5, grid row 2 gives sheet row 5, while row 7 lies outside the
// list and comes back as 7.
int FrmExportExcel::SheetRow(int row) const {
    return row >= 0 && row < static_cast<int>(sheetRows_.size()) ? sheetRows_[static_cast<size_t>(row)] : row;
}

// The colour of the code cell is the row's state: only a found or a new code may be marked. A row
// without a colour cannot be marked even when it has a code.
bool FrmExportExcel::Markable(int row) const {
    const std::optional<long> colour = VSG1.CellBackColor(row, CodeColumn());
    return !VSG1.TextMatrix(row, CodeColumn()).empty() && colour &&
           (*colour == kFoundCodeColour || *colour == kNewCodeColour);
}

// This is not the opposite of Markable: a row that has no colour yet is neither refused nor
// markable.
bool FrmExportExcel::Refused(int row) const {
    std::optional<long> colour = VSG1.CellBackColor(row, CodeColumn());
    return colour && *colour == kRefusedCodeColour;
}

std::string FrmExportExcel::RefusedBecause(int row) const {
    auto found = reasons_.find(row);
    if (found == reasons_.end()) return {};
    std::string text;
    for (const std::string& reason : found->second) text += (text.empty() ? "" : "; ") + reason;
    return text;
}

// Without a parenthesis find gives npos, and substr then returns the whole caption.
std::string FrmExportExcel::ItemNameOf(int column) const {
    const std::string caption = VSG1.TextMatrix(0, column);
    return caption.substr(0, caption.find('('));
}

// Giving the same cell as both corners limits the change to the code cell. Markable and Refused
// read this colour back, so changing it also changes what may be done with the row.
void FrmExportExcel::Colour(int row, long colour) {
    VSG1.SetCell(suite::gridCellBackColor, row, CodeColumn(), row, CodeColumn(), colour);
}

// A reason already noted for the row is not added again, so confirming several times does not pile
// up the same text.
void FrmExportExcel::Note(int row, const std::string& reason) {
    std::vector<std::string>& reasons = reasons_[row];
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
}

// A refused row loses its mark: it is never taken, whatever marked it before.
void FrmExportExcel::Refuse(int row, const std::string& reason) {
    // Grey also makes Markable false, so neither "selectall" nor a double click can mark the row
    // again.
    Colour(row, kRefusedCodeColour);
    Note(row, reason);
    VSG1.SetTextMatrix(row, 0, "");
}

std::string FrmExportExcel::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "] 存货计价方式: " << (Combo1Text.empty() ? "-" : Combo1Text) << "\n";
    out << "文件 导入存货 | 全选 全消 确认 退出\n";
    for (int r = 0; r < VSG1.Rows(); ++r) {
        out << (r == 0 ? std::string("  ") : std::to_string(r));
        for (int c = 0; c < VSG1.Cols(); ++c) {
            // Only data rows use the display format; the cell itself keeps its full value. The
            // caption row is shown as stored.
            std::string text = r > 0 && !VSG1.ColFormat(c).empty() ? VSG1.DisplayText(r, c) : VSG1.TextMatrix(r, c);
            if (r > 0 && c == 0 && text.empty()) text = "-";
            out << " | " << suite::EscapedText(text);  // a refused cell's bytes are not shown back raw
            if (r > 0 && c == CodeColumn() && c > 0) {
                const char* colour = ColourName(VSG1.CellBackColor(r, c));
                if (*colour) out << " [" << colour << "]";
            }
        }
        std::string reason = RefusedBecause(r);
        if (!reason.empty()) out << "  (" << reason << ")";
        out << "\n";
    }
    return out.str();
}

// Turns a typed action into the same handlers that the toolbar and the mouse use, so their checks
// apply here too. Verbs not known here go to ModuleForm.
void FrmExportExcel::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        static const char* const buttons[][2] = {{"sfile", "文件"},     {"scheck", "导入存货"}, {"selectall", "全选"},
                                                 {"selectnone", "全消"}, {"sok", "确认"},        {"exit", "退出"}};
        // The list grows while the keys are compared, so once no key has matched it names every
        // button for the error text.
        std::string pressable;
        for (const auto& [key, caption] : buttons) {
            if (a.Arg(0) == key) return HXToolbar1_OnCommand(key);
            pressable += std::string(pressable.empty() ? "" : ", ") + key + " " + caption;
        }
        throw suite::Error(-1, "没有按钮“" + a.Arg(0) + "”。可按的按钮: " + pressable);
    } else if (a.verb == "mark" || a.verb == "unmark") {
        // A double click toggles; the person's word says which way the row should end. A grey row,
        // or one without a code, takes no mark, and the person is told why.
        for (int row : entry::ActionNumbers(a.Arg(0), "行号")) {
            // Rows are handled one after another, so for rows 2 and 99 in a grid of 10, row 2 is
            // already changed when 99 throws.
            if (row < 1 || row >= VSG1.Rows()) throw suite::Error(381, "无效的行索引: " + std::to_string(row));
            // Needed because the double click toggles: marking a row that is marked already would
            // clear it.
            if (IsMarked(row) == (a.verb == "mark")) continue;
            if (a.verb == "mark" && !Markable(row)) {
                const std::string why = RefusedBecause(row);
                entry::Notify(m_.session, "第" + std::to_string(row) + "行不能选择: " + (why.empty() ? "没有存货编码" : why));
                continue;
            }
            // VSG1_DblClick works on the grid's current row, so that row must be set first.
            VSG1.SetRow(row);
            VSG1_DblClick();
        }
    } else if (a.verb == "valuation") {
        const std::string text = a.Rest(0);
        // The text must equal an entry exactly. The list begins with an empty entry, so an empty
        // text is accepted and clears the choice.
        for (const std::string& item : Combo1Items)
            if (item == text) {
                Combo1Text = text;
                return;
            }
        throw suite::Error(380, "无效属性值: " + text);
    } else {
        ModuleForm::Act(a);
    }
}

}  // namespace plan
