// The options dialog as the console shows it and the person's actions on it:
//   head CONTROL VALUE   a check box (1 ticks, 0 clears), TxtQuantity, a reference box (a code or
//                        a name of its list), a pair of option buttons (the stored value 0 or 1,
//                        or the button's caption), "head Opt N" chooses option button N; CONTROL
//                        is the control's name in any letter case, its option's id (7236) or
//                        its caption; on the import tab Text1, Text2, txtLen and chk
//   cell ROW COL VALUE   a cell of the import grid (COL a number or cname, ccaption, ibase); a
//                        field by its key or caption, one no column may take refused
//   keys                 the items, and on the import tab the fields its columns may take
//   press ok|cancel|help, key NAME, tab N, close
#include <sstream>

#include "basedata/frm_set.h"
#include "basedata/window_support.h"
#include "entry/text.h"
#include "suite/base/error.h"

namespace basedata {
namespace {

std::string Box(const suite::CheckBox& box) {
    std::string mark = box.Value() == suite::vbChecked ? "[x] " : box.Value() == suite::vbGrayed ? "[-] " : "[ ] ";
    return mark + box.Caption + (box.Enabled ? "" : " (不可用)");
}

std::string Option(const suite::OptionButton& o, int index) {
    return std::string(o.Value() ? "(*) " : "( ) ") + std::to_string(index) + " " + o.Caption;
}

int Number(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        int n = std::stoi(text, &used);
        if (used == text.size()) return n;
    } catch (const std::exception&) {
        // not a number: told by the throw below
    }
    throw suite::Error(-1, what + "应为数字: " + text);
}

// `interlock` says why the dialog's interlocks keep the box as it was, when they do: a tick they
// undo is refused naming the option it needs, never left unticked without a word.
void SetCheck(suite::CheckBox& box, const std::string& value, const std::string& name,
              const std::string& interlock = {}) {
    const int wanted = value == "1" ? suite::vbChecked : value == "0" ? suite::vbUnchecked : -1;
    if (wanted < 0) throw suite::Error(-1, name + " 应为 1 或 0");
    if (box.Value() != wanted && !box.UserClick()) throw suite::Error(-1, "不可修改: " + name);
    if (box.Value() != wanted)
        throw suite::Error(-1, "不可修改: " + name + (interlock.empty() ? std::string() : " (" + interlock + ")"));
}

// The option shown as the pair of option buttons of that control name; nullptr for another.
const db::OptionSpec* PairOf(const std::string& control) {
    for (const db::OptionSpec* o : db::DialogOptions())
        if (o->buttons.IsPair() && control == o->control) return o;
    return nullptr;
}

}  // namespace

std::string FrmSet::ControlNamed(const std::string& name) {
    for (const db::OptionSpec* o : db::DialogOptions()) {
        const suite::CheckBox* box = OptionCheck(o->control);
        if (entry::Lower(name) == entry::Lower(o->control) || name == o->id || name == o->caption ||
            (box && name == box->Caption))
            return o->control;
    }
    return name;
}

// A pair of option buttons: "0" chooses the first, "1" the second (as the option is stored), or
// a button by its caption.
void FrmSet::ChooseOption(const db::OptionSpec& option, const std::string& value) {
    suite::OptionButton& first = Opt[static_cast<size_t>(option.buttons.first)];
    suite::OptionButton& second = Opt[static_cast<size_t>(option.buttons.second)];
    suite::OptionButton* chosen = value == "0" || value == first.Caption    ? &first
                                  : value == "1" || value == second.Caption ? &second
                                                                            : nullptr;
    const std::string caption = option.caption;
    if (!chosen)
        throw suite::Error(-1, caption + " 应为 0 (" + first.Caption + ") 或 1 (" + second.Caption + "): " + value);
    if (!chosen->UserClick()) throw suite::Error(-1, "不可修改: " + caption);
}

