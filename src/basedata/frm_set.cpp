// The options dialog: its controls, their interlocks and the load.
#include "basedata/frm_set.h"

#include <functional>

#include "basedata/window_support.h"
#include "db/option_registry.h"
#include "db/right_ids.h"
#include "entry/code_name_list.h"
#include "entry/command_right.h"
#include "entry/options.h"
#include "suite/base/error.h"

namespace basedata {
namespace {

// A step of the load: one that fails is skipped and the next one runs.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const suite::Error&) {
        // the load shows what could be read; a failed step leaves its control as it was
    }
}

// A check box set from a cached option text: "0", "1" (and "2") are values, anything else,
// an empty cache included, leaves the box as it is.
void SetFromText(suite::CheckBox& box, const std::string& text) {
    if (text == "0" || text == "1" || text == "2") box.SetValue(text[0] - '0');
}

const char* kPurposeDepList =
    "select cdicdbname as citemcode,case when l.citemname is null then '表体'||citemlang else citemname end citemname"
    " from UserDef_Base b left join UserDef_Lang l"
    " on l.cid=b.cid where cclass='单据体' and b.cid<50 and localeid='zh-cn' and ctype='文本' and "
    " coalesce(imaxlen,0)=120 order by b.cid ";

}  // namespace

FrmSet::FrmSet(entry::ModuleState& m) : ModuleForm(m) {
    SSTab1.AddTab("Tavrel控制");
    SSTab1.AddTab("EXCEL计划导入设置");
    Opt[0].Caption = "单据保存";
    Opt[1].Caption = "单据审核";
    Opt[2].Caption = "材料出库单";
    Opt[3].Caption = "领料申请单";
    suite::OptionButton::Group({&Opt[0], &Opt[1]});
    suite::OptionButton::Group({&Opt[2], &Opt[3]});
    Opt[3].SetValue(true);

    for (const db::OptionSpec* option : db::DialogOptions())
        if (suite::CheckBox* box = OptionCheck(option->control)) box->Caption = option->caption;
    ChkTotal.SetValue(suite::vbChecked);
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
    VSG1.events.CellChanged = [this](int, int) {
        if (VSG1.Col() == 2) ImportGridChanged();
    };
    VSG1.events.Click = [this] { ImportGridChanged(); };
    WireInterlocks();
}

const std::vector<FrmSet::NamedCheck>& FrmSet::OptionChecks() {
    static const std::vector<NamedCheck> checks = {
        {"ChkSafe", &FrmSet::ChkSafe},       {"ChkTotal", &FrmSet::ChkTotal},
        {"ChkAgree", &FrmSet::ChkAgree},     {"ChkDep", &FrmSet::ChkDep},
        {"ChkRdtype", &FrmSet::ChkRdtype},   {"ChkDay", &FrmSet::ChkDay},
        {"ChkAutoPf", &FrmSet::ChkAutoPf},   {"ChkMakeVouchContorl", &FrmSet::ChkMakeVouchContorl},
        {"ChkCost", &FrmSet::ChkCost},       {"chkObject", &FrmSet::chkObject},
        {"chkDepAuth", &FrmSet::chkDepAuth}, {"ChkDisplay", &FrmSet::ChkDisplay},
        {"chkLimtid", &FrmSet::chkLimtid},   {"chkWH", &FrmSet::chkWH},
        {"chkCurr", &FrmSet::chkCurr},
    };
    return checks;
}

suite::CheckBox* FrmSet::OptionCheck(const std::string& name) {
    for (const NamedCheck& c : OptionChecks())
        if (name == c.name) return &(this->*c.box);
    return nullptr;
}

void FrmSet::ShowDownstreamCaptions(bool outbound) {
    const std::string document = outbound ? "材料出库单" : "领料申请单";
    ChkAgree.Caption = "允许超Tavrel填制" + document;
    ChkMakeVouchContorl.Caption = document + "必须依据Tavrel生成";
}

// A value the dialog loads into a control applies the interlock as a click would.
void FrmSet::WireInterlocks() {
    chk.Click = [this] { txtLen.Enabled = !chk.Checked(); };
    ChkAgree.Click = [this] {
        if (ChkAgree.Checked()) chkLimtid.SetValue(suite::vbUnchecked);
    };
    chkLimtid.Click = [this] {
        if (ChkAgree.Checked()) chkLimtid.SetValue(suite::vbUnchecked);
    };
    chkCurr.Click = [this] {
        if (!chkWH.Checked()) chkCurr.SetValue(suite::vbUnchecked);
    };
    ChkCost.Click = [this] {
        if (!ChkCost.Checked()) {
            Opt[0].SetValue(false);
            Opt[1].SetValue(false);
        }
    };
    ChkRdtype.Click = [this] {
        RefPU.SetText("");
        RefPU.Enabled = !ChkRdtype.Checked();
    };
    Opt[0].Click = Opt[1].Click = [this] { ChkCost.SetValue(suite::vbChecked); };
    Opt[2].Click = [this] {
        ShowDownstreamCaptions(true);
        chkLimtid.Visible = true;
    };
    Opt[3].Click = [this] {
        ShowDownstreamCaptions(false);
        chkLimtid.SetValue(suite::vbUnchecked);
        chkLimtid.Visible = false;
    };
}

void FrmSet::ReadFlag(const char* id, std::string& cache, suite::CheckBox& box, bool boxFromSecondRead) {
    Step([&] { cache = std::to_string(entry::GetStOption(m_, id)); });
    if (boxFromSecondRead)
        Step([&] { box.SetValue(entry::GetStOption(m_, id)); });
    else
        Step([&] { SetFromText(box, cache); });
}

