/*
 * Turns the console's page word into the matching call on the paging bar, and takes any other text
 * as a page number.
 */
#include "planlist/console_support.h"

#include "suite/base/error.h"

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
    else if (where == "count")
        moved = bar.UserCount();
    else
        moved = bar.UserGoToPage(entry::ActionNumber(where, "页号"));
    // The bar reports whether it moved; a false result becomes an error here and does not pass
    // unnoticed.
    if (!moved) throw suite::Error(-1, "没有这一页: " + where);
}

}  // namespace planlist
