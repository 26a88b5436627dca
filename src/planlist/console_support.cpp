#include "planlist/console_support.h"

#include <sstream>

#include "suite/error.h"
#include "suite/text_table.h"

namespace planlist {
std::string DrawListColumns(const suite::ListControl& list, const std::vector<std::string>& keys) {
    std::vector<int> cols;
    for (const std::string& k : keys)
        if (int c = list.ColIndex(k); c >= 0) cols.push_back(c);
    bool marks = list.MarkColumn() >= 0;
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> captions{"行"};
    if (marks) captions.push_back("选择");
    for (int c : cols) captions.push_back(list.RowCount() > 0 ? list.CellText(0, c) : list.ColKey(c));
    table.push_back(std::move(captions));
    for (int r = 1; r < list.RowCount(); ++r) {
        std::vector<std::string> cells{(r == list.CurrentRow() ? ">" : "") + std::to_string(r)};
        if (marks) cells.push_back(list.IsMarked(r) ? suite::kMarked : "");
        for (int c : cols) cells.push_back(list.ShownText(r, c));
        table.push_back(std::move(cells));
    }
    std::string out = list.ListTitle;
    if (list.TotalCount > 0) out += (out.empty() ? "" : "  ") + std::string("共") + std::to_string(list.TotalCount) + "条";
    if (!out.empty()) out += "\n";
    return out + suite::DrawTextTable(table);
}

}  // namespace planlist

namespace planlist {

void ClickPage(suite::PagedivCtl& bar, const suite::FormAction& a) {
    const std::string where = a.Arg(1);
    bool moved = false;
    if (where == "first")
        moved = bar.UserFirstPage();
    else if (where == "previous" || where == "prev")
        moved = bar.UserPreviousPage();
    else if (where == "next")
        moved = bar.UserNextPage();
    else if (where == "last")
        moved = bar.UserLastPage();
    else
        moved = bar.UserGoToPage(entry::ActionNumber(where, "页号"));
    if (!moved) throw suite::Error(-1, "没有这一页: " + where);
}

}  // namespace planlist
