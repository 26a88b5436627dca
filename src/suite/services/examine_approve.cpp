/*
 * Looks up a voucher's approval state in the workflow tables of the account taken from the login.
 * Init sets the connection, account and year that the two queries use; without it both answer
 * false.
 */
#include "suite/services/examine_approve.h"

#include "suite/base/error.h"

namespace suite {

bool clsQ9Examine::Init(const Login& login) {
    try {
        conn_ = OpenConnection(login.HxDbName());
        accountId_ = login.cAcc_Id();
        year_ = login.cIYear();
        return true;
    } catch (const Error& e) {
        ErrDescript = e.what();
        return false;
    }
}

AuditVoucher clsQ9Examine::Voucher(const std::string& cardNumber, const std::string& voucherId) const {
    // AuditVoucher takes the voucher id before the card number, the reverse of this method's
    // parameters.
    return {accountId_, year_, voucherId, cardNumber};
}

bool clsQ9Examine::NeedEAFControl(const std::string& cardNumber, const std::string& voucherId) {
    if (!conn_) return false;
    // A flow of an earlier year holds the voucher until it ends.
    auto flows = conn_->Scalar(
        "select count(*) from q9workflow.WF_ActiveFlow"
        " where cAcc_Id = ? and trim(voucherid) = ? and trim(VoucherType) = ?",
        {accountId_, voucherId, cardNumber});
    // A voucher may match several flow rows; one is enough.
    return flows && flows->Int() > 0;
}

bool clsQ9Examine::ResearchEAStream(const std::string& cardNumber, const std::string& voucherId) {
    // Cleared before anything can fail, so Steps() does not show a previous voucher's steps after
    // a false result.
    steps_.clear();
    if (!conn_) {
        ErrDescript = "审批组件未初始化";
        return false;
    }
    try {
        steps_ = ReadAuditSteps(*conn_, Voucher(cardNumber, voucherId));
        return true;
    } catch (const Error& e) {
        ErrDescript = e.what();
        return false;
    }
}

}  // namespace suite
