/*
 * Settles whether a window may drop its edit; `save` returns nothing, so after Yes its outcome is
 * read back from the control's state.
 */
#include "suite/controls/edit_question.h"

#include "suite/controls/voucher_control.h"

namespace suite {

bool MayLeaveEdit(Ui& ui, const VoucherControl& control, const std::function<void()>& save) {
    if (control.VoucherState() == kVoucherBrowsing) return true;
    const MsgAnswer answer =
        ui.MessageBox("是否保存对当前单据的编辑？", "提示", MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::No) return true;
    if (answer != MsgAnswer::Yes) return false;
    save();
    return control.VoucherState() == kVoucherBrowsing;
}

}  // namespace suite
