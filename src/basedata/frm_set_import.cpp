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
        // The item code identifies an existing item, whatever a stored row says: shown as stored.
        for (int r = 1; r < VSG1.Rows() && VSG1.Cols() >= kColumns; ++r)
            if (VSG1.TextMatrix(r, kField) == "cinvcode") VSG1.SetTextMatrix(r, kCheckField, "1");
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

// A row whose field was taken away keeps no check or inventory-file setting. A row with a field
// shows what the save stores: 否 for a setting not chosen, and 是 as the check of the item code.
void FrmSet::ImportGridChanged() {
    const int row = VSG1.Row();
    if (row < VSG1.FixedRows() || row >= VSG1.Rows() || VSG1.Cols() < kColumns) return;
    const std::string& field = VSG1.TextMatrix(row, kField);
    if (field.empty()) {
        VSG1.SetTextMatrix(row, kCheckField, "");
        VSG1.SetTextMatrix(row, kInventoryItem, "");
        return;
    }
    if (field == "cinvcode") VSG1.SetTextMatrix(row, kCheckField, "1");
    for (int column : {kCheckField, kInventoryItem})
        if (VSG1.TextMatrix(row, column).empty()) VSG1.SetTextMatrix(row, column, "0");
}

std::string FrmSet::ImportCellRefusal(int row, int col, const std::string& value) const {
    if (row < 1 || row >= VSG1.Rows())
        return "导入设置没有第" + std::to_string(row) + "行: 表格有第1至" + std::to_string(VSG1.Rows() - 1) +
               "行, 每个可导入的项目一行";
    if (col != kField && col != kCheckField && col != kInventoryItem) {
        // The hidden columns hold what the boxes above the grid set for every row alike.
        static const std::pair<int, const char*> kHeldElsewhere[] = {
            {1, "行的顺序由表格中行的先后决定"},  {3, "开始行号在 Text1 填写, 各行相同"},
            {4, "开始列号在 Text2 填写, 各行相同"}, {6, "流水号长度在 txtLen 填写, 各行相同"},
            {8, "流水号定长由 chk 勾选, 各行相同"}};
        std::string why = "可填写的列: cname 按顺序导入的项目, ccaption 检验存货编码列, ibase 存货档案项";
        for (const auto& [column, held] : kHeldElsewhere)
            if (column == col) why = held;
        return "导入设置的第" + std::to_string(col) + "列不能填写: " + why;
    }
    const std::vector<suite::ItemName> fields = ImportFields();
    auto caption = [&](const std::string& field) {
        for (const suite::ItemName& f : fields)
            if (f.key == field) return f.caption;
        return field;
    };
    if (col == kField) {
        for (int other = 1; other < VSG1.Rows() && !value.empty(); ++other)
            if (other != row && VSG1.TextMatrix(other, kField) == value)
                return "项目[" + caption(value) + "]已在第" + std::to_string(other) +
                       "行: 每个项目只能导入一次, 要移动它请先清空第" + std::to_string(other) + "行 (cell " +
                       std::to_string(other) + " cname)";
        return {};
    }
    const std::string what = col == kCheckField ? "检验存货编码列" : "存货档案项";
    const std::string field = VSG1.TextMatrix(row, kField);
    if (field.empty())
        return "第" + std::to_string(row) + "行还没有导入的项目, " + what + "无从设置: 请先选择项目 (cell " +
               std::to_string(row) + " cname 项目)";
    const bool yes = value == "1" || value == "是", no = value == "0" || value == "否";
    if (!yes && !no) return what + "只能是 是 或 否 (1 或 0): " + value;
    if (col == kCheckField && field == "cinvcode" && no)
        return "存货编码总是检验存货编码列 (导入用它查找已有存货), 不能设为否";
    return {};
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
