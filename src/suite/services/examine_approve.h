// The suite's examine-and-approve component (clsQ9Examine): whether a voucher runs under an
// approval flow, and the steps it took there. Answered from the workflow's own tables on a
// connection of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "suite/services/audit_history.h"
#include "suite/db/database.h"
#include "suite/services/login.h"

namespace suite {

class clsQ9Examine {
public:
    // False, with the reason in ErrDescript, when the account cannot be opened.
    bool Init(const Login& login);
    // The voucher is in a flow now (submitted and not withdrawn).
    bool NeedEAFControl(const std::string& cardNumber, const std::string& voucherId);
    // Reads the voucher's steps into Steps(); false with the reason in ErrDescript.
    bool ResearchEAStream(const std::string& cardNumber, const std::string& voucherId);
    const std::vector<AuditStep>& Steps() const { return steps_; }

    std::string ErrDescript;

private:
    AuditVoucher Voucher(const std::string& cardNumber, const std::string& voucherId) const;

    std::unique_ptr<Connection> conn_;
    std::string accountId_, year_;
    std::vector<AuditStep> steps_;
};

}  // namespace suite
