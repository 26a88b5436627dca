#include "db/procedures_balance.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "db/balance_read_indexes.h"
#include "suite/base/text.h"

namespace db {
namespace {

suite::Decimal ScalarDecimal(suite::Connection& conn, const std::string& sql, const suite::Params& params) {
    auto value = conn.Scalar(sql, params);
    return value ? value->DecOrZero().Round(6) : suite::Decimal();
}

using suite::Trim;

// The codes of a comma list, trimmed, each once, in list order.
std::vector<std::string> SplitCodes(const std::string& codes) {
    std::vector<std::string> out;
    std::istringstream in(codes);
    for (std::string part; std::getline(in, part, ',');) {
        part = Trim(part);
        if (!part.empty() && std::find(out.begin(), out.end(), part) == out.end()) out.push_back(part);
    }
    return out;
}

// " and <column> in (<items>)", or nothing without an item select.
std::string ItemsAnd(const std::string& column, const std::string& itemsQuery) {
    return itemsQuery.empty() ? std::string() : " and " + column + " in (" + itemsQuery + ")";
}

// " from ... where ..." over the lines (b) of open purchase requisitions (a): neither the header
// nor the line closed. The headers lead (cross join): the lines are read in one pass in the order
// they are stored; led by the item index, a balance of most items read every line at random.
// "Not closed" is said as the server can estimate it: taking the coalesce for a rare value, it
// read the lines one by one and sorted them on disk.
constexpr const char* kOpenRequisition = "(a.cCloser is null or a.cCloser = '')";
constexpr const char* kOpenLine = "(b.cbCloser is null or b.cbCloser = '')";
constexpr const char* kNotReceived = "coalesce(b.fQuantity, 0) - coalesce(b.iReceivedQTY, 0)";
// The lines not closed, in the order of their requisitions and then of their storage (the join's
// order), with the columns the open supply reads: read through it, no line's record is decoded to
// its last column, the closing mark.
constexpr const char* kOpenLinesIndex = "IX_pu_appvouchs_open";

std::string OpenRequisitionLines(const std::string& itemsQuery) {
    return " from pu_appvouch a cross join pu_appvouchs b where b.ID = a.ID and " + std::string(kOpenRequisition) +
           " and " + kOpenLine + ItemsAnd("b.cInvCode", itemsQuery);
}

}  // namespace

std::string SumsPerCode(const std::string& code, const std::vector<SumColumn>& sums, const std::string& fromWhere,
                        bool plainFirst, const std::string& itemsQuery) {
    // ", sum(<expression>) <name>" of every sum, or with `again` ", sum(t.<name>) <name>".
    auto columns = [&](bool again) {
        std::string out;
        for (const SumColumn& sum : sums)
            out += ", sum(" + (again ? "t." + sum.name : sum.expression) + ") " + sum.name;
        return out;
    };
    if (!plainFirst)
        return "select " + code + " cinvcode" + columns(false) + fromWhere + ItemsAnd(code, itemsQuery) + " group by " + code;
    // The plain codes are grouped again on their lower case, which is how the case-insensitive
    // type compares them, folded once each; hashing that type folds a code at every hash and
    // every comparison. The group's code is its first by character codes; its lower case is the
    // key that plain text joins by.
    const std::string plain = "cast(" + code + " as text)";
    const std::string items =
        itemsQuery.empty() ? std::string()
                           : " and lower(t.code) in (select lower(cast(cinvcode as text)) from (" + itemsQuery + ") i)";
    return "select cast(min(t.code collate ucs_basic) as citext) cinvcode, lower(t.code) fold" + columns(true) +
           " from (select " + plain + " code" + columns(false) + fromWhere + " group by " + plain + ") t where 1 = 1" +
           items + " group by lower(t.code)";
}

std::string OpenSupplyPerItem(const std::string& itemsQuery, bool plainFirst) {
    return SumsPerCode("b.cInvCode", {{kNotReceived, "iwrkquantity"}}, OpenRequisitionLines({}), plainFirst, itemsQuery);
}

std::string OpenSupplyPerItemInRange() {
    return SumsPerCode("b.cInvCode", {{kNotReceived, "iwrkquantity"}},
                       OpenRequisitionLines({}) + " and b.ctid >= cast(? as tid) and b.ctid < cast(? as tid)", true);
}

std::string OpenSupplyLines() { return "select b.cInvCode, " + std::string(kNotReceived) + OpenRequisitionLines({}); }

std::string OpenRequisitionIds() {
    return "select a.ID from pu_appvouch a where " + std::string(kOpenRequisition) + " order by a.ID";
}

void CreateOpenLinesIndex(suite::Connection& conn) {
    if (conn.Can().serverObjects) return;
    conn.ExecuteScript(std::string("CREATE INDEX IF NOT EXISTS ") + kOpenLinesIndex +
                       " ON pu_appvouchs (ID, AutoID, cInvCode, fQuantity, iReceivedQTY)"
                       " WHERE cbCloser IS NULL OR cbCloser = ''");
}

OpenLineReads OpenLineReadsOf(suite::Connection& conn) {
    const bool indexed = HasFileIndex(conn, kOpenLinesIndex);
    // Through the index its condition must be the index's own: the engine then reads no line's
    // record. Without it the table is read as stored, its row ids giving the ranges.
    const std::string from = indexed ? std::string(" from pu_appvouchs b indexed by ") + kOpenLinesIndex
                                     : std::string(" from pu_appvouchs b not indexed");
    const std::string key = indexed ? "b.ID" : "b.rowid";
    const std::string lines = "select b.ID, b.cInvCode, " + std::string(kNotReceived) + from + " where ";
    OpenLineReads reads;
    reads.all = lines + kOpenLine;
    reads.range = lines + key + " >= ? and " + key + " < ? and " + kOpenLine;
    // Each bound a statement of its own: the engine finds a lone min() or max() at an end of the
    // table or the index, where both in one statement scan it.
    const std::string where = indexed ? std::string(" where ") + kOpenLine : std::string();
    reads.bounds = "select (select min(" + key + ")" + from + where + "), (select max(" + key + ")" + from + where +
                   "), (select min(rowid) from pu_appvouchs), (select max(rowid) from pu_appvouchs)";
    return reads;
}

void qv_plenmorSum(suite::Connection& conn, const std::string& userId, const std::string& itemsQuery) {
    conn.Execute("delete from qv_Tempin where cuser = ?", {userId});
    conn.Execute(
        "insert into qv_Tempin (cuser, cinvcode, cqgcode, iqgquantity, irkquantity)"
        " select ?, b.cInvCode, a.cCode, sum(coalesce(b.fQuantity, 0)), sum(coalesce(b.iReceivedQTY, 0))" +
            OpenRequisitionLines(itemsQuery) + " group by b.cInvCode, a.cCode",
        {userId});
}

std::string OpenDemandPerItem(bool plainFirst) {
    return SumsPerCode("s.cinvcode",
                       {{"coalesce(s.pfiquantity, 0)", "ipfquantity"}, {"coalesce(s.foutquantity, 0)", "ickquantity"}},
                       " from qv_MaterialAppVouch h cross join qv_MaterialAppVouchs s"  // one pass, as above
                       " where h.id = s.id and coalesce(s.cpcode, '') <> '' and coalesce(s.cbcloser, '') = ''"
                       " and coalesce(h.ccloser, '') = ''",
                       plainFirst);
}

void qv_plenmorSumW(suite::Connection& conn, const std::string& userId, const std::string& itemsQuery) {
    conn.Execute("delete from qv_Tempout where cuser = ?", {userId});
    // The items are chosen among the sums: one look-up per item rather than one per line.
    conn.Execute("insert into qv_Tempout (cuser, cinvcode, ipfquantity, ickquantity)"
                 " select ?, cinvcode, ipfquantity, ickquantity from (" +
                     OpenDemandPerItem(conn.Can().foldsCodesPerValue) + ") t where 1 = 1" +
                     ItemsAnd("cinvcode", itemsQuery),
                 {userId});
}

void P_WD_XJ_WHdetail(suite::Connection& conn, const std::string& invCode, long long planLineId,
                      const suite::Decimal& quantity, const std::string& warehouseCodes) {
    conn.Execute("delete from qv_materialappvouchs_detail where qvautoid = ?", {planLineId});
    const std::vector<std::string> warehouses = SplitCodes(warehouseCodes);
    suite::Decimal remaining = quantity;
    for (size_t i = 0; i < warehouses.size() && remaining.Sign() > 0; ++i) {
        const std::string& wh = warehouses[i];
        suite::Decimal take = remaining;
        if (i + 1 < warehouses.size()) {
            const suite::Decimal onHand = ScalarDecimal(
                conn, "select sum(iQuantity) from CurrentStock where cInvCode = ? and cWhCode = ?", {invCode, wh});
            const suite::Decimal occupied = ScalarDecimal(
                conn,
                "select sum(d.iquantity) from qv_materialappvouchs_detail d"
                " join qv_MaterialAppVouchs s on s.autoid = d.qvautoid"
                " where d.cinvcode = ? and d.cwhcode = ? and d.qvautoid <> ?"
                " and coalesce(s.cpcode, '') <> '' and coalesce(s.cbcloser, '') = ''",
                {invCode, wh, planLineId});
            const suite::Decimal free = std::max(onHand - occupied, suite::Decimal());
            take = std::min(remaining, free);
        }
        if (take.Sign() <= 0) continue;
        conn.Execute("insert into qv_materialappvouchs_detail (qvautoid, cwhcode, cinvcode, iquantity) values (?, ?, ?, ?)",
                     {planLineId, wh, invCode, take});
        remaining -= take;
    }
}

}  // namespace db
