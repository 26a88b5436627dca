/*
 * Readies a voucher control: the bill is initialised first, its format and the other settings go
 * to the control, and Initialize runs last.
 */
#include "voucher_setup.h"

namespace suite {

void PrepareVoucherControl(VoucherControl& ctl, BillComponent& bill, const std::string& connString,
                           std::shared_ptr<Login> login, CallLog& log, const std::string& outputFolder) {
    bill.InitBill(connString, "");
    ctl.SetBillFormat(bill.GetBillFormat());
    ctl.SetLoginObj(std::move(login));
    ctl.SetCallLog(&log);
    ctl.SetOutputFolder(outputFolder);
    ctl.Initialize();
}

}  // namespace suite
