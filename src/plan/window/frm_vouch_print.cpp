// Printing, previewing and exporting the shown plan through the voucher control, laid out by the
// print template chosen in the template list; print settings a person changed go back into it.
#include "entry/module_state.h"
#include "plan/window/frm_vouch.h"
#include "suite/error.h"

namespace plan {

// Mode 0 print, 1 preview, 2 export; the control's result, 0 for any other mode.
int FrmVouch::PrintVoucher(int mode) {
    auto conn = suite::OpenConnection(voucher.m_strConn);
    if (cboBill.ListIndex < 0 || cboTemp.ListIndex < 0 ||
        static_cast<size_t>(cboTemp.ListIndex) >= m_aTemplateIds.size())
        throw suite::Error(9, "下标越界: 没有打印模版");
    const std::string card = m_aCardNumbers.at(static_cast<size_t>(cboBill.ListIndex));
    const std::string templateId = m_aTemplateIds[static_cast<size_t>(cboTemp.ListIndex)];
    std::vector<suite::TemplateItem> layout = m_oVoucherTemplate->GetTemplateData2(*conn, card, templateId);
    suite::Recordset fixed = m_oVoucherTemplate->GetFixedData(voucher.m_strConn, templateId);
    ctlVoucher1.PrintRequest = "GET";
    switch (mode) {
        case 0: return ctlVoucher1.DoPrint(layout, fixed, true);
        case 1: return ctlVoucher1.DoPreview(layout, fixed, true);
        case 2: return ctlVoucher1.DoExport(layout, fixed);
        default: return 0;
    }
}

// The settings go into whatever template the list shows, display templates included.
void FrmVouch::ctlVoucher1_PrintSettingChange(const std::string& settings) {
    suite::LocalVoucherTemplate service(Log());
    std::string changed = settings;
    if (service.SaveDeviceCapabilities(entry::OpenSharedConnection(m_).ConnectionString(), ChosenTemplateId(),
                                       changed) != 0)
        Tell("打印设置保存失败");
}

}  // namespace plan
