/*
 * Loads, edits and renders one column layout at a time. Init opens the service's own connection,
 * Load puts a layout into layout_, and ShowDialog, LayoutXml, SelectFields and OrderBy then work
 * on that copy without reading the table again. The two free functions do the table work on
 * whatever connection they are given, and the service calls them with its own. Loading, or saving
 * a confirmed dialog, before a successful Init throws.
 */
#include "suite/base/check.h"
#include "suite/services/column_sets.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace suite {
namespace {

constexpr const char* kComponent = "ColumnSets";

}  // namespace

// Ties in iorder are settled by irow, so columns that share a position come back in a fixed
// sequence, which the stable sorts further down preserve.
std::optional<ColumnLayout> LoadColumnLayout(Connection& conn, const std::string& key, const std::string& userId) {
    Recordset rs = conn.Query(
        "SELECT cfield, ccaption, bshow, iwidth, iorder, bcanmodify, crefertype, cpointbit, isortorder, bsortdesc "
        "FROM suite_column_layout WHERE ckey = ? AND cuser_id = ? ORDER BY iorder, irow",
        {key, userId});
    // Having no rows is the one sign of a missing layout, so a layout stored without columns reads
    // back as absent.
    if (rs.Eof()) return std::nullopt;
    ColumnLayout layout{key, {}};
    for (; !rs.Eof(); rs.MoveNext()) {
        LayoutColumn c;
        c.field = rs.Text("cfield");
        c.caption = rs.Text("ccaption");
        c.shown = rs.Field("bshow").Int() != 0;
        c.width = static_cast<int>(rs.Field("iwidth").Int());
        c.order = static_cast<int>(rs.Field("iorder").Int());
        c.canModify = rs.Field("bcanmodify").Int() != 0;
        c.referType = rs.Text("crefertype");
        c.pointBit = rs.Text("cpointbit");
        c.sortOrder = static_cast<int>(rs.Field("isortorder").Int());
        c.sortDescending = rs.Field("bsortdesc").Int() != 0;
        layout.columns.push_back(std::move(c));
    }
    return layout;
}

