// The options dialog's tab "EXCEL计划导入设置": the layout of the spreadsheet import in qv_std,
// one row per imported column in ascending id. Grid columns after the fixed column 0 follow the
// table's: 1 id, 2 cname, 3 row, 4 col, 5 ccaption, 6 ilen, 7 ibase, 8 ilength.
#include <algorithm>

#include "basedata/frm_set.h"
#include "basedata/window_support.h"
#include "suite/base/error.h"

namespace basedata {

void FrmSet::LoadImportSettings() {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    try {
        suite::Recordset rows = conn.Query("select * from qv_std order by id");
        if (!rows.Eof()) {
            Text1.Text = rows.Text("row");
            Text2.Text = rows.Text("col");
            txtLen.Text = rows.Text("ilen");
            chk.SetValue(WholeNumberOf(rows.Text("ilength")) == 1 ? suite::vbChecked : suite::vbUnchecked);
        }
        VSG1.SetDataSource(rows);
    } catch (const suite::Error&) {
        // An unreadable table leaves the boxes and the grid as they are; the lists are still set.
    }
    FillImportFieldLists();
}

void FrmSet::FillImportFieldLists() {
    suite::Recordset fields = entry::OpenSharedConnection(m_.session).Query(
        "select distinct fieldname,carditemname,coy from VoucherItems where cardnum='7201' "
        " and substr(carditemname,1,4)<>'存货自由' and cannotselect=0 and cardsection='b' order by coy");
    std::string list = "|#cinvccode;存货分类|";
    for (const auto& row : fields.Rows()) list += "#" + row[0].Text() + ";" + row[1].Text() + "|";
    list.pop_back();
    if (VSG1.Cols() < kColumns) VSG1.SetCols(kColumns);
    VSG1.SetColComboList(kField, list);
    VSG1.SetColComboList(kCheckField, "#0;否|#1;是");
    VSG1.SetColComboList(kInventoryItem, "#0;否|#1;是");
    VSG1.SetRows(static_cast<int>(fields.RecordCount()) + 1);
    VSG1.SetColWidth(0, 500);
    VSG1.SetTextMatrix(0, kField, "按顺序导入的项目");
    VSG1.SetTextMatrix(0, kCheckField, "检验存货编码列");
    VSG1.SetTextMatrix(0, kInventoryItem, "存货档案项");
    for (int c = 1; c < VSG1.Cols(); ++c) VSG1.SetColWidth(c, 0);
    VSG1.SetColWidth(kField, 2900);
    VSG1.SetColWidth(kCheckField, 1600);
    VSG1.SetColWidth(kInventoryItem, 1400);
}

// A row whose field was taken away keeps no check or inventory-file setting.
void FrmSet::ImportGridChanged() {
    const int row = VSG1.Row();
    if (row < VSG1.FixedRows() || row >= VSG1.Rows() || VSG1.Cols() < kColumns) return;
    if (!VSG1.TextMatrix(row, kField).empty()) return;
    VSG1.SetTextMatrix(row, kCheckField, "");
    VSG1.SetTextMatrix(row, kInventoryItem, "");
}

bool FrmSet::SaveImportSettings(std::string& err) {
    if (txtLen.Text.empty() || Text2.Text.empty() || Text1.Text.empty()) {
        Tell("开始行列信息、流水号信息为必填写项!");
        return false;
    }
    if (WholeNumberOf(txtLen.Text) < 3) {
        Tell("流水号长度不能小于3!");
        return false;
    }
    try {
        if (VSG1.Cols() < kColumns) VSG1.SetCols(kColumns);
        const std::vector<suite::ItemName> fields = ImportFields();
        for (int i = 1; i < VSG1.Rows(); ++i) {
            const std::string& field = VSG1.TextMatrix(i, kField);
            if (field.empty()) continue;
            // A field no column may take would only be refused by the import, far from here.
            if (std::none_of(fields.begin(), fields.end(), [&](const suite::ItemName& f) { return f.key == field; })) {
                err = "第" + std::to_string(i) + "行的项目[" + field + "]不能导入, 请在列表中选择 (keys 列出可导入的项目)";
                return false;
            }
            for (int j = 1; j < VSG1.Rows(); ++j)
                if (j != i && VSG1.TextMatrix(j, kField) == field) {
                    err = "第" + std::to_string(i) + "行记录有重复数据!";
                    return false;
                }
        }
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        conn.Execute("delete from QV_STD");
        const long long startRow = WholeNumberOf(Text1.Text), startCol = WholeNumberOf(Text2.Text);
        const long long serial = WholeNumberOf(txtLen.Text), fixedLength = chk.Checked() ? 1 : 0;
        for (int i = 1; i < VSG1.Rows(); ++i) {
            const std::string field = VSG1.TextMatrix(i, kField);
            // The item code always identifies an existing item.
            if (field == "cinvcode") VSG1.SetTextMatrix(i, kCheckField, "1");
            if (field.empty()) continue;
            conn.Execute(
                "insert into QV_STD (cname,\"row\",\"col\",ccaption,ilen,ibase,ilength) values (?,?,?,?,?,?,?)",
                {field, startRow, startCol, std::to_string(WholeNumberOf(VSG1.TextMatrix(i, kCheckField))), serial,
                 WholeNumberOf(VSG1.TextMatrix(i, kInventoryItem)), fixedLength});
        }
        return true;
    } catch (const suite::Error& e) {
        err = e.Description();
        return false;
    }
}

}  // namespace basedata
