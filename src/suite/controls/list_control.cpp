/*
 * Holds a list's rows, column layout, formats and marks over one grid, body_, whose row 0 carries
 * the captions. Each way of loading rows binds the columns first, fills the grid, then ends in
 * RowsBound, which resets the current row and applies the layout. The layout and formats outlive
 * the rows: ApplyLayout derives every column's caption, width, order and format from them again
 * after each load and each change to either.
 */
#include "suite/controls/list_control.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/base/number_format.h"
#include "suite/base/session.h"
#include "suite/base/text.h"
#include "suite/db/xml_document.h"

namespace suite {
namespace {

// The fallback serves only a missing attribute; one that is present but empty, or holds other
// text, counts as false.
bool Flag(const pugi::xml_node& n, const char* name, bool fallback) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    std::string v = a.value();
    return v == "1" || v == "-1" || strcasecmp(v.c_str(), "true") == 0;
}

}  // namespace

void ListControl::CheckRow(int row) const {
    if (row < 0 || row >= RowCount()) throw Error(381, "无效的行号: " + std::to_string(row));
}

void ListControl::CheckCol(int col) const {
    if (col < 0 || col >= ColCount()) throw Error(381, "无效的列号: " + std::to_string(col));
}

void ListControl::BindColumns(const std::vector<FieldInfo>& fields, size_t rows) {
    columns_.assign(fields.size(), ListColumn{});
    columnOf_.clear();
    for (size_t c = 0; c < fields.size(); ++c) {
        columns_[c].field = fields[c];
        // emplace leaves an existing entry alone, so of two fields with one name the first column
        // keeps the key. ApplyLayout relies on this to find duplicates.
        columnOf_.emplace(Lower(fields[c].name), static_cast<int>(c));
    }

    // Refilled in place: a window may hold the body grid across pages.
    body_.SetRows(0);
    body_.SetCols(static_cast<int>(fields.size()));
    // One row more than the data, for the captions: 20 records make 21 grid rows.
    body_.SetRows(static_cast<int>(rows) + 1);
    body_.SetFixedRows(body_.Rows() > 0 ? 1 : 0);
    body_.SetFixedCols(0);
    for (size_t c = 0; c < fields.size(); ++c) body_.SetColDataType(static_cast<int>(c), fields[c].type);
}

void ListControl::RowsBound() {
    // Row 1 is the first data row; with the caption row alone the current row is 0.
    current_ = RowCount() > 1 ? 1 : 0;
    if (RowCount() > 0) body_.SetRow(current_);
    ApplyLayout();
}

void ListControl::SetRecordset(Recordset& rows) {
    const auto& fields = rows.Fields();
    BindColumns(fields, rows.Rows().size());
    for (size_t r = 0; r < rows.Rows().size(); ++r) {
        const auto& values = rows.Rows()[r];
        // Record r goes to grid row r + 1, below the captions. The smaller of the two sizes keeps
        // a record with fewer values than fields from being read past its end.
        body_.SetRowCells(static_cast<int>(r) + 1,
                          FlexGrid::Cells::Of(std::min(fields.size(), values.size()), [&](size_t c) {
                              const FieldValue& v = values[c];
                              return suite::CellText(v.Text(), v.IsNull());
                          }));
    }
    RowsBound();
}

void ListControl::ShowQuery(Connection& conn, const std::string& sql, const Params& params,
                            const Connection::SqlRowSink& eachRow) {
    // The columns are bound when the query announces its fields, with the caption row alone, so
    // that each row read can be appended beneath it.
    const std::vector<FieldInfo> fields = conn.ReadRows(
        sql, params, [&](const std::vector<FieldInfo>& declared) { BindColumns(declared, 0); },
        [&](const SqlRow& row) {
            body_.AppendValues(row);
            if (eachRow) eachRow(row);
        });
    // A computed column is typed by its first value, known only now.
    for (size_t c = 0; c < fields.size() && c < columns_.size(); ++c) {
        columns_[c].field.type = fields[c].type;
        body_.SetColDataType(static_cast<int>(c), fields[c].type);
    }
    RowsBound();
}

void ListControl::ShowRows(const std::vector<FieldInfo>& fields, std::vector<FlexGrid::Cells> rows) {
    BindColumns(fields, 0);
    // After binding no rows RowCount() is 1, the end of the list, so three rows get the positions
    // 1, 1, 1 and are appended in their order.
    std::vector<int> atEnd(rows.size(), RowCount());
    InsertRows(atEnd, std::move(rows));
}

