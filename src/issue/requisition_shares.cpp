// The plan lines' shares of a generated purchase requisition's lines (qv_pushare) follow the
// lines: a line's quantity edited by hand is shared out anew among its plan lines, so that their
// shares add up to it again. Tracking shares a line's figures by the same rule: each plan line in
// plan-line order takes up to its share, the last line with a share takes the rest.
#include <algorithm>
#include <vector>

#include "issue/callback_steps.h"
#include "issue/values.h"

namespace issue {
namespace {

struct ShareRow {
    long long qvautoid;
    suite::Decimal share;
};

// The shares of one requisition line of `quantity`, its plan lines' rows in plan-line order,
// written anew where they change. None falls below zero.
void ShareOut(const suite::Decimal& quantity, const std::vector<ShareRow>& rows,
              std::vector<suite::Statement>& writes) {
    size_t last = rows.size() - 1;
    while (last > 0 && rows[last].share.Sign() <= 0) --last;
    if (rows[last].share.Sign() <= 0) last = rows.size() - 1;
    suite::Decimal before;
    for (size_t i = 0; i < rows.size(); ++i) {
        const suite::Decimal left = quantity - before;
        const suite::Decimal share = std::max(suite::Decimal(), i == last ? left : std::min(left, rows[i].share));
        if (share != rows[i].share)
            writes.push_back({"update qv_pushare set iquantity=? where qvautoid=?", {share, rows[i].qvautoid}});
        before += rows[i].share;
    }
}

}  // namespace

void ReshareRequisitionLines(HostReads& reads, const std::string& requisitionId) {
    suite::Recordset rs = reads.Host().Query(
        "select sh.cpautoid, sh.qvautoid, sh.iquantity, b.fQuantity from qv_pushare sh"
        " join pu_appvouchs b on b.AutoID = sh.cpautoid"
        " join qv_materialappvouchs o on o.autoid = sh.qvautoid and o.cpautoid = sh.cpautoid"
        " where b.ID = ? order by sh.cpautoid, sh.qvautoid",
        {KeyParam(requisitionId)});
    std::vector<suite::Statement> writes;
    std::vector<ShareRow> group;
    suite::Decimal quantity;
    std::string line;
    auto flush = [&] {
        if (!group.empty()) ShareOut(quantity, group, writes);
        group.clear();
    };
    for (const auto& row : rs.Rows()) {
        if (row[0].Text() != line) flush();
        line = row[0].Text();
        quantity = row[3].DecOrZero();
        group.push_back({row[1].Int(), row[2].DecOrZero()});
    }
    flush();
    if (!writes.empty()) reads.Host().ExecuteAll(writes);
}

}  // namespace issue
