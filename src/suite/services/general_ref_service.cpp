/*
 * Lets a person pick one row from a query result, or a project class and then a project of it. A
 * set-up call opens the connection, runs the first query and sets the kind; RunRef then shows the
 * rows and keeps the choice for the getters. The kind is the shared state that ties them together:
 * it stays None until a set-up has succeeded, and RunRef then shows nothing.
 */
#include "suite/services/general_ref_service.h"

#include <cctype>

#include "suite/console/interaction.h"
#include "suite/base/session.h"

namespace suite {
namespace {

// Empty parts are kept, so captions stay aligned with columns: "a,,c" gives three entries, and an
// empty text gives one empty caption.
std::vector<std::string> SplitCaptions(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(',', from);
        out.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

// Keeps one entry per row in the same order, because ChooseOne uses the chosen index on the
// original rows.
std::vector<std::vector<std::string>> Texts(const Recordset& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows.Rows()) {
        std::vector<std::string> texts;
        for (const FieldValue& v : r) texts.push_back(v.Text());
        out.push_back(std::move(texts));
    }
    return out;
}

// The one row the person chooses, as a row set of its own; nullptr when the choice was closed.
std::shared_ptr<Recordset> ChooseOne(Ui& ui, const std::string& title, const std::vector<std::string>& captions,
                                     const Recordset& rows) {
    std::optional<std::vector<size_t>> chosen = ui.ChooseRows(title, captions, Texts(rows), false);
    // A closed dialog, an empty choice and an index past the last row all count as no choice.
    // Further indexes after the first are ignored.
    if (!chosen || chosen->empty() || chosen->front() >= rows.Rows().size()) return nullptr;
    std::vector<std::vector<FieldValue>> one{rows.Rows()[chosen->front()]};
    return std::make_shared<Recordset>(rows.Fields(), std::move(one));
}

}  // namespace

// A table name cannot be bound as a parameter, so the code is checked before it is joined on: "01"
// gives "fitemss01", while "a-1", an empty code or one over 20 characters gives nullopt.
std::optional<std::string> ProjectClassTable(const std::string& classCode) {
    if (classCode.empty() || classCode.size() > 20) return std::nullopt;
    // The cast is needed because isalnum is undefined for negative char values, which bytes of
    // non-ASCII text can be.
    for (char c : classCode)
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return "fitemss" + classCode;
}

void LocalGeneralRefService::Record(const std::string& member, std::vector<std::string> args,
                                    const std::string& result) {
    if (log_) log_->Append("GeneralRefService", member, std::move(args), result);
}

void LocalGeneralRefService::SetupArchiveRef(Login& login, int a, int b, const std::string& archiveKind,
                                             const std::string& text, int c, int d, int& mode, int e, int16_t& ok) {
    // Cleared before anything can fail, so a failed set-up cannot leave the previous reference
    // usable.
    kind_ = Kind::None;
    chosen_.reset();
    chosenClass_.reset();
    ok = 0;
    try {
        conn_ = OpenConnection(login.HxDbName());
        rows_ = conn_->Query("select citem_class, citem_name from fitem order by citem_class");
        // Set only after the query has succeeded; RunArchive relies on this, since it needs conn_
        // again for the second query.
        kind_ = Kind::Archive;
        ok = -1;
    } catch (const Error&) {
        // rows_ may still hold an earlier result here, but with the kind at None RunRef does not
        // show it.
        conn_.reset();
    }
    Record("SetupArchiveRef",
           {std::to_string(a), std::to_string(b), archiveKind, text, std::to_string(c), std::to_string(d),
            std::to_string(mode), std::to_string(e)},
           std::to_string(ok));
}

// The widths are only logged, and the values in params are bound to the statement but left out of
// the log.
void LocalGeneralRefService::SetupSqlRef(Login& login, int a, const std::string& param, const std::string& sql,
                                         const Params& params, const std::string& captions, const std::string& widths,
                                         int b, int c, int& mode, int d, int16_t& ok) {
    kind_ = Kind::None;
    chosen_.reset();
    chosenClass_.reset();
    ok = 0;
    try {
        conn_ = OpenConnection(login.HxDbName());
        rows_ = conn_->Query(sql, params);
        captions_ = SplitCaptions(captions);
        kind_ = Kind::List;
        ok = -1;
    } catch (const Error&) {
        conn_.reset();
    }
    Record("SetupSqlRef",
           {std::to_string(a), param, sql, captions, widths, std::to_string(b), std::to_string(c),
            std::to_string(mode), std::to_string(d)},
           std::to_string(ok));
}

// The rows stay in place after a run, so it can be repeated without a new set-up; each run first
// drops the earlier choice. Without a successful set-up it is logged as "closed".
void LocalGeneralRefService::RunRef() {
    chosen_.reset();
    chosenClass_.reset();
    if (kind_ == Kind::Archive) RunArchive();
    if (kind_ == Kind::List) RunList();
    Record("RunRef", {}, chosen_ ? "chosen" : "closed");
}

void LocalGeneralRefService::RunList() { chosen_ = ChooseOne(ui_, "参照", captions_, rows_); }

void LocalGeneralRefService::RunArchive() {
    std::shared_ptr<Recordset> cls = ChooseOne(ui_, "项目大类", {"项目大类编码", "项目大类名称"}, rows_);
    if (!cls) return;
    const std::string code = cls->Text("citem_class");
    Recordset projects;
    std::vector<std::string> captions;
    // Class "ch" takes its projects from inventory instead of a fitemss table, so the chosen row
    // then has cinvcode and cinvname, not citemcode and citemname.
    if (code == "ch") {
        projects = conn_->Query("select cinvcode, cinvname from inventory order by cinvcode");
        captions = {"存货编码", "存货名称"};
    } else {
        std::optional<std::string> table = ProjectClassTable(code);
        if (!table) return;
        try {
            projects = conn_->Query("select citemcode, citemname from " + *table + " order by citemcode");
        } catch (const Error&) {
            return;  // a class without its project table offers nothing
        }
        captions = {"项目编码", "项目名称"};
    }
    chosen_ = ChooseOne(ui_, "项目档案", captions, projects);
    // The class is kept only together with a project; closing the second dialog leaves both empty.
    if (chosen_) chosenClass_ = cls;
}

}  // namespace suite
