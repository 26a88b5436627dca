// The reference button of the reference box: choosing from the list, a standard reference or
// the module's data source.
#include <strings.h>

#include "suite/console/interaction.h"
#include "suite/controls/ref_edit.h"
#include "suite/services/reference_catalog.h"
#include "suite/base/session.h"
#include "suite/db/xml_document.h"

namespace suite {

// Rows are offered in the order of the entries, so the chosen index points straight into them. A
// cancelled choice leaves the value as it was.
bool RefEdit::ChooseFromList() {
    if (!site_.ui) return false;
    std::vector<std::vector<std::string>> rows;
    for (const ListEntry& e : entries_) rows.push_back({e.code, e.name});
    auto chosen = site_.ui->ChooseRows(Caption.empty() ? "请选择" : Caption, {"编码", "名称"}, rows, false);
    if (!chosen || chosen->empty()) return false;
    const ListEntry& e = entries_[chosen->front()];
    // No name is passed, since DisplayText looks it up in the entries by code.
    Take(e.code, {});
    return true;
}

bool RefEdit::ChooseFromReference() {
    if (!site_.ui || !login_) return false;
    const ReferenceDefinition* def = FindReference(refId_);
    // The handler sees the box's present text and may narrow the rows before they are offered.
    std::string extra = ExtraWhere();
    std::unique_ptr<Connection> conn = OpenConnection(login_->HxDbName());
    ReferenceRequest request{refId_, "", extra, settings_, false, login_->cUserId()};
    std::shared_ptr<Recordset> chosen = OpenStandardReference(*conn, *site_.ui, request, site_.log);
    // Nothing is taken unless a row was chosen and the catalog knows the reference, whose
    // definition names the columns read below.
    if (!chosen || chosen->Eof() || !def) return false;
    std::string name = def->nameColumn.empty() ? std::string() : chosen->Text(def->nameColumn);
    Take(chosen->Text(def->returnColumn), name);
    return true;
}

// Asks the source twice: first for the meta XML, which names the return field and the columns,
// then for the rows. ValueExists and ChooseFromSource both rely on it.
bool RefEdit::LoadSource(SourceRows& out) {
    if (!source_) return false;
    std::string id = refId_, request, meta, message;
    bool flag = true;
    source_->GetSrvRefMeta(id, request, meta, message, flag);
    pugi::xml_document doc;
    if (!LoadXml(doc, meta)) return false;
    pugi::xml_node set = SelectSingleNode(doc, "//RefSet");
    out.returnField = set.attribute("cRetFld").value();
    out.title = SelectSingleNode(doc, "//Ref").attribute("name").value();
    for (const pugi::xml_node& c : SelectNodes(doc, "//ColSet")) {
        // A column without bDisp is shown; any value other than "1" hides it.
        std::string shown = c.attribute("bDisp").value();
        if (shown.empty() || shown == "1") out.columns.emplace_back(c.attribute("cFld").value(), c.attribute("cCaption").value());
    }

    // The arguments are set back, so nothing the first call left in them reaches the second.
    id = refId_;
    request.clear();
    message.clear();
    // Starts false, so the source has to report success itself; rows without it are not used.
    flag = false;
    pugi::xml_node element;
    std::shared_ptr<Recordset> classes, grid, columnSet;
    source_->GetSrvData(id, request, element, classes, grid, columnSet, message, flag);
    if (!flag || !grid) {
        if (!message.empty() && site_.ui) site_.ui->MessageBox(message, "提示", MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    out.rows = grid;
    return true;
}

bool RefEdit::ChooseFromSource() {
    if (!site_.ui) return false;
    SourceRows source;
    if (!LoadSource(source)) return false;
    const Recordset& rows = *source.rows;
    std::vector<int> fields;
    std::vector<std::string> captions;
    for (const auto& [field, caption] : source.columns) {
        int i = rows.FieldIndex(field);  // the meta XML and the rows may spell a field differently
        // Skipped before either list grows, which keeps captions and field positions in step.
        if (i < 0) continue;
        fields.push_back(i);
        captions.push_back(caption.empty() ? field : caption);
    }
    std::vector<std::vector<std::string>> shown;
    for (const auto& row : rows.Rows()) {
        std::vector<std::string> texts;
        for (int i : fields) texts.push_back(row[static_cast<size_t>(i)].Text());
        shown.push_back(std::move(texts));
    }
    auto chosen = site_.ui->ChooseRows(source.title.empty() ? "参照" : source.title, captions, shown, false);
    // Without the return field among the rows there is no value to take, so the choice counts as
    // none.
    int ret = rows.FieldIndex(source.returnField);
    if (!chosen || chosen->empty() || ret < 0) return false;
    // Each source row gave one shown row, so the chosen index fits here too.
    const auto& row = rows.Rows()[chosen->front()];
    std::string name;
    // The name is the first shown column other than the return field: with fields 0 and 1 and
    // return field 0, it is column 1. If only the return field is shown, the name stays empty.
    for (int i : fields)
        if (i != ret) {
            name = row[static_cast<size_t>(i)].Text();
            break;
        }
    Take(row[static_cast<size_t>(ret)].Text(), name);
    return true;
}

}  // namespace suite
