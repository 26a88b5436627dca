/*
 * Runs a paged list: LoadRows turns a query into a paging condition and a new pager, and a page
 * the pager fetches comes back through pdiv_AfterGetData, which fills the list control and lays
 * out its columns. The layout is read again with each such page, and laidOut_ remembers whether it
 * has columns, which decides how DrawList draws. Toolbar commands act on that same control, and
 * keys not answered here go on to ToolbarWindow.
 */
#include "entry/list_window.h"

#include "entry/column_layouts.h"
#include "suite/base/error.h"
#include "entry/store_support.h"
#include "suite/services/services.h"

namespace entry {

std::vector<suite::PageItem> PrintedItems(const Session& session, const std::string& filterSummary) {
    std::vector<suite::PageItem> items{{"条件", suite::TableCell(filterSummary.empty() ? "全部" : filterSummary)}};
    suite::TableCell date(ServicesOf(session).Time().Today());
    date.date = true;
    items.push_back({"打印日期", date});
    if (session.login) items.push_back({"打印人", suite::TableCell(session.login->cUserName())});
    return items;
}

suite::Connection& ListWindow::Conn() { return OpenSharedConnection(m_.session); }

void ListWindow::LoadRows(const ListQuery& query) {
    if (m_.session.ui && m_.session.services) {
        const suite::ControlSite site = suite::ControlSite::Of(*m_.session.ui, *m_.session.services);
        VL1.SetSite(site);
        pdiv = std::make_shared<suite::ListPager>(site);
    } else {
        pdiv = std::make_shared<suite::ListPager>();
    }
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    m_objPage = std::make_shared<ClsPage>();
    m_objPage->SetSql(query.selectList);
    m_objPage->SetVouchCondition(query.where, query.keyColumn, query.view, query.orderBy);
    m_objPage->SetKeyReading(query.keySource, query.rowWhere);
    // Hooked up before Setup and Run, so that the first page already finds its handler. The lambda
    // holds a plain pointer to the window, so the pager must not deliver a page once the window is
    // gone.
    pdiv->AfterGetData = [this](suite::Recordset& rst, int32_t cnt) { pdiv_AfterGetData(rst, cnt); };
    pdiv->Setup(Conn(), m_objPage);
    if (query.keyPaging) pdiv->UseKeyPaging();
    // Prints and exports take every row of the condition, not the page shown.
    VL1.AllRows = [pager = pdiv](const suite::Connection::SqlRowSink& eachRow) { pager->ReadAll(eachRow); };
    VL1.FileStem = settings_.fileStem;
    VL1.PrintKeys = settings_.printKeys;
    VL1.PrintLeads = settings_.printLeads;
    VL1.PrintNames = settings_.printNames;
    pdiv->Run();
    PagedivCtl1.Attach(pdiv);
}

void ListWindow::pdiv_AfterGetData(suite::Recordset& rst, int32_t cnt) {
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    VL1.SetRecordset(rst);
    VL1.TotalCount = cnt;
    // Without a pager the count passed in is taken as exact.
    VL1.TotalCountExact = !pdiv || pdiv->RecordCountExact();
    ApplyLayout(GetColumnSetting(false));
    VL1.ListTitle = settings_.caption;
}

std::string ListWindow::GetColumnSetting(bool showDialog) {
    // The services pointer is used on the next line, so its presence is required first. For
    // GetListFormat, -1 asks for the column dialog and 0 leaves it out.
    m_.session.Require({SessionMember::Services});
    std::unique_ptr<suite::ColumnSets> service = m_.session.services->NewColumnSets();
    int16_t confirmed = 0;
    return GetListFormat(m_.session, *service, settings_.layoutKey, showDialog ? int16_t{-1} : int16_t{0}, confirmed);
}

void ListWindow::ApplyLayout(const std::string& layout) {
    VL1.SetColumnLayout(layout);
    laidOut_ = HasColumns(layout);
}

void ListWindow::ApplyLayout() {
    // Repeats the mode, layout and title steps of pdiv_AfterGetData on the rows the list already
    // holds, without going through the pager.
    VL1.ListInitMode = 1;
    VL1.ListDataMode = settings_.listDataMode;
    ApplyLayout(GetColumnSetting(false));
    VL1.RefreshList();
    VL1.ListTitle = settings_.caption;
}

void ListWindow::ColumnCommand() {
    ApplyLayout(GetColumnSetting(true));
    VL1.ListTitle = settings_.caption;
}

std::vector<int> ListWindow::MarkedRows() const {
    std::vector<int> rows;
    const int mark = VL1.ColIndex(suite::kMarkColumn);
    // A list without a mark column yields no rows instead of being read at a negative column.
    if (mark < 0) return rows;
    for (int row = 1; row < VL1.RowCount(); ++row)
        if (VL1.CellText(row, mark) == suite::kMarked) rows.push_back(row);
    return rows;
}

std::string ListWindow::Cell(int row, const std::string& key) const {
    const int col = VL1.ColIndex(key);
    return col < 0 ? std::string() : VL1.CellText(row, col);
}

void ListWindow::RunCommonCommand(const std::string& key) {
    const ListCommandKeys& c = settings_.commands;
    // An empty key has to stop here, or it would match the first command whose own key is empty.
    if (key.empty()) return;
    if (key == c.print) {
        // The items are rebuilt for each output, so that it carries the filter words and the date
        // of this moment and not those of the loading.
        VL1.PrintItems = PrintedItems(m_.session, FilterSummary());
        VL1.PrintList();
    } else if (key == c.preview) {
        VL1.PrintItems = PrintedItems(m_.session, FilterSummary());
        VL1.PreviewList();
    } else if (key == c.exportList) {
        VL1.PrintItems = PrintedItems(m_.session, FilterSummary());
        VL1.ExportList();
    } else if (key == c.selectAll) {
        VL1.SelectAll();
    } else if (key == c.selectNone) {
        VL1.SelectNone();
    } else if (key == c.column) {
        ColumnCommand();
    } else if (key == c.find) {
        VL1.FindRow(true);
    } else {
        ToolbarWindow::RunCommonCommand(key);
    }
}

std::string ListWindow::DrawList(const std::vector<std::string>& shownColumns) const {
    // laidOut_ is false until a layout has been applied, so a list not yet loaded is drawn with
    // the given columns.
    return laidOut_ || shownColumns.empty() ? VL1.Draw() : DrawListColumns(VL1, shownColumns);
}

std::string ListWindow::DrawBody() const {
    std::string out = VL1.Draw();
    // Adds a line break only where the list's text lacks one, so that the pager starts on its own
    // line without a blank line before it.
    if (!out.empty() && out.back() != '\n') out += "\n";
    const std::string pages = PagedivCtl1.Draw();
    return pages.empty() ? out : out + pages + "\n";
}

}  // namespace entry
