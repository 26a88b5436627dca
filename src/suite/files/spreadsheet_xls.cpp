// The old binary format, through the FreeXL library: the first worksheet, texts converted from
// the workbook's code page, dates as the library renders them, numbers under a format that fixes
// their digits as the sheet shows them, and the formulas' stored results, which the library does
// not read (the formats and the formula records read from the file itself).
#include <freexl.h>

#include "suite/base/error.h"
#include "suite/files/spreadsheet.h"
#include "suite/files/xls_layout.h"

namespace suite {
namespace {

std::string SheetName(const void* handle, unsigned short index) {
    const char* text = nullptr;
    if (freexl_get_worksheet_name(handle, index, &text) != FREEXL_OK || !text) return {};
    return text;
}

// Whether a sheet of another position holds any cell, looked at no further than the bounds of a
// read: a sheet that only names cells it formatted holds none.
bool HoldsCells(const void* handle, unsigned short index) {
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return false;
    size_t looked = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            if (++looked > kWorksheetCellLimit) return false;
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK && cell.type != FREEXL_CELL_NULL) return true;
        }
    return false;
}

// A cell as the sheet shows it; `formats` the number formats that fix digits, by (row, column).
std::string CellText(const FreeXL_CellValue& cell, const std::map<std::pair<int, int>, std::string>& formats,
                     int row, int col) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
        case FREEXL_CELL_DOUBLE: {
            const double value =
                cell.type == FREEXL_CELL_INT ? static_cast<double>(cell.value.int_value) : cell.value.double_value;
            std::string text;
            auto format = formats.find({row, col});
            if (format != formats.end()) text = FixedDigitsText(value, format->second);
            return text.empty() ? SpreadsheetNumberText(value) : text;
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return cell.value.text_value ? cell.value.text_value : "";
        default: return {};
    }
}

}  // namespace

Worksheet ReadXls(const std::string& path, const std::string& name) {
    const XlsLayout layout = ReadXlsLayout(path);
    if (layout.encrypted) RefuseProtected(name);
    // Nothing of a damaged file reaches the library, which trusts what the file says of itself.
    if (layout.damaged) RefuseDamaged(name);
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        throw Error(-1, "无法读取工作簿 " + name + ": 不是有效的 .xls 文件");
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};

    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        throw Error(-1, "无法读取工作簿 " + name + ": 工作簿中没有工作表");
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        throw Error(-1, "无法读取工作簿 " + name + ": 第一个工作表已损坏");
    if (rows > static_cast<unsigned int>(kWorksheetRowLimit))
        RefuseLongWorksheet(name);

    Worksheet sheet;
    sheet.file = name;
    sheet.sheetName = SheetName(handle, 0);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                throw Error(-1, "无法读取工作簿 " + name + ": 单元格已损坏");
            // A formula's cell is read from its record: the library reads none.
            if (layout.formulasWithoutResult.count({static_cast<int>(r) + 1, c + 1})) {
                sheet.PutFormulaWithoutResult(static_cast<int>(r) + 1, c + 1);
                if (layout.formulaTextsNotKept.count({static_cast<int>(r) + 1, c + 1}))
                    sheet.formulaTextsNotKept.insert({static_cast<int>(r) + 1, c + 1});
                continue;
            }
            const std::pair<int, int> at{static_cast<int>(r) + 1, c + 1};
            auto formula = layout.formulaTexts.find(at);
            sheet.Put(at.first, at.second,
                      formula != layout.formulaTexts.end() ? formula->second : CellText(cell, layout.formats, at.first, at.second));
        }
    }
    for (unsigned int other = 1; other < sheets && other <= 0xFFFF; ++other)
        if (HoldsCells(handle, static_cast<unsigned short>(other)))
            sheet.otherSheetsWithData.push_back(SheetName(handle, static_cast<unsigned short>(other)));
    return sheet;
}

}  // namespace suite
