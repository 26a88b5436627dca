// The options dialog: its controls, their interlocks and the load.
#include "basedata/frm_set.h"

#include <functional>
#include <optional>

#include "basedata/window_support.h"
#include "db/option_registry.h"
#include "db/right_ids.h"
#include "entry/code_name_list.h"
#include "entry/command_right.h"
#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "suite/base/error.h"

namespace basedata {
namespace {

// A step of the load: one that fails is skipped and the next one runs.
void Step(const std::function<void()>& step) {
    // Only suite::Error is swallowed; any other exception leaves Form_Load and stops the steps
    // after it. Nothing is rolled back, so what a step had set before it threw stays set.
    try {
        step();
    } catch (const suite::Error&) {
        // the load shows what could be read; a failed step leaves its control as it was
    }
}

// The first column is the stored field name, the second what the person reads. A field without a
// row in UserDef_Lang, or with a null name there, is shown as "表体" followed by citemlang.
const char* kPurposeDepList =
    "select cdicdbname as citemcode,case when l.citemname is null then '表体'||citemlang else citemname end citemname"
    " from UserDef_Base b left join UserDef_Lang l"
    " on l.cid=b.cid where cclass='单据体' and b.cid<50 and localeid='zh-cn' and ctype='文本' and "
    " coalesce(imaxlen,0)=120 order by b.cid ";

// The dialog's check boxes, captioned from the registry and set as a new account has them.
std::map<std::string, suite::CheckBox> MakeChecks() {
    // Boxes are keyed by control name. std::map never moves its elements, so references taken to
    // them stay valid while others are added.
    std::map<std::string, suite::CheckBox> boxes;
    for (const db::OptionSpec* option : db::DialogCheckBoxes()) {
        suite::CheckBox& box = boxes[option->control];
        box.Caption = option->caption;
        // Only the text "0" leaves the box clear; every other default, an empty one included,
        // ticks it.
        box.SetValue(std::string(option->value) != "0" ? suite::vbChecked : suite::vbUnchecked);
    }
    return boxes;
}

}  // namespace

// checks_ must be built before the reference members, which holds because it is declared first in
// the class. A control name that the registry no longer places in the dialog makes at() throw
// std::out_of_range, so the dialog cannot be constructed.
FrmSet::FrmSet(entry::ModuleState& m)
    : ModuleForm(m),
      checks_(MakeChecks()),
      ChkSafe(checks_.at("ChkSafe")),
      ChkTotal(checks_.at("ChkTotal")),
      ChkAgree(checks_.at("ChkAgree")),
      ChkRdtype(checks_.at("ChkRdtype")),
      ChkAutoPf(checks_.at("ChkAutoPf")),
      ChkMakeVouchContorl(checks_.at("ChkMakeVouchContorl")),
      ChkCost(checks_.at("ChkCost")),
      chkLimtid(checks_.at("chkLimtid")),
      chkWH(checks_.at("chkWH")),
      chkCurr(checks_.at("chkCurr")) {
    SSTab1.AddTab("Tavrel控制");
    SSTab1.AddTab("EXCEL计划导入设置");
    Opt[0].Caption = "单据保存";
    Opt[1].Caption = "单据审核";
    Opt[2].Caption = "材料出库单";
    Opt[3].Caption = "领料申请单";
    // Two separate groups, so choosing the control point (0 or 1) leaves the downstream document
    // (2 or 3) as it was.
    suite::OptionButton::Group({&Opt[0], &Opt[1]});
    suite::OptionButton::Group({&Opt[2], &Opt[3]});
    // The handlers are wired only at the end of the constructor, so this choice triggers none of
    // them. The hidden limit box and the captions that go with button 3 are therefore set by hand
    // below.
    Opt[3].SetValue(true);

    chkLimtid.Visible = false;
    ShowDownstreamCaptions(false);

    TxtQuantity.Text = "200";
    TxtQuantity.MaxLength = 3;
    for (suite::RefEdit* box : {&RefPU, &RefPuDep, &RefMakeDate}) box->badstr = suite::kRefusedCharacters;

    Text1.Text = "1";
    Text1.MaxLength = 1;
    Text2.Text = "1";
    Text2.MaxLength = 1;
    txtLen.Text = "5";
    txtLen.MaxLength = 2;
    chk.Caption = "流水号定长";
    for (suite::TextBox* box : {&TxtQuantity, &Text1, &Text2, &txtLen}) box->KeyPress = DigitsOnly;
    Check6.Caption = "调整采购管理选项(普通业务必有订单)";
    Check6.SetValue(suite::vbChecked);
    Check6.Enabled = false;
    ChkDouble.Caption = "是否考虑存货供应倍数";
    ChkSt.Caption = "可用量控制自动继承库存管理设置";
    ChkSt.SetValue(suite::vbChecked);
    ChkSt.Enabled = false;

    VSG1.SetFixedRows(1);
    VSG1.SetFixedCols(1);
    VSG1.Editable = true;
    // The handler ignores the cell it is passed and asks for the grid's current column instead; 2
    // is kField, the column holding the imported field.
    VSG1.events.CellChanged = [this](int, int) {
        if (VSG1.Col() == 2) ImportGridChanged();
    };
    VSG1.events.Click = [this] { ImportGridChanged(); };
    WireInterlocks();
}

// The name must match the registry's letter case exactly. The pointer refers to the box inside
// checks_, so it lives as long as the dialog.
suite::CheckBox* FrmSet::OptionCheck(const std::string& name) {
    auto it = checks_.find(name);
    return it == checks_.end() ? nullptr : &it->second;
}

// The console also accepts a box by its current caption, so these texts are names for `head` too:
// with button 3 chosen, "领料申请单必须依据Tavrel生成" reaches ChkMakeVouchContorl.
void FrmSet::ShowDownstreamCaptions(bool outbound) {
    const std::string document = outbound ? "材料出库单" : "领料申请单";
    ChkAgree.Caption = "允许超Tavrel填制" + document;
    ChkMakeVouchContorl.Caption = document + "必须依据Tavrel生成";
}

// A value the dialog loads into a control applies the interlock as a click would.
void FrmSet::WireInterlocks() {
    chk.Click = [this] { txtLen.Enabled = !chk.Checked(); };
    // ChkAgree and chkLimtid exclude each other, and ChkAgree wins: ticking it clears the limit,
    // and a limit ticked while it is on is cleared at once by the next handler.
    ChkAgree.Click = [this] {
        if (ChkAgree.Checked()) chkLimtid.SetValue(suite::vbUnchecked);
    };
    chkLimtid.Click = [this] {
        if (ChkAgree.Checked()) chkLimtid.SetValue(suite::vbUnchecked);
    };
    chkCurr.Click = [this] {
        if (!chkWH.Checked()) chkCurr.SetValue(suite::vbUnchecked);
    };
    // Clearing the quota control leaves neither control point chosen, while choosing either one
    // ticks the quota control again.
    ChkCost.Click = [this] {
        if (!ChkCost.Checked()) {
            Opt[0].SetValue(false);
            Opt[1].SetValue(false);
        }
    };
    // The purchase type is emptied on ticking and on clearing alike; only whether the box can be
    // used depends on the new value. m_.purchase.typeCode is not touched.
    ChkRdtype.Click = [this] {
        RefPU.SetText("");
        RefPU.Enabled = !ChkRdtype.Checked();
    };
    Opt[0].Click = Opt[1].Click = [this] { ChkCost.SetValue(suite::vbChecked); };
    Opt[2].Click = [this] {
        ShowDownstreamCaptions(true);
        chkLimtid.Visible = true;
    };
    // The limit is cleared before it is hidden, so it does not stay ticked where the person cannot
    // see it.
    Opt[3].Click = [this] {
        ShowDownstreamCaptions(false);
        chkLimtid.SetValue(suite::vbUnchecked);
        chkLimtid.Visible = false;
    };
}

// These conditions mirror the Click handlers of the two boxes and must change with them. The
// console reports the text when a tick did not hold, and its end gives the `head` command that
// lifts the obstacle.
std::string FrmSet::InterlockWhy(const std::string& control) const {
    if (control == "chkCurr" && !chkWH.Checked())
        return "“" + chkCurr.Caption + "”需要先勾选“" + chkWH.Caption + "” (head chkWH 1)";
    if (control == "chkLimtid" && ChkAgree.Checked())
        return "“" + chkLimtid.Caption + "”在勾选“" + ChkAgree.Caption + "”时不可用: 先取消它 (head ChkAgree 0)";
    return {};
}

// The left join keeps a stored code that has no purchase type: typeCode is then still set, with no
// name to show. Without an option row, both the code and the box stay as they were.
void FrmSet::ReadPurchaseType() {
    suite::Recordset rows =
        OpenWithLogin(m_.session,
                      "select cvalue,cptname from accinformation left join PurchaseType"
                      " on accinformation.cvalue=PurchaseType.cptcode where csysid=? and cid=?",
                      {std::string(db::sys::kStock), std::string(db::option::kPurchaseType)});
    if (rows.Eof()) return;
    m_.purchase.typeCode = rows.Text("cvalue");
    RefPU.SetText(rows.Text("cptname"));
}

// Without a login there is no account or year to ask about, so the options stay changeable. The
// trailing "%" matches every task whose id begins with the balance family. Several stations may be
// running one; max(cstation) names just one of them.
void FrmSet::TestRunningBalance() {
    if (!m_.session.login) return;
    suite::Recordset rows =
        OpenWithLogin(m_.session,
                      "select count(*),max(cstation) from hxsystem.ky_Task_Common where cacc_id=? and iyear=?"
                      " and cauth_id like ?",
                      {m_.session.login->cAcc_Id(), m_.session.login->cIYear(), std::string(db::right::kBalanceFamily) + "%"});
    if (rows.Eof() || rows.Field(0).Int() <= 0) return;
    Tell("[" + rows.Field(1).Text() + "]正在运行[ST0935 需求汇总平衡],不能修改设置!");
    Frame1Enabled = false;
}

void FrmSet::Form_Load() {
    const suite::ControlSite site = SiteOf(m_.session);
    for (suite::RefEdit* box : {&RefPU, &RefPuDep, &RefMakeDate}) box->SetSite(site);
    SSTab1.SetTabVisible(1, false);
    Step([&] { LoadImportSettings(); });
    Step([&] { RefPuDep.Init(nullptr, entry::BuildCodeNameList(m_.session, kPurposeDepList), false); });
    RefPU.RefSetting = 0;

    Step([&] {
        std::string codes, names;
        suite::Recordset types = OpenWithLogin(m_.session, "select cptcode,cptname from PurchaseType order by cptcode");
        // "{#}" separates entries and "{##}" separates the codes from the names. Each entry is
        // preceded by its separator, so both halves start with a blank one: codes A and B give
        // "{#}A{#}B{##}" and then the names in the same order.
        for (const auto& row : types.Rows()) {
            codes += "{#}" + row[0].Text();
            names += "{#}" + row[1].Text();
        }
        // With no purchase types both halves still hold a separator, giving "{#}{##}{#}" and not a
        // bare "{##}".
        if (types.IsEmpty()) codes = names = "{#}";
        RefPU.RefOption = true;
        RefPU.Init(m_.session.login, codes + "{##}" + names, false, "");
    });
    Step([&] { RefMakeDate.Init(m_.session.login, "0{#}1{##}否{#}是", false, ""); });
    Step([&] { ReadPurchaseType(); });

    // The options are read once; when they cannot be read their controls stay as they were.
    std::optional<entry::OptionSnapshot> o;
    // If the connection or the read fails, `o` stays empty and the whole block below is skipped,
    // but the running-balance check still follows.
    Step([&] { o = entry::ReadOptionSnapshot(entry::OpenSharedConnection(m_.session)); });
    if (o) {
        // In the order the interlocks need, as clicks would come: the control point before the
        // quota control that may clear it, the purchase type before the box that clears it, the
        // boxes in the registry's order (the warehouses before on-hand control), the limit
        // before the downstream document that hides it.
        (o->costControlAtVerify ? Opt[1] : Opt[0]).SetValue(true);
        // Choosing a control point ticks ChkCost, so this loop has to come after it: a stored
        // ChkCost of 0 then clears the box and both buttons. The other way round, the box would
        // end up ticked whatever was stored. An option for which FlagIn gives null keeps its box
        // as it was.
        for (const db::OptionSpec* option : db::DialogCheckBoxes())
            if (const bool* on = entry::FlagIn(*o, option->id)) checks_.at(option->control).SetValue(*on);
        Opt[o->outbound ? 2 : 3].SetValue(true);
        // The constructor has already chosen button 3, so the captions and the limit's visibility
        // are set here directly and do not depend on a click being raised.
        ShowDownstreamCaptions(o->outbound);
        chkLimtid.Visible = o->outbound;
        Step([&] { RefPuDep.SetText(o->demandDepartmentField); });
        // The count as a whole number; a text that is none leaves the box as it was.
        Step([&] {
            TxtQuantity.Text = std::to_string(
                entry::OptionToInt(o->linesPerRequisition));
        });
        Step([&] { RefMakeDate.SetText(o->refuseOverdue ? "1" : "0"); });
    }

    // Comes last and outside the block above, so the lock applies even when the options could not
    // be read.
    Step([&] { TestRunningBalance(); });
}

void FrmSet::Form_Unload() { entry::ReleaseRight(m_.session, db::right::kOptions); }

void FrmSet::Tell(const std::string& text) {
    // Must come first, because the next line dereferences the session's ui.
    m_.session.Require({entry::SessionMember::Ui});
    m_.session.ui->MessageBox(text, "提示", suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

}  // namespace basedata
