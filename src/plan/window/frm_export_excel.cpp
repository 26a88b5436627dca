// The import window: its grid, the workbook read, the marks and the two ways out.
#include "plan/window/frm_export_excel.h"

#include <sstream>

#include "entry/console_actions.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"
#include "suite/files/spreadsheet.h"

namespace plan {
namespace {

const char* ColourName(std::optional<long> colour) {
    if (!colour) return "";
    if (*colour == kNewCodeColour) return "红";
    if (*colour == kFoundCodeColour) return "绿";
    if (*colour == kRefusedCodeColour) return "灰";
    return "";
}

}  // namespace

std::string CaptionField(const std::string& caption) {
    size_t open = caption.find('(');
    if (open == std::string::npos || caption.size() < open + 2) return {};
    return caption.substr(open + 1, caption.size() - open - 2);
}

void FrmExportExcel::Form_Load() {
    confirmed_ = false;
    lastSerial_.clear();
    refusals_.clear();
    Combo1Items = {"", "计划价法", "全月平均法", "移动平均法", "先进先出法", "个别计价法", "后进先出法"};
    Combo1Text.clear();
    InitImportGrid();
}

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

void FrmExportExcel::InitImportGrid() {
    std::vector<Setting> settings = ReadSettings(true);
    if (settings.empty()) throw suite::Error(-1, "没有EXCEL计划导入设置!");
    startRow_ = static_cast<int>(settings.front().startRow);
    startCol_ = static_cast<int>(settings.front().startCol);
    gridCols_ = static_cast<int>(settings.size()) + 1;
    refusals_.clear();
    VSG1.SetRows(1);
    VSG1.SetCols(gridCols_);
    VSG1.Clear();
    VSG1.SetCol(1);
    SetImportCaptions();
    for (int c = 1; c < gridCols_; ++c) {
        VSG1.SetFixedAlignment(c, suite::gridAlignCenterCenter);
        VSG1.SetColWidth(c, 1350);
    }
    VSG1.SetTextMatrix(0, 0, "选择");
    VSG1.SetColWidth(0, 500);
    VSG1.SetFixedAlignment(0, suite::gridAlignCenterCenter);
    VSG1.SetRowHeight(0, 450);
}

void FrmExportExcel::SetImportCaptions() {
    std::vector<Setting> settings = ReadSettings(true);
    for (size_t k = 0; k < settings.size() && static_cast<int>(k) + 1 < VSG1.Cols(); ++k) {
        const Setting& s = settings[k];
        VSG1.SetTextMatrix(0, static_cast<int>(k) + 1,
                           s.itemName.empty() ? std::string("存货分类(cinvccode)") : s.itemName + "(" + s.field + ")");
    }
}

void FrmExportExcel::ReadWorkbook(const std::string& path) {
    suite::Worksheet sheet;
    try {
        sheet = suite::ReadFirstWorksheet(path);
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.Description());
        return;
    }
    if (std::string why = UnreadableSheet(sheet); !why.empty()) {
        entry::Notify(m_.session, why);
        return;
    }
    InitImportGrid();
    // The start row holds the worksheet's own headings; the lines below it become rows 1, 2, …,
    // down to the last used row and across the N columns from the start column.
    const int lines = sheet.lastRow > startRow_ ? sheet.lastRow - startRow_ : 0;
    VSG1.SetRows(lines + 1);
    for (int r = 1; r <= lines; ++r)
        for (int c = 1; c < gridCols_; ++c) VSG1.SetTextMatrix(r, c, sheet.Text(startRow_ + r, startCol_ + c - 1));
    SetImportCaptions();
    CheckImportRows();
}

// Why a sheet offers no row to the import, or empty text: nothing below the heading row lies in the
// columns the import settings read. A sheet kept in other columns would otherwise come up empty
// without a word.
std::string FrmExportExcel::UnreadableSheet(const suite::Worksheet& sheet) {
    std::vector<Setting> settings = ReadSettings(false);
    if (settings.empty()) return {};  // the grid's set-up says so
    const long long firstRow = settings.front().startRow + 1, firstCol = settings.front().startCol,
                    lastCol = firstCol + static_cast<long long>(settings.size()) - 1;
    bool rowsBelow = false;
    for (const auto& [at, text] : sheet.cells) {
        if (at.first >= firstRow && at.second >= firstCol && at.second <= lastCol) return {};
        rowsBelow = rowsBelow || at.first >= firstRow;
    }
    // A workbook's other sheets are not read: the person learns which sheet is and where the
    // data stand.
    std::string whichSheet, otherSheets;
    if (!sheet.sheetName.empty()) {
        whichSheet = " 的第一个工作表“" + suite::EscapedText(sheet.sheetName) + "”";
        for (const std::string& other : sheet.otherSheetsWithData) otherSheets += "“" + suite::EscapedText(other) + "”";
    }
    const std::string elsewhere =
        otherSheets.empty() ? ", 请选择填好计划的工作簿"
                            : "; 导入只读取第一个工作表, 数据在工作表" + otherSheets +
                                  "中, 请在表格程序中把要导入的工作表移到第一个位置后再导入";
    if (sheet.Empty()) return "工作表没有内容: " + sheet.file + whichSheet + (whichSheet.empty() ? "" : "是空的") + elsewhere;
    if (!rowsBelow)
        return "工作表没有计划行: " + sheet.file + whichSheet + "在第" + std::to_string(firstRow) + "行起是空的" +
               (firstRow > 1 ? "(导入把第" + std::to_string(firstRow - 1) + "行当作表头)" : std::string()) + elsewhere;
    auto columns = [](long long from, long long to) {
        return suite::ColumnLetters(static_cast<int>(from)) +
               (to == from ? std::string() : " 至 " + suite::ColumnLetters(static_cast<int>(to))) + " 列";
    };
    const std::string wanted = "导入读取第" + std::to_string(firstRow) + "行起的 " + columns(firstCol, lastCol);
    return "工作表没有可读的列: " + sheet.file + " 的内容在 " + columns(sheet.firstCol, sheet.lastCol) + ", " + wanted +
           "; 请把数据移到这些列, 或改正EXCEL计划导入设置的起始行列";
}

