/*
 * Readies a voucher control for its window, writes the voucher out in one of three ways, and lets
 * a person change its paper. The control does the work and keeps the list of what it printed, from
 * which the notices to the person are taken. Preparation has to come first.
 */
#include "suite/controls/voucher_setup.h"

#include "suite/controls/print_settings_dialog.h"
#include "suite/files/html_table.h"

namespace suite {

void PrepareVoucherControl(VoucherControl& ctl, BillComponent& bill, const std::string& connString,
                           std::shared_ptr<Login> login, CallLog& log, const std::string& outputFolder) {
    // The bill is initialised before its format is read, and the control is initialised last, once
    // it has format, login, log and folder.
    bill.InitBill(connString, "");
    ctl.SetBillFormat(bill.GetBillFormat());
    ctl.SetLoginObj(std::move(login));
    ctl.SetCallLog(&log);
    ctl.SetOutputFolder(outputFolder);
    ctl.Initialize();
}

int RenderVoucher(VoucherControl& ctl, int mode, const std::vector<TemplateItem>& layout, const Recordset& fixed,
                  Ui* ui) {
    // A longer list afterwards, not `result`, tells that a file was written and the last entry is
    // this call's.
    const size_t before = ctl.Printed().size();
    int result = 0;
    switch (mode) {
        case 0: result = ctl.DoPrint(layout, fixed, true); break;
        case 1: result = ctl.DoPreview(layout, fixed, true); break;
        case 2: result = ctl.DoExport(layout, fixed); break;
        default: break;
    }
    if (ctl.Printed().size() > before && ui) {
        if (!ctl.Printed().back().unread.empty()) ui->Notice(ctl.Printed().back().unread);
        if (!ctl.Printed().back().widened.empty()) ui->Notice(ctl.Printed().back().widened);
        ui->Notice(WrittenNotice(ctl.Printed().back().path));
    }
    return result;
}

bool ShowPrintSettings(VoucherControl& ctl, const Recordset& fixed, Ui& ui) {
    std::vector<std::string> unread;
    PageSetup setup = VoucherPageSetup(fixed, unread);
    std::string widened = WidenToPrintableMargins(setup);
    PrintSettingsDialog dialog(setup, unread, widened);
    ui.RunModal(dialog);
    if (!dialog.Chosen()) return false;
    ctl.UserChangePrintSettings(PrintSettingsXml(*dialog.Chosen()));
    return true;
}

}  // namespace suite