void FrmSet::ReadPurchaseType() {
    suite::Recordset rows =
        OpenWithLogin(m_,
                      "select cvalue,cptname from accinformation left join PurchaseType"
                      " on accinformation.cvalue=PurchaseType.cptcode where csysid=? and cid=?",
                      {std::string(db::sys::kStock), std::string(db::option::kPurchaseType)});
    if (rows.Eof()) return;
    m_.purchase.typeCode = rows.Text("cvalue");
    RefPU.SetText(rows.Text("cptname"));
}

void FrmSet::TestRunningBalance() {
    if (!m_.session.login) return;
    suite::Recordset rows =
        OpenWithLogin(m_,
                      "select count(*),max(cstation) from hxsystem.ky_Task_Common where cacc_id=? and iyear=?"
                      " and cauth_id like ?",
                      {m_.session.login->cAcc_Id(), m_.session.login->cIYear(), std::string(db::right::kBalanceFamily) + "%"});
    if (rows.Eof() || rows.Field(0).Int() <= 0) return;
    Tell("[" + rows.Field(1).Text() + "]正在运行[ST0935 需求汇总平衡],不能修改设置!");
    Frame1Enabled = false;
}

void FrmSet::Form_Load() {
    const suite::ControlSite site = SiteOf(m_);
    for (suite::RefEdit* box : {&RefPU, &RefPuDep, &RefMakeDate}) box->SetSite(site);
    SSTab1.SetTabVisible(1, false);
    Step([&] { LoadImportSettings(); });
    Step([&] { RefPuDep.Init(nullptr, entry::BuildCodeNameList(m_, kPurposeDepList), false); });
    RefPU.RefSetting = 0;

    Step([&] { m_.gCostControlPoint = std::to_string(entry::GetStOption(m_, db::option::kCostControlPoint)); });
    if (m_.gCostControlPoint == "0") Opt[0].SetValue(true);
    if (m_.gCostControlPoint == "1") Opt[1].SetValue(true);
    ReadFlag(db::option::kByWarehouse, m_.gOptByWarehouseText, chkWH);
    ReadFlag(db::option::kOutboundOnHand, m_.gOptOutOnHand, chkCurr);
    ReadFlag(db::option::kAskBusinessType, m_.gOptBusType, chkObject);
    ReadFlag(db::option::kDepartmentRights, m_.gOptDepAuth, chkDepAuth);
    ReadFlag(db::option::kAutoApprove, m_.gOptAutoApprove, ChkAutoPf);
    ReadFlag(db::option::kShowAvailable, m_.gOptShowAvail, ChkDisplay);
    Step([&] { m_.gOptOutbound = std::to_string(entry::GetStOption(m_, db::option::kOutbound)); });
    ReadFlag(db::option::kOutboundLimit, m_.gOptOutLimit, chkLimtid);
    if (m_.gOptOutbound == "0") {
        Opt[3].SetValue(true);
        ShowDownstreamCaptions(false);
        chkLimtid.Visible = false;
    } else {
        Opt[2].SetValue(true);
        ShowDownstreamCaptions(true);
        chkLimtid.Visible = true;
    }
    ReadFlag(db::option::kCostQuota, m_.gOptCostQuota, ChkCost);
    ReadFlag(db::option::kMustFromPlan, m_.gOptMustFromPlan, ChkMakeVouchContorl);
    ReadFlag(db::option::kSafeStock, m_.gOptSafeStock, ChkSafe, true);
    ReadFlag(db::option::kTotalByItem, m_.gOptTotalByInv, ChkTotal, true);

    Step([&] {
        std::string codes, names;
        suite::Recordset types = OpenWithLogin(m_, "select cptcode,cptname from PurchaseType order by cptcode");
        for (const auto& row : types.Rows()) {
            codes += "{#}" + row[0].Text();
            names += "{#}" + row[1].Text();
        }
        if (types.IsEmpty()) codes = names = "{#}";
        RefPU.RefOption = true;
        RefPU.Init(m_.session.login, codes + "{##}" + names, false, "");
    });
    Step([&] { RefMakeDate.Init(m_.session.login, "0{#}1{##}否{#}是", false, ""); });
    Step([&] { ReadPurchaseType(); });

    ReadFlag(db::option::kAskPurchaseType, m_.gOptPurType, ChkRdtype);
    Step([&] { m_.gOptOverPlan = entry::GetOverPlanOption(m_); });
    Step([&] { SetFromText(ChkAgree, m_.gOptOverPlan); });
    ReadFlag(db::option::kAskExecutingDepartment, m_.gOptExeDep, ChkDep);
    ReadFlag(db::option::kOpenSupply, m_.gOptOpenSupply, ChkDay);

    Step([&] { RefPuDep.SetText(entry::GetAccOption(m_, db::option::kDemandDepartmentField, db::sys::kStock)); });
    Step([&] { m_.gPurAppLines = std::to_string(entry::GetStOptionValue(m_, db::option::kLinesPerRequisition)); });
    TxtQuantity.Text = m_.gPurAppLines;
    Step([&] { RefMakeDate.SetText(std::to_string(entry::GetStOption(m_, db::option::kRefuseOverdue))); });

    Step([&] { TestRunningBalance(); });
}

void FrmSet::Form_Unload() { entry::ReleaseRight(m_, db::right::kOptions); }

void FrmSet::Tell(const std::string& text) {
    m_.session.Require({entry::SessionMember::Ui});
    m_.session.ui->MessageBox(text, "提示", suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

}  // namespace basedata
