// What every voucher window does to its voucher control when it loads: the session's login,
// call log and output folder, and the bill format of the bill-format service.
#pragma once

#include <memory>
#include <string>

#include "suite/controls/bill_format.h"
#include "suite/console/interaction.h"
#include "suite/services/login.h"
#include "suite/base/session.h"
#include "suite/controls/voucher_control.h"

namespace suite {

void PrepareVoucherControl(VoucherControl& ctl, BillComponent& bill, const std::string& connString,
                           std::shared_ptr<Login> login, CallLog& log, const std::string& outputFolder);

// Mode 0 prints, 1 previews, 2 exports the voucher with the template's items and fixed texts
// (any other mode does nothing); the person is told which file was written.
int RenderVoucher(VoucherControl& ctl, int mode, const std::vector<TemplateItem>& layout, const Recordset& fixed,
                  Ui* ui);

}  // namespace suite
