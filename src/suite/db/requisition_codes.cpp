#include "suite/db/requisition_codes.h"

#include "suite/base/decimal.h"
#include "suite/base/error.h"

namespace suite {

std::string RequisitionCode(long long number) {
    std::string digits = std::to_string(10000000000LL + number);
    return digits.substr(digits.size() - 10);
}

namespace {

// The stored codes the counter could have given from `from` on: exactly ten digits. The range on
// the code lets its index find them; a code of other characters, or with spaces, is none of them,
// as it never equals a code the counter gives.
const char* const kCounterCodesFrom =
    "select cast(cCode as bigint) as n from pu_appvouch"
    " where cCode >= ? and length(cCode) = 10 and ltrim(cCode, '0123456789') = ''";

std::optional<long long> CounterLast(Connection& conn) {
    auto last = conn.Scalar(
        "select coalesce(cNumber, '0') from VoucherHistory where CardNumber = ? and cContent is null",
        {std::string(kRequisitionCard)});
    if (!last) return std::nullopt;
    auto value = Decimal::Parse(last->Text());
    if (!value) throw Error(13, "类型不匹配: " + last->Text());
    return value->Truncate();
}

}  // namespace

RequisitionNumber NextFreeRequisitionNumber(Connection& conn) {
    const std::optional<long long> last = CounterLast(conn);
    const long long first = last ? *last + 1 : 1;
    // The number before the first with the taken ones, in order: the first free number follows the
    // first of them whose next is not one higher. One statement and one sort, however many stored
    // codes lie ahead of the counter.
    auto free = conn.Scalar("select min(n) + 1 from (select n, lead(n) over (order by n) as next from"
                            " (select cast(? as bigint) as n union " + std::string(kCounterCodesFrom) +
                                ") s) r where next is null or next > n + 1",
                            {first - 1, RequisitionCode(first)});
    const long long number = free && !free->IsNull() ? free->Int() : first;
    return {number, RequisitionCode(number)};
}

void SetRequisitionCounterPastStoredCodes(Connection& conn) {
    std::optional<long long> last;
    try {
        last = CounterLast(conn);
    } catch (const Error&) {
        return;  // a counter that holds no number is told at the next save, as before
    }
    const long long from = last ? *last + 1 : 1;
    auto highest = conn.Scalar("select max(n) from (" + std::string(kCounterCodesFrom) + ") c", {RequisitionCode(from)});
    if (highest && !highest->IsNull()) RecordRequisitionNumber(conn, highest->Int());
}

void RecordRequisitionNumber(Connection& conn, long long number) {
    const std::string card = kRequisitionCard;
    conn.Execute(
        "insert into VoucherHistory (CardNumber, cNumber) select ?, '1'"
        " where not exists (select 1 from VoucherHistory where CardNumber = ? and cContent is null)",
        {card, card});
    conn.Execute("update VoucherHistory set cNumber = ? where CardNumber = ? and cContent is null",
                 {std::to_string(number), card});
}

std::string TakeRequisitionCode(Connection& conn) {
    const RequisitionNumber next = NextFreeRequisitionNumber(conn);
    RecordRequisitionNumber(conn, next.number);
    return next.code;
}

std::optional<long long> RequisitionBearingCode(Connection& conn, const std::string& code, long long exceptId) {
    auto id = conn.Scalar("select ID from pu_appvouch where cCode = ? and ID <> ? order by ID", {code, exceptId});
    if (!id || id->IsNull()) return std::nullopt;
    return id->Int();
}

}  // namespace suite
