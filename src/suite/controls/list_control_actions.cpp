// The console's words for a person's actions on a list.
#include <cstdlib>

#include "suite/base/error.h"
#include "suite/controls/forms.h"
#include "suite/controls/list_columns.h"
#include "suite/controls/list_control.h"

namespace suite {
namespace {

// The whole text must be a number of at least 1, so "3x", "0" and an empty text throw. The upper
// bound is left to the callers, since the list's size is not known here.
int RowNumber(const std::string& text) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || n < 1) throw Error(-1, "无效的行号: " + text);
    return static_cast<int>(n);
}

// Splits at commas: "3,5" gives 3 and 5. An empty piece, as in "3,,5", reaches RowNumber and
// throws.
std::vector<int> RowNumbers(const std::string& list) {
    std::vector<int> rows;
    size_t from = 0;
    for (;;) {
        size_t comma = list.find(',', from);
        rows.push_back(RowNumber(list.substr(from, comma == std::string::npos ? comma : comma - from)));
        if (comma == std::string::npos) return rows;
        from = comma + 1;
    }
}

}  // namespace

bool ListControl::Act(const FormAction& a) {
    if (a.verb == "line") {
        UserSelectRow(RowNumber(a.Arg(0)));
    } else if (a.verb == "open") {
        UserDblClick(RowNumber(a.Arg(0)));
    } else if (a.verb == "mark" || a.verb == "unmark") {
        // The whole list is parsed before the first mark is set, so a malformed number changes
        // nothing.
        for (int row : RowNumbers(a.Arg(0))) {
            CheckRow(row);
            UserMark(row, a.verb == "mark");
        }
    } else if (a.verb == "cell") {
        // The column may be given by key or caption; -1 must be refused before ColCanModify, which
        // would throw a less telling error.
        int row = RowNumber(a.Arg(0)), col = NamedListColumn(*this, a.Arg(1));
        if (col < 0) throw Error(-1, "列表没有列: " + a.Arg(1));
        CheckRow(row);
        if (!ColCanModify(col)) throw Error(-1, "列表单元不可编辑: " + a.Arg(0) + " " + a.Arg(1));
        UserEditCell(row, col, a.Rest(2));  // the window may refuse the value: nothing changes then
    } else {
        return false;
    }
    return true;
}

}  // namespace suite