bool FrmSet::ActOnOption(const std::string& named, const std::string& value) {
    const std::string key = ControlNamed(named);
    if (const db::OptionSpec* pair = PairOf(key)) {
        ChooseOption(*pair, value);
        return true;
    }
    if (suite::CheckBox* box = OptionCheck(key)) {
        if (!box->Visible) throw suite::Error(-1, "不可见: " + key);
        SetCheck(*box, value, key, InterlockWhy(key));
        return true;
    }
    if (key == "Opt") {
        int index = Number(value, "Opt");
        if (index < 0 || index > 3) throw suite::Error(-1, "没有这个选项: " + value);
        if (!Opt[static_cast<size_t>(index)].UserClick()) throw suite::Error(-1, "不可修改: Opt " + value);
    } else if (key == "TxtQuantity") {
        if (!TypeInto(TxtQuantity, value)) throw suite::Error(-1, "不可修改: " + key);
    } else if (key == "RefPU" || key == "RefPuDep" || key == "RefMakeDate") {
        suite::RefEdit& box = key == "RefPU" ? RefPU : key == "RefPuDep" ? RefPuDep : RefMakeDate;
        if (!box.UserType(value)) throw suite::Error(-1, "不可修改: " + key);
        if (!box.ValueExists()) throw suite::Error(-1, "填写内容不存在: " + value);
    } else {
        return false;
    }
    return true;
}

bool FrmSet::ActOnImportTab(const suite::FormAction& a) {
    if (!SSTab1.TabVisible(1)) throw suite::Error(-1, "导入设置页签未显示 (F9)");
    if (a.verb == "cell") {
        const int row = Number(a.Arg(0), "行号");
        const std::string col = a.Arg(1);
        const int c = col == "cname" ? 2 : col == "ccaption" ? 5 : col == "ibase" ? 7 : Number(col, "列号");
        const std::string value = c == 2 ? ImportFieldNamed(a.Rest(2)) : a.Rest(2);
        if (std::string why = ImportCellRefusal(row, c, value); !why.empty()) throw suite::Error(-1, why);
        VSG1.UserClick(row, c);
        if (!VSG1.UserEditCell(row, c, value)) throw suite::Error(-1, "表格单元不可编辑");
        return true;
    }
    const std::string key = a.Arg(0), value = a.Rest(1);
    if (key == "Text1" || key == "Text2" || key == "txtLen") {
        suite::TextBox& box = key == "Text1" ? Text1 : key == "Text2" ? Text2 : txtLen;
        // The box keeps digits only, and only as many as it holds: anything else typed is refused,
        // never cut to what the box keeps.
        const std::string caption = key == "Text1" ? "开始行号" : key == "Text2" ? "开始列号" : "流水号长度";
        if (value.find_first_not_of("0123456789") != std::string::npos)
            throw suite::Error(-1, caption + "只能填写数字: " + value);
        if (box.MaxLength > 0 && value.size() > static_cast<size_t>(box.MaxLength))
            throw suite::Error(-1, caption + "最多 " + std::to_string(box.MaxLength) + " 位数字: " + value);
        if (!TypeInto(box, value)) throw suite::Error(-1, "不可修改: " + key);
        return true;
    }
    if (key == "chk") {
        SetCheck(chk, value, key);
        return true;
    }
    return false;
}

void FrmSet::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        const std::string b = a.Arg(0);
        if (b == "ok" || b == "ComOK") return ComOK_Click();
        if (b == "cancel" || b == "ComCancel") return ComCancel_Click();
        if (b == "help" || b == "ComHelp") return ComHelp_Click();
        throw suite::Error(-1, "没有按钮“" + b + "”。可按的按钮: ok 确定, cancel 取消, help 帮助");
    }
    if (a.verb == "key") {
        std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
        if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
        return Form_KeyDown(key->KeyCode, key->Shift);
    }
    if (a.verb == "tab") {
        if (!SSTab1.UserSelectTab(Number(a.Arg(0), "页签"))) throw suite::Error(-1, "页签不可用: " + a.Arg(0));
        return;
    }
    if (a.verb == "cell") {
        ActOnImportTab(a);
        return;
    }
    if (a.verb == "head") {
        if (a.args.empty()) throw suite::Error(-1, "head 需要项目和值, 如 head ChkCost 1 (keys 列出项目)");
        std::vector<suite::ItemName> names;
        for (const suite::TypeableItem& item : TypeableItems()) names.push_back(item.name);
        suite::FormAction named = a;
        try {
            named.args[0] = suite::NamedItemKey(names, a.Arg(0), "选项");
        } catch (const suite::Error&) {
            // the dialog takes more names than it draws: "Opt", a control's name, an option's words
        }
        const std::string key = named.Arg(0);
        if (key == "Text1" || key == "Text2" || key == "txtLen" || key == "chk") {
            ActOnImportTab(named);
            return;
        }
        if (!Frame1Enabled) throw suite::Error(-1, "选项不可修改");
        if (!ActOnOption(key, a.Rest(1))) {
            suite::NamedItemKey(names, a.Arg(0), "选项");
            throw suite::Error(-1, "没有这个项目: " + key);
        }
        return;
    }
    ModuleForm::Act(a);
}

