#include "suite/db/requisition_codes.h"

#include "suite/base/decimal.h"
#include "suite/base/error.h"

namespace suite {

std::string RequisitionCode(long long number) {
    std::string digits = std::to_string(10000000000LL + number);
    return digits.substr(digits.size() - 10);
}

RequisitionNumber NextFreeRequisitionNumber(Connection& conn) {
    auto last = conn.Scalar(
        "select coalesce(cNumber, '0') from VoucherHistory where CardNumber = ? and cContent is null",
        {std::string(kRequisitionCard)});
    long long number = 1;
    if (last) {
        auto value = Decimal::Parse(last->Text());
        if (!value) throw Error(13, "类型不匹配: " + last->Text());
        number = value->Truncate() + 1;
    }
    while (RequisitionBearingCode(conn, RequisitionCode(number))) ++number;
    return {number, RequisitionCode(number)};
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
