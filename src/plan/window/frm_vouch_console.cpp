// The plan window as the console shows it and the person's actions on it.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "plan/window/frm_vouch.h"
#include "suite/error.h"

namespace plan {
namespace {

std::string StateText(int state, int16_t approving) {
    if (approving == -1) return "批复";
    switch (state) {
        case 1: return "修改";
        case 2: return "增加";
        default: return "浏览";
    }
}

int Number(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        int n = std::stoi(text, &used);
        if (used == text.size()) return n;
    } catch (const std::exception&) {
    }
    throw suite::Error(-1, what + "应为数字: " + text);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

std::string Joined(const std::set<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ",") + k;
    return out.empty() ? "-" : out;
}

}  // namespace

std::string FrmVouch::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "] " << StateText(ctlVoucher1.VoucherState(), voucher.m_bApproving) << "\n";
    out << HXToolbar1.Draw();
    out << "模版: " << (cboTemp.Text().empty() ? "-" : cboTemp.Text()) << "\n";
    if (!ctlVoucher1.Printed().empty())
        out << "输出: " << std::filesystem::path(ctlVoucher1.Printed().back().path).filename().string() << "\n";
    out << ctlVoucher1.Draw();
    return out.str();
}

void FrmVouch::Act(const suite::FormAction& a) {
    if (!m_.gUi) throw suite::Error(91, "对象变量或 With 块变量未设置");
    suite::Ui& ui = *m_.gUi;
    if (a.verb == "press") {
        if (a.args.empty()) throw suite::Error(-1, "press 需要按钮");
        if (!HXToolbar1.Press(a.Arg(0), a.Arg(1)))
            throw suite::Error(-1, "按钮不可用: " + a.Rest(0));
    } else if (a.verb == "key") {
        std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
        if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
        Form_KeyDown(key->KeyCode, key->Shift);
    } else if (a.verb == "head") {
        const std::string key = a.Arg(0);
        if (ctlVoucher1.VoucherState() == 0 || !ctlVoucher1.HeaderItemEnabled(key))
            throw suite::Error(-1, "表头项目不可编辑: " + key);
        ctlVoucher1.UserEditHeader(key, a.Rest(1));
    } else if (a.verb == "cell") {
        const int line = Number(a.Arg(0), "行号");
        const std::string key = a.Arg(1);
        bool editable = ctlVoucher1.VoucherState() != 0 && ctlVoucher1.GetItem(key, 1).Editable &&
                        (line > ctlVoucher1.BodyRowCount() || !ctlVoucher1.CellLocked(line, key));
        if (!editable) throw suite::Error(-1, "表体单元不可编辑: " + std::to_string(line) + " " + key);
        ctlVoucher1.UserEditCell(line, key, a.Rest(2));
    } else if (a.verb == "line") {
        ctlVoucher1.UserSelectLine(Number(a.Arg(0), "行号"));
    } else if (a.verb == "refer" && a.Arg(0) == "head") {
        ctlVoucher1.UserReferHeader(a.Arg(1), ui);
    } else if (a.verb == "refer" && a.Arg(0) == "cell") {
        ctlVoucher1.UserReferCell(Number(a.Arg(1), "行号"), a.Arg(2), ui);
    } else if (a.verb == "click") {
        // click head|lines [left|right]
        const std::string where = a.Arg(0);
        if (where != "head" && where != "lines") throw suite::Error(-1, "click 需要 head 或 lines");
        const std::string which = a.Arg(1).empty() ? "left" : a.Arg(1);
        if (which != "left" && which != "right") throw suite::Error(-1, "click 的按键应为 left 或 right");
        ctlVoucher1.UserClick(where == "head" ? 0 : 1, which == "left" ? 1 : 2);
    } else if (a.verb == "buttons") {
        // The buttons the person can press must be exactly these ("add/Copyvouch" for an item).
        const std::vector<std::string> shown = HXToolbar1.EnabledKeys();
        const std::vector<std::string> wanted = SplitList(a.Rest(0));
        std::set<std::string> have(shown.begin(), shown.end()), want(wanted.begin(), wanted.end()), extra, missing;
        std::set_difference(have.begin(), have.end(), want.begin(), want.end(), std::inserter(extra, extra.end()));
        std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::inserter(missing, missing.end()));
        if (!extra.empty() || !missing.empty())
            throw suite::Error(-1, "按钮不符: 多出 " + Joined(extra) + "; 缺少 " + Joined(missing));
    } else {
        suite::Form::Act(a);
    }
}

}  // namespace plan
