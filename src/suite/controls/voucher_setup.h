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
#include "suite/files/page_setup.h"

namespace suite {

void PrepareVoucherControl(VoucherControl& ctl, BillComponent& bill, const std::string& connString,
                           std::shared_ptr<Login> login, CallLog& log, const std::string& outputFolder);

// Mode 0 prints, 1 previews, 2 exports the voucher with the template's items and fixed texts
// (any other mode does nothing); the person is told which file was written.
int RenderVoucher(VoucherControl& ctl, int mode, const std::vector<TemplateItem>& layout, const Recordset& fixed,
                  Ui* ui);

// The paper of a print template's fixed data: its paper rows, then the settings a person stored
// ("settings"). `unread` gets what could not be taken, named.
PageSetup VoucherPageSetup(const Recordset& fixed, std::vector<std::string>& unread);

// The voucher control's print settings dialog, opened on the paper the template's fixed data
// gives; confirmed settings go to the control, whose print-settings event stores them. False when
// the person cancelled.
bool ShowPrintSettings(VoucherControl& ctl, const Recordset& fixed, Ui& ui);

}  // namespace suite
