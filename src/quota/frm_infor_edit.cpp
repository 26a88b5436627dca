// The commands that start and end an edit of the quota voucher: add, edit, save and abandon.
// The rights of "add" and "edit" stay claimed while the voucher is being edited; they go back
// when the edit ends (a save that stored the voucher, an abandon) or with the window.
#include "db/right_ids.h"
#include "entry/command_right.h"
#include "entry/notify.h"
#include "entry/text.h"
#include "entry/workflow_checks.h"
#include "quota/frm_infor.h"
#include "quota/quota_year.h"

namespace quota {
namespace {

using entry::CommandRight;
using entry::ReleaseRight;

// "2026-12-14" gives "2026" and "12"; a month keeps no leading zero.
std::string YearOf(const std::string& date) { return date.substr(0, 4); }
std::string MonthOf(const std::string& date) {
    return date.size() >= 7 ? std::to_string(std::stoi(date.substr(5, 2))) : std::string();
}

}  // namespace

bool FrmInfor::ReadNumbering() {
    return PreviewCode(kQuotaCard, voucher.m_domHead, voucher.m_strMsg, voucher.m_strVoucherNo);
}

void FrmInfor::AddVoucher() {
    CommandRight right(m_.session, db::right::kQuotaAdd);
    if (!ClaimForEdit(right)) return;

    SetTB("start");
    LoadTemplateList("0");
    Form_Resize();
    voucher.LoadEmptyVoucher();

    const suite::Login& login = *m_.session.login;
    const std::string today = login.curdate();
    ctlVoucher1.SetHeaderText("cmaker", login.cUserName());
    ctlVoucher1.SetHeaderText("ddate", today);
    ctlVoucher1.SetHeaderText("cyear", YearOf(today));
    ctlVoucher1.SetHeaderText("cmonth", MonthOf(today));
    ctlVoucher1.SetVoucherState(suite::kVoucherAdding);
    ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);

    if (!ReadNumbering()) return;  // the window stays adding with an empty code; "back" leaves it
    ShowNewCode(voucher.m_strVoucherNo);
}

void FrmInfor::EditVoucher() {
    CommandRight right(m_.session, db::right::kQuotaEdit);
    if (!ClaimForEdit(right)) return;

    if (!entry::Trim(HeadOrEmpty("verify")).empty())
        return Tell("单据已审核,弃审后才能修改!", suite::MsgIcon::Exclamation);
    if (voucher.ShownId().empty()) return;  // nothing stored to edit

    SetTB("start");
    ctlVoucher1.SetVoucherState(suite::kVoucherEditing);
    ctlVoucher1.GetVoucherDom(voucher.m_domHead, voucher.m_domBody);
    if (!ReadNumbering()) return;  // only the numbering's switches are wanted
    ctlVoucher1.EnableHeaderItem("ccode", m_.numbering.manualEdit != 0);
}

void FrmInfor::SaveVoucher() {
    ctlVoucher1.EndEdit();
    if (!CodeFits()) return;
    entry::RemoveBlankRows(m_.session, ctlVoucher1);
    if (ctlVoucher1.BodyRowCount() == 0) return Tell("没有表体数据!");

    const int state = ctlVoucher1.VoucherState();
    if (state == suite::kVoucherEditing || state == suite::kVoucherAdding) {
        if (!ctlVoucher1.CheckHeader(voucher.m_strMsg) || !ctlVoucher1.CheckBody(voucher.m_strMsg))
            return Tell(voucher.m_strMsg);
        // A year typed before the account's year was checked, or stored so, is no quota to keep.
        const std::string yearRefusal = QuotaYearRefusal(m_.session, HeadOrEmpty("cyear"));
        if (!yearRefusal.empty()) return Tell(yearRefusal);
    }
    if (state == suite::kVoucherAdding)
        voucher.SaveNewVoucher();
    else if (state == suite::kVoucherEditing)
        voucher.SaveEditedVoucher();
    EndSave({db::right::kQuotaAdd, db::right::kQuotaEdit, db::right::kQuotaVerify});
}

void FrmInfor::BackVoucher() {
    if (!entry::AskYesNo(m_.session, "确实要放弃对该单据的操作吗?")) return;  // the edit goes on, with its rights
    SetTB("over");
    ctlVoucher1.SetVoucherState(suite::kVoucherBrowsing);
    LoadTemplateList("1");
    voucher.ReloadVoucher();
    CheckSC();
    for (const char* id : {db::right::kQuotaAdd, db::right::kQuotaEdit}) ReleaseRight(m_.session, id);
}

}  // namespace quota
