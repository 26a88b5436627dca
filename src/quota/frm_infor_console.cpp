// The quota window as the console shows it, and the person's actions on it.
#include <filesystem>
#include <sstream>

#include "quota/console_actions.h"
#include "quota/frm_infor.h"
#include "suite/error.h"

namespace quota {
namespace {

// The numbers are the control's voucher states; any value but 1 and 2 reads as browsing.
std::string StateText(int state) {
    switch (state) {
        case 1: return "修改";
        case 2: return "增加";
        default: return "浏览";
    }
}

// std::stoi stops at the first character that is no digit, so "12a" gives 12 with `used` at 2; the
// comparison with the length 3 refuses it. Empty and overflowing texts throw inside the try and
// end in the same error below.
int Number(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used == text.size()) return n;
    } catch (const std::exception&) {
    }
    throw suite::Error(-1, what + "应为数字: " + text);
}

}  // namespace

std::string FrmInfor::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "] " << StateText(ctlVoucher1.VoucherState()) << "\n";
    out << HXToolbar1.Draw();
    out << "模版: " << (cboTemp.Text().empty() ? "-" : cboTemp.Text()) << "\n";
    // Only the file name of the latest output is drawn, so the text does not depend on the
    // directory it was written to.
    if (!ctlVoucher1.Printed().empty())
        out << "输出: " << std::filesystem::path(ctlVoucher1.Printed().back().path).filename().string() << "\n";
    out << ctlVoucher1.Draw();
    return out.str();
}

// Turns one console action into the call the control, the toolbar or the key handler would get. A
// verb not handled here goes to the base form, and so does "refer" with a target other than "head"
// or "cell".
void FrmInfor::Act(const suite::FormAction& a) {
    if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
    suite::Ui& ui = *m_.gUi;
    if (a.verb == "press") {
        PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        const suite::KeyStroke key = KeyOf(a);
        Form_KeyDown(key.KeyCode, key.Shift);
    } else if (a.verb == "head") {
        const std::string key = a.Arg(0);
        // State 0 is browsing, where no header item takes input, whatever its own enabled flag
        // says.
        if (ctlVoucher1.VoucherState() == 0 || !ctlVoucher1.HeaderItemEnabled(key))
            throw suite::Error(-1, "表头项目不可编辑: " + key);
        ctlVoucher1.UserEditHeader(key, a.Rest(1));
    } else if (a.verb == "cell") {
        const int line = Number(a.Arg(0), "行号");
        const std::string key = a.Arg(1);
        const bool editable = ctlVoucher1.VoucherState() != 0 && ctlVoucher1.GetItem(key, 1).Editable &&
                              (line > ctlVoucher1.BodyRowCount() || !ctlVoucher1.CellLocked(line, key));
        if (!editable) throw suite::Error(-1, "表体单元不可编辑: " + std::to_string(line) + " " + key);
        ctlVoucher1.UserEditCell(line, key, a.Rest(2));
    } else if (a.verb == "line") {
        ctlVoucher1.UserSelectLine(Number(a.Arg(0), "行号"));
    } else if (a.verb == "refer" && a.Arg(0) == "head") {
        ctlVoucher1.UserReferHeader(a.Arg(1), ui);
    } else if (a.verb == "refer" && a.Arg(0) == "cell") {
        ctlVoucher1.UserReferCell(Number(a.Arg(1), "行号"), a.Arg(2), ui);
    } else if (a.verb == "buttons") {
        ExpectButtons(HXToolbar1, a);
    } else {
        suite::Form::Act(a);
    }
}

}  // namespace quota