void FrmExportExcel::HXToolbar1_OnCommand(const std::string& key) {
    try {
        if (key == "sfile") {
            m_.session.Require({entry::SessionMember::Ui});
            std::optional<std::string> file = m_.session.ui->OpenFile("选择导入EXCEL文件...", "*.XLS|*.Xls|*.*|*.*");
            if (file && !file->empty()) ReadWorkbook(*file);
        } else if (key == "scheck") {
            CreateInventoryRecords();
        } else if (key == "selectall") {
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
            if (!MarkedItemsExist()) return;  // the window keeps every row, the refused ones with why
            confirmed_ = true;
            Hide();
        } else if (key == "exit") {
            Unload();
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        entry::Notify(m_.session, e.what());
    }
}

void FrmExportExcel::VSG1_DblClick() {
    const int row = VSG1.Row();
    if (row < 1 || row >= VSG1.Rows()) return;
    if (IsMarked(row)) VSG1.SetTextMatrix(row, 0, "");
    else if (VSG1.TextMatrix(row, 0).empty() && Markable(row))
        VSG1.SetTextMatrix(row, 0, "Y");
}

bool FrmExportExcel::MarkedItemsExist() {
    std::string missing;
    for (int r = 1; r < VSG1.Rows(); ++r) {
        if (!IsMarked(r)) continue;
        const std::string code = VSG1.TextMatrix(r, CodeColumn());
        if (entry::RecordExists(m_.session, code, "inventory", "cinvcode")) continue;
        Refuse(r, "存货编码[" + code + "]没有存货档案,请先导入存货");
        missing += (missing.empty() ? "" : "、") + ("第" + std::to_string(r) + "行的存货编码[" + code + "]");
    }
    if (missing.empty()) return true;
    entry::Notify(m_.session, missing + "没有存货档案,请先导入存货!");
    return false;
}

std::string FrmExportExcel::RefusedBecause(int row) const {
    auto found = refusals_.find(row);
    return found == refusals_.end() ? std::string() : found->second;
}

void FrmExportExcel::Refuse(int row, const std::string& reason) {
    VSG1.SetCell(suite::gridCellBackColor, row, CodeColumn(), row, CodeColumn(), kRefusedCodeColour);
    refusals_[row] = reason;
}

std::string FrmExportExcel::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "] 存货计价方式: " << (Combo1Text.empty() ? "-" : Combo1Text) << "\n";
    out << "文件 导入存货 | 全选 全消 确认 退出\n";
    for (int r = 0; r < VSG1.Rows(); ++r) {
        out << (r == 0 ? std::string("  ") : std::to_string(r));
        for (int c = 0; c < VSG1.Cols(); ++c) {
            std::string text = VSG1.TextMatrix(r, c);
            if (r > 0 && c == 0 && text.empty()) text = "-";
            out << " | " << suite::EscapedText(text);  // a refused cell's bytes are not shown back raw
            if (r > 0 && c == VSG1.Cols() - 1 && c > 0) {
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

void FrmExportExcel::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        static const char* const buttons[][2] = {{"sfile", "文件"},     {"scheck", "导入存货"}, {"selectall", "全选"},
                                                 {"selectnone", "全消"}, {"sok", "确认"},        {"exit", "退出"}};
        std::string pressable;
        for (const auto& [key, caption] : buttons) {
            if (a.Arg(0) == key) return HXToolbar1_OnCommand(key);
            pressable += std::string(pressable.empty() ? "" : ", ") + key + " " + caption;
        }
        throw suite::Error(-1, "没有按钮“" + a.Arg(0) + "”。可按的按钮: " + pressable);
    } else if (a.verb == "mark" || a.verb == "unmark") {
        // A double click toggles; the person's word says which way the row should end. A row
        // without a code takes no mark, as the double click does nothing there.
        for (int row : entry::ActionNumbers(a.Arg(0), "行号")) {
            if (row < 1 || row >= VSG1.Rows()) throw suite::Error(381, "无效的行索引: " + std::to_string(row));
            if (IsMarked(row) == (a.verb == "mark")) continue;
            VSG1.SetRow(row);
            VSG1_DblClick();
        }
    } else if (a.verb == "valuation") {
        const std::string text = a.Rest(0);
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
