// The import window's tests: import settings, workbooks written by the tests, and each row's
// code with its colour.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "plan/window/frm_export_excel.h"
#include "plan_window/plan_window_fixture.h"
#include "support/workbooks.h"

namespace plantest {

class SpreadsheetImportTest : public PlanWindowTest {
protected:
    // Settings rows: field, key flag, record flag; start row and column, serial width, code-length
    // mode.
    void Settings(const std::vector<std::tuple<std::string, int, int>>& fields, int row = 1, int col = 1,
                  int width = 3, int codeLength = 0) {
        account.Db().Execute("delete from qv_std");
        for (const auto& [field, key, base] : fields)
            account.Db().Execute(
                "insert into qv_std (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values (?,?,?,?,?,?,?)",
                {field, (long long)row, (long long)col, std::to_string(key), (long long)width, (long long)base,
                 (long long)codeLength});
    }
    // The import window with a workbook of these rows (tab-separated) read into it.
    std::shared_ptr<plan::FrmExportExcel> Read(const std::vector<std::string>& rows, int firstRow = 0,
                                               int firstCol = 0) {
        testsupport::WriteXlsxRows(folder.File("rows.xlsx"), rows, firstRow, firstCol);
        auto w = std::make_shared<plan::FrmExportExcel>(*station.state);
        w->EnsureLoaded();
        w->ReadWorkbook(folder.File("rows.xlsx").string());
        return w;
    }
    // Each data row as "code colour" (colour 红, 绿, 灰 or -).
    static std::vector<std::string> Codes(const plan::FrmExportExcel& w) {
        std::vector<std::string> out;
        for (int r = 1; r < w.VSG1.Rows(); ++r) {
            auto c = w.VSG1.CellBackColor(r, w.CodeColumn());
            const char* colour = !c                                 ? "-"
                                 : *c == plan::kNewCodeColour      ? "红"
                                 : *c == plan::kFoundCodeColour    ? "绿"
                                 : *c == plan::kRefusedCodeColour  ? "灰"
                                                                   : "?";
            out.push_back(w.VSG1.TextMatrix(r, w.CodeColumn()) + " " + colour);
        }
        return out;
    }
    testsupport::ScratchFolder folder;
};

using Strings = std::vector<std::string>;

}  // namespace plantest