void ListControl::InsertRows(const std::vector<int>& before, std::vector<FlexGrid::Cells> rows) {
    body_.InsertRows(before, std::move(rows));
    // This also moves the current row back to the first data row, wherever it stood before the
    // insertion.
    RowsBound();
}

void ListControl::TypeColumnsFrom(const std::vector<FieldInfo>& fields) {
    for (size_t c = 0; c < fields.size() && c < columns_.size(); ++c) {
        // A type already known is kept, and a column the given fields cannot type either stays as
        // it is.
        if (columns_[c].field.type != adEmpty || fields[c].type == adEmpty) continue;
        columns_[c].field.type = fields[c].type;
        body_.SetColDataType(static_cast<int>(c), fields[c].type);
    }
}

void ListControl::SetColumnLayout(const std::string& layoutXml) {
    pugi::xml_document doc;
    // Gathered apart and moved into layout_ only at the end, so malformed text that throws leaves
    // the old layout in force. An empty text gives an empty layout, under which columns show by
    // their field names.
    std::vector<LayoutEntry> entries;
    if (!layoutXml.empty()) {
        std::string error;
        if (!LoadXml(doc, layoutXml, &error)) Broken("栏目格式错误: " + error);
        int position = 0;
        for (const pugi::xml_node& n : SelectNodes(doc, "//ColSet")) {
            LayoutEntry e;
            e.field = n.attribute("cFieldName").value();
            if (e.field.empty()) e.field = n.attribute("cFld").value();
            e.caption = n.attribute("cCaption").value();
            e.shown = Flag(n, "bShow", true);
            e.canModify = Flag(n, "CanModify", false);
            e.referType = n.attribute("ReferType").value();
            e.pointBit = n.attribute("cPointBit").value();
            e.width = n.attribute("iWidth") ? n.attribute("iWidth").as_int() : 1200;
            // Without iOrder an entry takes its place among the ColSet elements, counted from 0.
            // Entries dropped for want of a field name still count.
            e.order = n.attribute("iOrder") ? n.attribute("iOrder").as_int() : position;
            ++position;
            if (!e.field.empty()) entries.push_back(std::move(e));
        }
    }
    layout_ = std::move(entries);
    ApplyLayout();
}

// Rebuilds all layout-derived column state from layout_ and formats_, so it can be run again at
// any time. It needs columns_ and the grid's columns to agree in number, as BindColumns leaves
// them.
void ListControl::ApplyLayout() {
    int maxOrder = 0;
    for (const LayoutEntry& e : layout_) maxOrder = std::max(maxOrder, e.order);
    for (size_t c = 0; c < columns_.size(); ++c) {
        ListColumn& col = columns_[c];
        const std::string& key = col.field.name;
        // The first entry for a field wins when the layout names it twice.
        auto entry = std::find_if(layout_.begin(), layout_.end(), [&](const LayoutEntry& e) {
            return strcasecmp(e.field.c_str(), key.c_str()) == 0;
        });
        // ColIndex gives the first column of a name, so any later column of that name differs from
        // it and is hidden, even if the layout shows the field.
        bool duplicate = ColIndex(key) != static_cast<int>(c);
        col.inLayout = entry != layout_.end();
        col.caption = col.inLayout && !entry->caption.empty() ? entry->caption : key;
        col.shown = !duplicate && (!col.inLayout || entry->shown);
        col.width = col.inLayout ? entry->width : 1200;
        // Columns outside the layout sort after all laid-out ones, in field order: with a highest
        // order of 7, column 2 gets 10.
        col.order = col.inLayout ? entry->order : maxOrder + 1 + static_cast<int>(c);
        col.canModify = col.inLayout && entry->canModify;
        col.referType = col.inLayout ? entry->referType : std::string();
        col.pointBit = col.inLayout ? entry->pointBit : std::string();
        int i = static_cast<int>(c);
        if (body_.Rows() > 0) body_.SetTextMatrix(0, i, col.caption);
        // Width 0 is kept for hidden columns, so a shown column whose layout width is 0 or less
        // gets 1.
        body_.SetColWidth(i, col.shown ? std::max(col.width, 1) : 0);
        body_.SetColFormat(i, ColumnFormat(key));
        // A format set by key goes first; otherwise the decimals make one: 2 gives "0.00" and 0
        // gives "0". A negative count leaves the column unformatted.
        if (body_.ColFormat(i).empty() && Digits(i) >= 0)
            body_.SetColFormat(i, Digits(i) == 0 ? "0" : "0." + std::string(static_cast<size_t>(Digits(i)), '0'));
    }
}

