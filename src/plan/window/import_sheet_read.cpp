// The worksheet read into the import grid: the start row holds the sheet's own headings, each
// line below it that holds anything becomes a grid row that remembers its worksheet row. Headings
// that name the settings' columns in other places stop the read before any row is checked.
#include <set>

#include "entry/notify.h"
#include "entry/record_checks.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/import_code_match.h"
#include "plan/window/import_value_check.h"
#include "suite/base/error.h"
#include "suite/base/text.h"
#include "suite/base/text_encoding.h"

namespace plan {
namespace {

// The headings a column may be named by, as the plan's lines name their items: each caption and
// each field (in small letters) with the field it stands for.
std::map<std::string, std::string> KnownHeadings(suite::Connection& conn) {
    std::map<std::string, std::string> known = {{"存货分类", "cinvccode"}, {"cinvccode", "cinvccode"}};
    suite::Recordset rows = conn.Query(
        "select distinct fieldname, carditemname from VoucherItems where cardnum='7201' and cannotselect=0"
        " and cardsection='b'");
    for (const auto& r : rows.Rows()) {
        const std::string field = suite::Lower(r[0].Text());
        if (field.empty()) continue;
        known.emplace(field, field);
        if (!r[1].Text().empty()) known.emplace(r[1].Text(), field);
    }
    // The short headings a department writes for the item's columns.
    for (const auto& [heading, field] : {std::pair{"分类", "cinvccode"}, std::pair{"编码", "cinvcode"},
                                         std::pair{"名称", "cinvname"}, std::pair{"规格", "cinvstd"},
                                         std::pair{"型号", "cinvstd"}, std::pair{"单位", "cinvm_unit"}})
        if (known.count(field)) known.emplace(heading, field);
    return known;
}

}  // namespace

void FrmExportExcel::ReadWorkbook(const std::string& path) {
    suite::Worksheet sheet;
    try {
        sheet = suite::ReadFirstWorksheet(path);
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.Description());
        return;
    }
    ReadWorksheet(sheet);
}

void FrmExportExcel::ReadWorksheet(const suite::Worksheet& sheet) {
    for (const std::string& why : {UnreadableSheet(sheet), HeadingMismatch(sheet)})
        if (!why.empty()) {
            entry::Notify(m_.session, why);
            return;
        }
    InitImportGrid();
    CopySheetLines(sheet);
    SetImportCaptions();
    CheckImportRows();
    if (std::string note = HeadingsLookLikeData(sheet); !note.empty()) entry::Notify(m_.session, note);
}

// Lines without any cell go; a cell whose formula has no stored result (or a text its .xls did not
// keep) is not an empty cell.
void FrmExportExcel::CopySheetLines(const suite::Worksheet& sheet) {
    auto formulaAt = [&](int row, int c) { return sheet.formulasWithoutResult.count({row, startCol_ + c - 1}) > 0; };
    sheetRows_.assign(1, startRow_);
    for (int row = startRow_ + 1; row <= sheet.lastRow; ++row)
        for (int c = 1; c < gridCols_; ++c)
            if (!sheet.Text(row, startCol_ + c - 1).empty() || formulaAt(row, c)) {
                sheetRows_.push_back(row);
                break;
            }
    readFaults_.clear();
    VSG1.SetRows(static_cast<int>(sheetRows_.size()));
    for (int r = 1; r < VSG1.Rows(); ++r)
        for (int c = 1; c < gridCols_; ++c) {
            VSG1.SetTextMatrix(r, c, sheet.Text(sheetRows_[r], startCol_ + c - 1));
            if (!formulaAt(sheetRows_[r], c)) continue;
            // A text the .xls kept only as the number 0 is no cell to read: never the code "0".
            const bool textNotKept = sheet.formulaTextsNotKept.count({sheetRows_[r], startCol_ + c - 1}) > 0;
            readFaults_[r].push_back(SheetRowText(r) + " " + ItemNameOf(c) +
                                     (textNotKept ? ": 公式的文字结果没有保存在 .xls 文件中(只存了数字0), "
                                                    "请在表格程序中把工作表另存为 .xlsx 后再导入"
                                                  : ": 公式没有计算结果, 请在表格程序中打开并保存后再导入"));
        }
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
    for (const auto& at : sheet.formulasWithoutResult)
        if (at.first >= firstRow && at.second >= firstCol && at.second <= lastCol) return {};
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

// A heading that names a plan item other than its column's: the rows below would fill the wrong
// items, and a name read as a code makes a wrong item. Headings the import does not know say
// nothing either way and pass.
std::string FrmExportExcel::HeadingMismatch(const suite::Worksheet& sheet) {
    std::vector<Setting> settings = ReadSettings(true);
    if (settings.empty()) return {};
    const int row = static_cast<int>(settings.front().startRow), firstCol = static_cast<int>(settings.front().startCol);
    const std::map<std::string, std::string> known = KnownHeadings(entry::OpenSharedConnection(m_.session));
    std::string mismatches;
    for (size_t k = 0; k < settings.size(); ++k) {
        const std::string heading = TrimBlanks(sheet.Text(row, firstCol + static_cast<int>(k)));
        auto found = known.find(heading);
        if (found == known.end()) found = known.find(suite::Lower(heading));
        // A heading copied from the import grid names its field in brackets: "存货编码(cinvcode)".
        if (found == known.end() && heading.find('(') != std::string::npos)
            found = known.find(suite::Lower(CaptionField(heading)));
        if (found == known.end() || suite::SameText(found->second, settings[k].field)) continue;
        const std::string wanted = !settings[k].itemName.empty() ? settings[k].itemName
                                   : settings[k].field == "cinvccode" ? "存货分类"
                                                                      : settings[k].field;
        mismatches += (mismatches.empty() ? "" : "; ") + ("第" + std::to_string(firstCol + static_cast<int>(k)) +
                                                          "列是[" + suite::EscapedText(heading) + "], 设置为[" + wanted + "]");
    }
    if (mismatches.empty()) return {};
    return "工作表第" + std::to_string(row) + "行的列标题与导入设置不一致: " + mismatches +
           "; 没有导入任何行, 请按导入设置排列工作表的列, 或修改EXCEL计划导入设置";
}

// The start row is the row of the sheet's headings; set to the first line of data, that line
// would be dropped without a word. A stored item's code or a number under the quantity is data.
std::string FrmExportExcel::HeadingsLookLikeData(const suite::Worksheet& sheet) {
    std::string why;
    for (int c = 1; c < gridCols_ && why.empty(); ++c) {
        const std::string text = TrimBlanks(sheet.Text(startRow_, startCol_ + c - 1));
        if (text.empty()) continue;
        const bool number = CaptionField(VSG1.TextMatrix(0, c)) == "iquantity" && ImportNumber(text).has_value();
        if (number || entry::RecordExists(m_.session, text, "inventory", "cinvcode"))
            why = "第" + std::to_string(startCol_ + c - 1) + "列[" + suite::EscapedText(text) + "]" +
                  (number ? "是数量" : "是存货编码");
    }
    if (why.empty()) return {};
    return "导入把工作表第" + std::to_string(startRow_) + "行当作列标题, 没有导入它, 但它像是一行数据(" + why +
           "); 起始行应是列标题所在的行: 请在数据上方加一行列标题, 或在EXCEL计划导入设置中改正起始行";
}

}  // namespace plan
