/*
 * Gathers column values for a header and its lines in memory and writes them as rows when asked.
 * The table description passed to the builder supplies the table and column names, so the same
 * calls serve different kinds of document. Keys and parent links are filled in at insertion, on
 * copies of the gathered rows.
 */
#include "support/document_builder.h"

#include <stdexcept>

namespace testsupport {

DocumentLine::DocumentLine(long long key) : key_(key) {}

DocumentLine& DocumentLine::Item(const std::string& inv) {
    // Kept apart from the row because the column's name is known only once the line meets its
    // document's tables.
    item_ = inv;
    return *this;
}

DocumentLine& DocumentLine::Quantity(const std::string& quantity) {
    quantity_ = quantity;
    return *this;
}

DocumentLine& DocumentLine::Pieces(const std::string& pieces) {
    row_.SetText("inum", pieces);
    return *this;
}

DocumentLine& DocumentLine::ForPlanLine(const std::string& planCode, const std::string& planLine) {
    row_.SetText("cdefine29", planCode);
    row_.SetText("cdefine30", planLine);
    return *this;
}

DocumentLine& DocumentLine::Set(const std::string& column, suite::Param value) {
    row_.Set(column, std::move(value));
    return *this;
}

// Both references are kept, so the connection and the table description must outlive the builder.
DocumentBuilder::DocumentBuilder(suite::Connection& db, const DocumentTables& tables) : db_(db), tables_(tables) {}

DocumentBuilder& DocumentBuilder::Id(long long id) {
    id_ = id;
    return *this;
}
DocumentBuilder& DocumentBuilder::Code(const std::string& code) { return Set(tables_.code, code); }
DocumentBuilder& DocumentBuilder::Date(const std::string& date) { return Set(tables_.date, date); }

DocumentBuilder& DocumentBuilder::Set(const std::string& column, suite::Param value) {
    header_.Set(column, std::move(value));
    return *this;
}

DocumentBuilder& DocumentBuilder::Line(DocumentLine line) {
    lines_.push_back(std::move(line));
    return *this;
}

long long DocumentBuilder::Insert() {
    const long long id = id_ ? *id_ : NextKey(db_, tables_.header, tables_.headerKey);
    RowValues header = header_;
    header.Set(tables_.headerKey, id);
    // A code set by the caller wins. Otherwise prefix "CK" and id 51 give "CK51".
    if (tables_.codePrefix && !header.Find(tables_.code)) header.Set(tables_.code, tables_.codePrefix + std::to_string(id));
    header.InsertInto(db_, tables_.header);
    InsertLinesOf(id);
    return id;
}

void DocumentBuilder::InsertLines() {
    if (!id_) throw std::logic_error("lines of which document?");
    InsertLinesOf(*id_);
}

void DocumentBuilder::InsertLinesOf(long long id) {
    for (const DocumentLine& line : lines_) {
        RowValues row = line.row_;
        // The next free key is asked for line by line, after the line before has been inserted, so
        // that row is already there to be counted.
        if (tables_.lineKey) row.Set(tables_.lineKey, line.key_ ? line.key_ : NextKey(db_, tables_.lines, tables_.lineKey));
        row.Set(tables_.lineParent, id);
        if (line.item_ && tables_.item) row.SetText(tables_.item, *line.item_);
        if (line.quantity_ && tables_.quantity) row.SetText(tables_.quantity, *line.quantity_);
        row.InsertInto(db_, tables_.lines);
    }
}

}  // namespace testsupport