void ListControl::SetColumnFormat(const std::string& fieldKey, const std::string& format) {
    formats_[Lower(fieldKey)] = format;
    ApplyLayout();
}

std::string ListControl::ColumnFormat(const std::string& fieldKey) const {
    auto it = formats_.find(Lower(fieldKey));
    return it == formats_.end() ? std::string() : it->second;
}

void ListControl::RefreshList() {
    // The logged count leaves out the caption row.
    if (site_.log) site_.log->Append("ListControl", "RefreshList", {ListTitle}, std::to_string(RowCount() - 1));
}

// Decimals shown: the column's format, else the layout's decimals of a number column.
int ListControl::Digits(int col) const {
    const ListColumn& c = columns_[static_cast<size_t>(col)];
    int digits = FormatDigits(ColumnFormat(c.field.name));
    // Only a text made wholly of digits is converted; "-1" or "2a" leaves the count negative,
    // which ApplyLayout takes as no format.
    if (digits < 0 && c.referType == "2" && !c.pointBit.empty() &&
        c.pointBit.find_first_not_of("0123456789") == std::string::npos)
        digits = std::atoi(c.pointBit.c_str());
    return digits;
}

void ListControl::SetCurrentRow(int row) {
    CheckRow(row);
    current_ = row;
    // The grid has a current row of its own, which must move together with current_.
    body_.SetRow(row);
}

std::string ListControl::CellText(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    return body_.TextMatrix(row, col);
}

void ListControl::SetCellText(int row, int col, const std::string& text) {
    CheckRow(row);
    CheckCol(col);
    // The column's caption is kept in step with the cell. It lasts until the next ApplyLayout,
    // which takes the caption from the layout or the field name again.
    if (row == 0) columns_[static_cast<size_t>(col)].caption = text;
    body_.SetTextMatrix(row, col, text);
}

std::string ListControl::ShownText(int row, int col) const {
    CheckRow(row);
    CheckCol(col);
    return body_.DisplayText(row, col);
}

int ListControl::ColIndex(const std::string& fieldKey) const {
    auto found = columnOf_.find(Lower(fieldKey));
    return found == columnOf_.end() ? -1 : found->second;
}

std::string ListControl::ColKey(int col) const {
    CheckCol(col);
    return columns_[static_cast<size_t>(col)].field.name;
}

bool ListControl::ColShown(int col) const {
    CheckCol(col);
    return columns_[static_cast<size_t>(col)].shown;
}

bool ListControl::ColCanModify(int col) const {
    CheckCol(col);
    return columns_[static_cast<size_t>(col)].canModify;
}

std::vector<int> ListControl::ShownColumns() const {
    std::vector<int> shown;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].shown) shown.push_back(static_cast<int>(c));
    // Stable, so columns with equal orders stay in field order.
    std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
        return columns_[static_cast<size_t>(a)].order < columns_[static_cast<size_t>(b)].order;
    });
    return shown;
}

void ListControl::RowXml(int row, pugi::xml_document& out) const {
    CheckRow(row);
    std::vector<FieldInfo> fields;
    std::vector<FieldValue> values;
    for (size_t c = 0; c < columns_.size(); ++c) {
        fields.push_back(columns_[c].field);
        int col = static_cast<int>(c);
        // A NULL cell becomes a null value rather than an empty text, so the two stay distinct in
        // the XML. The caption row is always written as text.
        values.push_back(row > 0 && body_.CellIsNull(row, col)
                             ? FieldValue()
                             : FieldValue(FieldValue::Kind::Text, body_.TextMatrix(row, col)));
    }
    SaveRecordset(Recordset(std::move(fields), {std::move(values)}), out);
}

std::string ListControl::RowXml(int row) const {
    pugi::xml_document doc;
    RowXml(row, doc);
    return XmlText(doc);
}

bool ListControl::IsMarked(int row) const {
    int mark = MarkColumn();
    // The mark column is tested first because CellText throws for column -1. The caption row never
    // counts as marked.
    return mark >= 0 && row > 0 && CellText(row, mark) == kMarked;
}

void ListControl::SelectAll() {
    int mark = MarkColumn();
    if (mark < 0) return;
    // Starts at 1 to spare the mark column's caption.
    for (int r = 1; r < RowCount(); ++r) body_.SetTextMatrix(r, mark, kMarked);
}

void ListControl::SelectNone() {
    int mark = MarkColumn();
    if (mark < 0) return;
    for (int r = 1; r < RowCount(); ++r) body_.SetTextMatrix(r, mark, "");
}

}  // namespace suite
