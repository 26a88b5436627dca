// The import tab's fields and what a save of it changes: the fields a column may take (the grid's
// list, shown by `keys` and checked when typed), and the settings as stored against those shown,
// so that the save names what it changed.
#include <tuple>

#include "basedata/frm_set.h"
#include "basedata/window_support.h"
#include "suite/base/error.h"
#include "suite/base/text_table.h"

namespace basedata {
namespace {

constexpr int kCheckField = FrmSet::kCheckField, kInventoryItem = FrmSet::kInventoryItem;

// The layout of the import as the table stores it or the tab shows it.
struct ImportLayout {
    long long startRow = 0, startCol = 0, serial = 0;
    bool fixedLength = false;
    std::vector<std::tuple<std::string, bool, bool>> columns;  // field, check field, inventory item
};

ImportLayout StoredLayout(suite::Connection& conn) {
    ImportLayout layout;
    for (suite::Recordset rows = conn.Query("select * from qv_std order by id"); !rows.Eof(); rows.MoveNext()) {
        if (layout.columns.empty()) {
            layout.startRow = WholeNumberOf(rows.Text("row"));
            layout.startCol = WholeNumberOf(rows.Text("col"));
            layout.serial = WholeNumberOf(rows.Text("ilen"));
            layout.fixedLength = WholeNumberOf(rows.Text("ilength")) == 1;
        }
        layout.columns.emplace_back(rows.Text("cname"), WholeNumberOf(rows.Text("ccaption")) == 1,
                                    WholeNumberOf(rows.Text("ibase")) == 1);
    }
    return layout;
}

// The captions of the columns of one kind: every field, the check fields or the inventory items.
std::string Captions(const ImportLayout& layout, int which, const std::vector<suite::ItemName>& fields) {
    std::string text;
    for (const auto& [field, check, inventory] : layout.columns) {
        if ((which == kCheckField && !check) || (which == kInventoryItem && !inventory)) continue;
        std::string caption = field;
        for (const suite::ItemName& f : fields)
            if (f.key == field) caption = f.caption;
        text += (text.empty() ? "" : ", ") + caption;
    }
    return text.empty() ? "无" : text;
}

}  // namespace

std::vector<suite::ItemName> FrmSet::ImportFields() const {
    std::vector<suite::ItemName> fields;
    if (VSG1.Cols() <= kField) return fields;
    // The grid's list: "|#key;caption|#key;caption…"
    const std::string& list = VSG1.ColComboList(kField);
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find('|', at);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(at, end - at);
        const size_t semicolon = entry.find(';');
        if (entry.size() > 1 && entry[0] == '#' && semicolon != std::string::npos)
            fields.push_back({entry.substr(1, semicolon - 1), entry.substr(semicolon + 1), true});
        at = end + 1;
    }
    return fields;
}

std::string FrmSet::ImportFieldsTable() const {
    std::vector<std::vector<std::string>> rows{{"导入设置的列可选的项目", "名称", "键"}};
    for (const suite::ItemName& field : ImportFields()) rows.push_back({"", field.caption, field.key});
    return suite::DrawTextTable(rows);
}

std::string FrmSet::ImportFieldNamed(const std::string& name) const {
    if (name.empty()) return name;  // takes the field away
    return suite::NamedItemKey(ImportFields(), name, "导入设置的列");
}

std::vector<std::string> FrmSet::ImportSettingsChanges() {
    if (VSG1.Cols() < kColumns) return {};
    ImportLayout shown;
    shown.startRow = WholeNumberOf(Text1.Text);
    shown.startCol = WholeNumberOf(Text2.Text);
    shown.serial = WholeNumberOf(txtLen.Text);
    shown.fixedLength = chk.Checked();
    for (int i = 1; i < VSG1.Rows(); ++i) {
        const std::string& field = VSG1.TextMatrix(i, kField);
        if (field.empty()) continue;
        // The item code always identifies an existing item, as the save stores it.
        shown.columns.emplace_back(field, field == "cinvcode" || WholeNumberOf(VSG1.TextMatrix(i, kCheckField)) == 1,
                                   WholeNumberOf(VSG1.TextMatrix(i, kInventoryItem)) == 1);
    }
    const ImportLayout stored = StoredLayout(entry::OpenSharedConnection(m_.session));
    // Without a column nothing is stored, whatever the boxes show.
    if (shown.columns.empty() && stored.columns.empty()) return {};
    std::vector<std::string> changes;
    auto number = [&](const char* what, long long was, long long now) {
        if (stored.columns.empty() || was != now) changes.push_back(std::string(what) + " " + std::to_string(now));
    };
    number("开始行号", stored.startRow, shown.startRow);
    number("开始列号", stored.startCol, shown.startCol);
    number("流水号长度", stored.serial, shown.serial);
    if (stored.columns.empty() || stored.fixedLength != shown.fixedLength)
        changes.push_back(std::string("流水号定长 ") + (shown.fixedLength ? "是" : "否"));
    const std::vector<suite::ItemName> fields = ImportFields();
    const std::pair<int, const char*> kinds[] = {
        {kField, "导入的列"}, {kCheckField, "检验存货编码列"}, {kInventoryItem, "存货档案项"}};
    for (const auto& [which, what] : kinds) {
        const std::string now = Captions(shown, which, fields);
        if (Captions(stored, which, fields) != now) changes.push_back(std::string(what) + " " + now);
    }
    return changes;
}

}  // namespace basedata