// What `head` takes, as drawn: a check box by its control, a pair of option buttons by its
// option's id, the other boxes by their control; the import tab's boxes while it is shown.
std::vector<suite::TypeableItem> FrmSet::TypeableItems() const {
    const std::string locked = Frame1Enabled ? "" : "选项不可修改";
    std::vector<suite::TypeableItem> items;
    for (const db::OptionSpec* o : db::DialogOptions()) {
        auto box = checks_.find(o->control);
        if (box != checks_.end() && !box->second.Visible) continue;
        const bool pair = std::string(o->control).find('|') != std::string::npos;
        const std::string why = !locked.empty() || box == checks_.end() || box->second.Enabled ? locked : "不可修改";
        items.push_back({{pair ? o->id : o->control, box != checks_.end() ? box->second.Caption : o->caption, true}, why});
    }
    if (SSTab1.TabVisible(1)) {
        items.push_back({{"Text1", "开始行号", true}, ""});
        items.push_back({{"Text2", "开始列号", true}, ""});
        items.push_back({{"chk", chk.Caption, true}, chk.Enabled ? "" : "不可修改"});
        items.push_back({{"txtLen", "流水号长度", true}, txtLen.Enabled ? "" : "不可修改"});
    }
    return items;
}

std::string FrmSet::ModalItems() const {
    std::string text = Form::ModalItems();
    if (SSTab1.TabVisible(1)) text += ImportFieldsTable();
    return text;
}

std::string FrmSet::HelpKind() const { return ImportTabShown() ? "选项-导入设置" : Form::HelpKind(); }

std::string FrmSet::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "] 页签: " << SSTab1.TabCaption(SSTab1.Tab()) << "\n";
    out << "Tavrel控制" << (Frame1Enabled ? "" : " (不可修改)") << "\n";
    for (const db::OptionSpec* option : db::DialogCheckBoxes()) {
        const suite::CheckBox& box = checks_.at(option->control);
        if (box.Visible) out << "  " << option->control << " " << Box(box) << "\n";
    }
    out << "  7238 Tavrel费用定额控制点: " << Option(Opt[0], 0) << "  " << Option(Opt[1], 1);
    // An empty control point is stored as it is and read as verify: the dialog says so.
    if (ChkCost.Checked() && !Opt[0].Value() && !Opt[1].Value()) out << "  (未选择: 按单据审核控制)";
    out << "\n";
    out << "  7245 Tavrel下游单据: " << Option(Opt[3], 0) << "  " << Option(Opt[2], 1) << "\n";
    out << "  TxtQuantity 生成请购单时每张请购单记录数: " << TxtQuantity.Text << "\n";
    out << "  RefPU 生成请购单默认采购类型: " << RefPU.Draw() << "\n";
    out << "  RefPuDep 生成请购单时需求部门对应表体自定义项: " << RefPuDep.Draw() << "\n";
    out << "  RefMakeDate Tavrel汇总平衡日期大于需求日期时不能生成请购单: " << RefMakeDate.Draw() << "\n";
    if (SSTab1.TabVisible(1)) {
        out << "EXCEL计划导入设置\n";
        out << "  Text1 开始行号：" << Text1.Text << "  Text2 开始列号：" << Text2.Text << "\n";
        out << "  chk " << Box(chk) << "  txtLen 流水号长度: " << txtLen.Text << (txtLen.Enabled ? "" : " (不可用)")
            << "\n";
        for (int r = 1; r < VSG1.Rows(); ++r) {
            if (VSG1.Cols() < 8 || VSG1.TextMatrix(r, 2).empty()) continue;
            out << "  " << r << " " << VSG1.DisplayText(r, 2) << " 检验:" << VSG1.DisplayText(r, 5)
                << " 档案:" << VSG1.DisplayText(r, 7) << "\n";
        }
    }
    out << "[确定 ok] [取消 cancel] [帮助 help]\n";
    out << "启用Tavrel将默认占用领料申请单和材料出库单的表体自定义项8和表体自定义项9用于数据回写!\n";
    return out.str();
}

}  // namespace basedata