// Replaces the stored layout as a whole: the old rows go first, so a column no longer in the
// layout leaves nothing behind. Delete and inserts share one transaction, and a failure part way
// brings the old rows back before the error is passed on.
void StoreColumnLayout(Connection& conn, const ColumnLayout& layout, const std::string& userId) {
    conn.BeginTrans();
    try {
        conn.Execute("DELETE FROM suite_column_layout WHERE ckey = ? AND cuser_id = ?", {layout.key, userId});
        for (const auto& c : layout.columns)
            conn.Execute(
                "INSERT INTO suite_column_layout (ckey, cuser_id, cfield, ccaption, bshow, iwidth, iorder, "
                "bcanmodify, crefertype, cpointbit, isortorder, bsortdesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {layout.key, userId, c.field, c.caption, static_cast<long long>(c.shown),
                 static_cast<long long>(c.width), static_cast<long long>(c.order), static_cast<long long>(c.canModify),
                 c.referType, c.pointBit, static_cast<long long>(c.sortOrder),
                 static_cast<long long>(c.sortDescending)});
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

// Reports a failed open by its result instead of throwing. The user id is taken over in both
// cases.
bool LocalColumnSets::Init(const std::string& connString, const std::string& userId) {
    bool ok = true;
    try {
        db_ = OpenConnection(connString);
    } catch (const Error&) {
        // Drops a connection from an earlier Init, so later calls fail in Db() rather than read
        // the previous account.
        db_.reset();
        ok = false;
    }
    userId_ = userId;
    log_.Append(kComponent, "Init", {connString, userId}, ok ? "true" : "false");
    return ok;
}

// Gate for the methods that touch the database: it turns a missing connection into an error
// instead of a null dereference.
Connection& LocalColumnSets::Db() {
    Require(db_ != nullptr, "栏目设置服务未初始化");
    return *db_;
}

// The user's own layout wins as a whole; the default is asked for only when he has none, and the
// two are never merged column by column. The reserved numbers are just logged.
bool LocalColumnSets::Load(const std::string& key, int reserved1, int reserved2) {
    std::optional<ColumnLayout> found = LoadColumnLayout(Db(), key, userId_);
    if (!found) found = LoadColumnLayout(Db(), key, kDefaultLayoutUser);
    // Set even when nothing was found, so the select list and order text do not go on describing
    // the key loaded before.
    layout_ = found.value_or(ColumnLayout{key, {}});
    log_.Append(kComponent, "Load", {key, std::to_string(reserved1), std::to_string(reserved2)},
                found ? "true" : "false");
    return found.has_value();
}

// Saves under the current user even if the layout shown was the default, so the next Load of this
// key finds his own copy first. A cancelled dialog changes neither the table nor layout_.
bool LocalColumnSets::ShowDialog() {
    std::optional<ColumnLayout> edited = ui_.ColumnDialog(layout_.key, layout_);
    if (edited) {
        // Only the person's settings are taken over, column by column.
        ColumnLayout next = layout_;
        for (auto& c : next.columns) {
            auto it = std::find_if(edited->columns.begin(), edited->columns.end(),
                                   [&](const LayoutColumn& e) { return e.field == c.field; });
            // A column the dialog did not return keeps its settings. One that it returned but the
            // layout lacks is ignored, since the loop runs over the stored columns.
            if (it == edited->columns.end()) continue;
            c.shown = it->shown;
            c.width = it->width;
            c.order = it->order;
            c.sortOrder = it->sortOrder;
            c.sortDescending = it->sortDescending;
        }
        // Stored before layout_ is replaced: if the store throws, memory still matches the table.
        StoreColumnLayout(Db(), next, userId_);
        layout_ = std::move(next);
    }
    log_.Append(kComponent, "ShowDialog", {layout_.key}, edited ? "true" : "false");
    return edited.has_value();
}

// Hidden columns are written too, with bShow "0", so the reader gets the full layout and not just
// the visible part.
std::string LocalColumnSets::LayoutXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("ColumnSets");
    root.append_attribute("key") = layout_.key.c_str();
    std::vector<LayoutColumn> columns = layout_.columns;
    // Sorts a copy, leaving layout_ in loaded order; columns with equal order keep their loaded
    // sequence.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const LayoutColumn& a, const LayoutColumn& b) { return a.order < b.order; });
    for (const auto& c : columns) {
        pugi::xml_node n = root.append_child("ColSet");
        n.append_attribute("cCaption") = c.caption.c_str();
        n.append_attribute("CanModify") = c.canModify ? "1" : "0";
        n.append_attribute("ReferType") = c.referType.c_str();
        n.append_attribute("cPointBit") = c.pointBit.c_str();
        n.append_attribute("cFieldName") = c.field.c_str();
        n.append_attribute("bShow") = c.shown ? "1" : "0";
        n.append_attribute("iWidth") = c.width;
        n.append_attribute("iOrder") = c.order;
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::string LocalColumnSets::SelectFields() const {
    std::string fields;
    // The comma goes in front of each field but the first, so no shown column gives empty text.
    for (const auto& c : layout_.ShownInOrder()) fields += (fields.empty() ? "" : ",") + c.field;
    return fields;
}

// A sortOrder of 0 or less means the column takes no part in sorting; the others rank from the
// lowest number up. With a at 2, b at 1 descending and c at 0 the result is "b desc,a". Hidden
// columns count as well, because shown is not tested.
std::string LocalColumnSets::OrderBy() const {
    std::vector<LayoutColumn> sorted;
    for (const auto& c : layout_.columns)
        if (c.sortOrder > 0) sorted.push_back(c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LayoutColumn& a, const LayoutColumn& b) { return a.sortOrder < b.sortOrder; });
    std::string order;
    for (const auto& c : sorted) order += (order.empty() ? "" : ",") + c.field + (c.sortDescending ? " desc" : "");
    return order;
}

}  // namespace suite
