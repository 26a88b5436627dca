/*
 * Lists the rows of qv_xq and carries out the toolbar commands on them. LoadTypeList shows every
 * type and ReloadFiltered those under filtered_.where; both hand their rows to ShowTypes. Adding
 * and editing run in one reused card, which this window fills itself when a row is opened. The
 * module-wide typeEditing flag tells the card which of the two it is doing and must be set before
 * the card is shown. Deleting works through all marked rows, skips the types in use and reports
 * those together at the end.
 */
#include "basedata/frm_query.h"

#include "basedata/window_support.h"
#include "entry/notify.h"
#include "suite/base/error.h"
#include "suite/services/services.h"

namespace basedata {
namespace {

// These keys are compared in RunOwnCommand and named again in the hot keys and commands of
// TypeListSettings; a key changed here must change in all three.
const std::vector<entry::ListButton> kButtons = {
    {"dy", "打印", "", true, "print", "ICOMMON"},
    {"yl", "预览", "", true, "print preview", "ICOMMON"},
    {"sscc", "输出", "", true, "Submit for approve", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"add", "增加", "", true, "add", "IEDIT"},
    {"save", "保存", "", true, "save", "IEDIT"},
    {"edit", "修改", "", true, "edit", "IEDIT"},
    {"delete", "删除", "", true, "delete", "IEDIT"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"gl", "过滤", "", true, "filter", "ICOMMON"},
    {"dw", "定位", "", true, "location", "ICOMMON"},
    {"ls", "滤设", "", true, "setting", "ICOMMON"},
    {"lm", "栏目", "", true, "column", "ICOMMON"},
    {"ref", "刷新", "", true, "refresh", "ICOMMON"},
    {nullptr, "", "", true, nullptr, nullptr},
    {"help", "帮助", "", true, "help", "ICOMMON"},
    {"exit", "退出", "", true, nullptr, nullptr},
};

// Names the filter for both its setup and its use, so the two calls must go on passing the same
// text; the window title is a different one.
const char* kFilterName = "需求类型列表";
const char* kTitle = "需求类型";

entry::ListSettings TypeListSettings() {
    return entry::ListSettings{
        .windowKey = "frmQuery_key",
        .caption = kTitle,
        .layoutKey = "7203",
        .helpTopic = "需求类型.htm",
        .hotKeys = {{suite::kKeyF1, false, "help"},
                    {kKeyF5, false, "add"},
                    {kKeyF7, false, "edit"},
                    {suite::kKeyDelete, false, "delete"},
                    {kKeyF3, false, "gl"},
                    {'R', true, "ref"},
                    {'M', true, "lm"}},
        .gate = entry::HotKeyGate::HelpAlwaysOthersEnabled,
        .commands = {.print = "dy", .preview = "yl", .exportList = "sscc", .selectAll = "", .selectNone = "",
                     .find = "dw", .column = "lm"},
        .exitUnloads = true,
    };
}

}  // namespace

FrmQuery::FrmQuery(entry::ModuleState& m) : ListWindow(m, TypeListSettings(), kButtons) {
    VSG1.events.RowDblClick = [this] {
        try {
            OpenCurrentRow(false);
        } catch (const suite::Error& e) {
            entry::Notify(m_.session, e.what(), "系统提示");
        }
    };
}

FrmQuerys& FrmQuery::Card() {
    if (!card_) card_ = std::make_shared<FrmQuerys>(m_);
    // Lets the card reload this list when it closes.
    card_->OwnerList = &VSG1;
    return *card_;
}

// One filter object serves both "ls" and "gl". It is made at first need, once Require has checked
// that the session has its services.
suite::GeneralFilter& FrmQuery::Filter() {
    if (!filter_) {
        m_.session.Require({entry::SessionMember::Services});
        filter_ = m_.session.services->NewGeneralFilter();
    }
    return *filter_;
}

void FrmQuery::Form_Load() {
    VSG1.SetSite(SiteOf(m_.session));
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    // Stands outside the try: a failing connection ends the load with its error, while a failing
    // query below is told to the user and the window still opens.
    entry::OpenSharedConnection(m_.session);
    try {
        LoadTypeList();
    } catch (const suite::Error& e) {
        entry::Notify(m_.session, e.what(), "系统提示");
    }
}

// Shared by the full and the filtered load, so both give the same columns and title. The rows and
// the layout are set before RefreshList.
void FrmQuery::ShowTypes(suite::Recordset& rows) {
    VSG1.ListInitMode = 1;
    VSG1.SetRecordset(rows);
    ApplyLayout(GetColumnSetting(false));
    VSG1.RefreshList();
    VSG1.ListTitle = kTitle;
}

// Passes no condition and leaves filtered_ as it is, so a later "ref" applies the last filter
// again.
void FrmQuery::LoadTypeList() {
    suite::Recordset rows = RequirementTypeRows(m_.session);
    VSG1.ListInitFlag = true;
    VSG1.ListDataMode = 0;
    ShowTypes(rows);
}

// Under the condition of the window's last filter.
void FrmQuery::ReloadFiltered() {
    suite::Recordset rows = RequirementTypeRows(m_.session, filtered_.where);
    ShowTypes(rows);
}

// Returns false for a key it does not know, leaving that key to the caller; a cancelled or empty
// command still counts as handled.
bool FrmQuery::RunOwnCommand(const std::string& key) {
    if (key == "ls") {
        entry::ShowGeneralFilterSetup(Filter(), *m_.session.login, kFilterName, "ST", filtered_.text);
    } else if (key == "add") {
        FrmQuerys& card = Card();
        // A reused card may still be in edit mode from its last use or from browsing, so the flag
        // is set for each addition.
        m_.baseDataCards.typeEditing = false;
        ShowModal(m_.session, card);
    } else if (key == "edit") {
        // RowCount includes row 0, which holds no type: a list of one type counts 2.
        if (VSG1.RowCount() > 1) OpenCurrentRow(true);
    } else if (key == "gl") {
        // A cancelled filter reloads too, with what the filter gives back.
        entry::FilterResult chosen = entry::ShowGeneralFilter(Filter(), *m_.session.login, kFilterName);
        // The condition follows every outcome of the filter, the text just a confirmed one, so
        // "ls" keeps the last confirmed text.
        filtered_.where = chosen.where;
        if (chosen.confirmed) filtered_.text = chosen.text;
        ReloadFiltered();
    } else if (key == "ref") {
        ReloadFiltered();
    } else if (key == "delete") {
        DeleteChosen();
    } else {
        return false;
    }
    return true;
}

// "edit" chooses the flag whose text the cell shows (a cell that reads neither keeps the card's
// initial choice); a double click reads anything but "否" as "是".
void FrmQuery::OpenCurrentRow(bool byEdit) {
    const int row = VSG1.CurrentRow();
    const int codeCol = VSG1.ColIndex("cneedid");
    if (row < 1 || codeCol < 0 || VSG1.CellText(row, codeCol).empty()) return;
    auto cell = [&](const char* field) {
        int col = VSG1.ColIndex(field);
        return col < 0 ? std::string() : VSG1.CellText(row, col);
    };
    FrmQuerys& card = Card();
    // Must come before the boxes are filled: Form_Load clears them, resets both combos and enables
    // the code, which would undo everything below.
    card.EnsureLoaded();
    m_.baseDataCards.typeEditing = true;
    card.Text1.Text = cell("cneedid");
    card.Text2.Text = cell("cneedname");
    card.Text3.Text = cell("cdemo");
    card.Text4.Text = cell("iday");
    // Pairs each combo with its column; the list already holds the flags as the words "是" and "否",
    // not as numbers.
    for (auto [combo, field] : {std::pair{&card.Combo1, "brefpl"}, std::pair{&card.Combo2, "buse"}}) {
        std::string shown = cell(field);
        if (byEdit)
            combo->SetText(shown);
        else
            combo->SetText(shown == "否" ? "否" : "是");
    }
    card.Text1.Enabled = false;
    ShowModal(m_.session, card);
}

void FrmQuery::DeleteChosen() {
    if (VSG1.RowCount() <= 1) return LoadTypeList();
    // Answering no reloads the whole list as well, just as an empty list does.
    if (!entry::AskYesNo(m_.session, "确认要删除记录吗?")) return LoadTypeList();
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const int mark = VSG1.MarkColumn(), codeCol = VSG1.ColIndex("cneedid");
    std::string refused;
    for (int row = 1; row < VSG1.RowCount(); ++row) {
        // Without the mark column or the code column no row qualifies, so nothing is deleted.
        if (mark < 0 || codeCol < 0 || VSG1.CellText(row, mark) != suite::kMarked) continue;
        const std::string code = VSG1.CellText(row, codeCol);
        bool used = true;  // a count that cannot be made keeps the type
        try {
            auto count = conn.Scalar("select count(*) from QV_MaterialAppVouch where crdcode=?", {code});
            used = !count || count->Int() > 0;
        } catch (const suite::Error&) {
            // `used` stays true: a type whose use cannot be counted is kept
        }
        if (used) {
            // Adds a line break before each entry but the first: two refused types make two lines
            // in a single message.
            refused += (refused.empty() ? "" : "\r\n") + std::string("需求类型") + code + "已使用,不能删除!";
            // A type in use does not stop the others: with A1 in use and B1 free, both marked, B1
            // is still deleted.
            continue;
        }
        try {
            conn.Execute("delete from qv_xq where cneedid=?", {code});
        } catch (const suite::Error&) {
            // A failing delete leaves the type in place.
        }
    }
    if (!refused.empty()) entry::Notify(m_.session, refused);
    // Reads the table again, so a type whose delete failed shows up once more.
    LoadTypeList();
}

}  // namespace basedata
