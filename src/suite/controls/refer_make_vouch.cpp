/*
 * Holds two grids of rows, head and lines, lets rows be marked in column 0 and hands the marked
 * ones out as XML. SetVchLstRst fills a list and InitHead chooses what Draw shows; neither touches
 * the other's data, while Selected gives every column whether shown or not. Marks are ordinary
 * cell text, so marking, testing and exporting all work on the same stored rows. A person's mark
 * on a head row also raises an event, through which the window can react.
 */
#include "suite/controls/refer_make_vouch.h"

#include <strings.h>

#include "suite/base/error.h"
#include "suite/base/text.h"
#include "suite/db/xml_document.h"

namespace suite {
namespace {

bool FlagOf(const pugi::xml_node& n, const char* name, bool fallback) {
    pugi::xml_attribute a = n.attribute(name);
    // The fallback serves only a missing attribute; one that is present but empty reads as false.
    if (!a) return fallback;
    std::string v = Lower(a.value());
    return v == "1" || v == "-1" || v == "true";
}

}  // namespace

// ---- lists -----------------------------------------------------------------------------------

void ReferList::SetVchLstRst(Recordset& rows) {
    // Marks live in the rows, so the old ones go with the rows replaced here. Layout and formats
    // stay.
    fields_ = rows.Fields();
    rows_ = rows.Rows();
    row = rows_.empty() ? 0 : 1;
}

void ReferList::InitHead(std::string& layoutXml) {
    // Cleared before parsing, so after malformed text the list shows every field.
    shown_.clear();
    if (layoutXml.empty()) return;
    pugi::xml_document doc;
    std::string error;
    if (!LoadXml(doc, layoutXml, &error)) throw Error(-2147467259, "列设置格式错误: " + error);
    for (const pugi::xml_node& n : SelectNodes(doc, "//ColSet")) {
        if (!FlagOf(n, "bShow", true)) continue;
        std::string field = n.attribute("cFieldName").value();
        std::string caption = n.attribute("cCaption").value();
        shown_.emplace_back(field, caption.empty() ? field : caption);
    }
}

void ReferList::SetFormatString(const std::string& fieldKey, const std::string& format) {
    // Lower-cased here and in FormatString, so "Qty" and "QTY" share one format.
    formats_[Lower(fieldKey)] = format;
}

std::string ReferList::FormatString(const std::string& fieldKey) const {
    auto it = formats_.find(Lower(fieldKey));
    return it == formats_.end() ? std::string() : it->second;
}

int ReferList::GetColIndex(const std::string& key) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (strcasecmp(fields_[i].name.c_str(), key.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

void ReferList::Check(int r, int c) const {
    // Rows() counts the caption row: with 3 data rows, 0 to 3 are valid.
    if (r < 0 || r >= Rows()) throw Error(381, "无效的行索引: " + std::to_string(r));
    if (c < 0 || c >= Cols()) throw Error(381, "无效的列索引: " + std::to_string(c));
}

std::string ReferList::TextMatrix(int r, int c) const {
    Check(r, c);
    if (r == 0) return fields_[static_cast<size_t>(c)].name;
    // Grid row 1 is the first stored row, hence the shift by one.
    return rows_[static_cast<size_t>(r - 1)][static_cast<size_t>(c)].Text();
}

void ReferList::SetTextMatrix(int r, int c, const std::string& text) {
    Check(r, c);
    if (r == 0) {
        // Renames the field itself, so GetColIndex, Draw and Selected go by the new name.
        fields_[static_cast<size_t>(c)].name = text;
        return;
    }
    // The cell becomes text whatever kind it held before.
    rows_[static_cast<size_t>(r - 1)][static_cast<size_t>(c)] = FieldValue(FieldValue::Kind::Text, text);
}

// The range is tested first, so a row outside the list answers false where TextMatrix would throw.
bool ReferList::IsMarked(int r) const { return r >= 1 && r < Rows() && Cols() > 0 && !TextMatrix(r, 0).empty(); }

bool ReferList::AnyMarked() const {
    for (int r = 1; r < Rows(); ++r)
        if (IsMarked(r)) return true;
    return false;
}

void ReferList::MarkAll(bool marked) {
    // Without columns there is no mark cell, and SetTextMatrix would throw.
    for (int r = 1; r < Rows() && Cols() > 0; ++r) SetTextMatrix(r, 0, marked ? "Y" : "");
}

void ReferList::Selected(pugi::xml_document& out) const {
    std::vector<std::vector<FieldValue>> marked;
    // Marked rows are copied in list order, so the list keeps its rows and marks.
    for (int r = 1; r < Rows(); ++r)
        if (IsMarked(r)) marked.push_back(rows_[static_cast<size_t>(r - 1)]);
    out.reset();
    SaveRecordset(Recordset(fields_, std::move(marked)), out);
}

std::string ReferList::Draw() const {
    std::vector<int> columns;
    std::vector<std::string> captions;
    if (shown_.empty()) {
        for (int c = 0; c < Cols(); ++c) columns.push_back(c), captions.push_back(fields_[static_cast<size_t>(c)].name);
    } else {
        for (const auto& [field, caption] : shown_) {
            int c = GetColIndex(field);
            // A layout field the rows lack is skipped together with its caption, which keeps
            // headings above their columns.
            if (c < 0) continue;
            columns.push_back(c);
            captions.push_back(caption);
        }
    }
    std::string out = "[" + Title + "]\n   ";
    for (const auto& caption : captions) out += " | " + caption;
    out += "\n";
    for (int r = 1; r < Rows(); ++r) {
        // A current, marked row 2 starts with "2>Y".
        out += std::to_string(r) + (r == row ? ">" : " ") + (IsMarked(r) ? "Y" : " ");
        for (int c : columns) out += " | " + TextMatrix(r, c);
        out += "\n";
    }
    return out;
}

// ---- toolbar ---------------------------------------------------------------------------------

ReferToolbar::ReferToolbar() {
    for (const char* key : {"tlbFirst", "tlbPrevious", "tlbNext", "tlbLast", "tlbFilter", "tlbFilterSetup",
                            "tlbRefresh", "tlbSel", "tlbUnSel", "tlbLm", "tlbMakeVouch", "tlbHelp", "tlbExit"})
        buttons_.push_back({key, 1});
}

// The reference points into the toolbar's own list, so a caller's change to the button takes
// effect there.
ReferButton& ReferToolbar::Buttons(const std::string& key) {
    for (auto& b : buttons_)
        if (strcasecmp(b.Key.c_str(), key.c_str()) == 0) return b;
    throw Error(35601, "元素未找到: " + key);
}

// ---- control ---------------------------------------------------------------------------------

void ReferMakeVouch::SetToolbar(ReferToolbar&) { ++toolbarSets_; }

bool ReferMakeVouch::UserMarkHead(int r, bool marked) {
    // Row 0 must be turned away: writing to it would rename the mark column's field.
    if (r < 1 || r >= HeadList.Rows() || HeadList.Cols() == 0) return false;
    // The event carries the mark but no row number, so the row is made current and its cell
    // written before the handler runs.
    HeadList.row = r;
    HeadList.SetTextMatrix(r, 0, marked ? "Y" : "");
    if (events.RefVouchHeadCheck) events.RefVouchHeadCheck(marked ? kHeadMarked : kHeadUnmarked);
    return true;
}

bool ReferMakeVouch::UserMarkBody(int r, bool marked) {
    if (r < 1 || r >= BodyList.Rows() || BodyList.Cols() == 0) return false;
    BodyList.row = r;
    BodyList.SetTextMatrix(r, 0, marked ? "Y" : "");
    return true;
}

void ReferMakeVouch::UserPress(int32_t bar, const std::string& key, const std::string& subKey) {
    if (events.RefVouchToolbarClick) events.RefVouchToolbarClick(bar, key, subKey);
}

std::string ReferMakeVouch::Draw() const {
    return HeadList.Draw() + BodyList.Draw();
}

}  // namespace suite
