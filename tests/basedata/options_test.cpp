#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "basedata/frm_set.h"
#include "basedata_fixture.h"
#include "entry/option_snapshot.h"
#include "suite/db/xml_document.h"
#include "support/document_builder.h"
#include "support/plan_builder.h"
#include "support/statement_failures.h"

namespace {

using basedata::FrmSet;

const char* kAllOptions[] = {"7201", "7205", "7207", "7211", "7217", "7219", "7218", "7233", "7234", "7236", "7235",
                             "7237", "7238", "7240", "7241", "7244", "7245", "7246", "7247", "7248", "7249"};

struct OptionsTest : basedata_test::BaseDataTest {
    void Set(const std::string& id, const std::string& value) {
        db().Execute("update accinformation set cvalue=? where csysid='ST' and cid=?", {value, id});
    }
    void Drop(const std::string& id) { db().Execute("delete from accinformation where csysid='ST' and cid=?", {id}); }
    std::string Option(const std::string& id) {
        return Text("select coalesce(cvalue,'<null>') from accinformation where csysid='ST' and cid=?", {id});
    }
    std::shared_ptr<FrmSet> Open() {
        auto dialog = std::make_shared<FrmSet>(state());
        dialog->EnsureLoaded();
        return dialog;
    }
    std::vector<std::string> ButtonRows() {
        std::vector<std::string> out;
        auto rs = db().Query(
            "select cVoucherKey, cVariant, cCustomerObjectName from hxmeta_001.AA_CustomerButton"
            " where cButtonKey='tlbsqd'");
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back(rs.Text("cVoucherKey") + " " + rs.Text("cVariant") + " " + rs.Text("cCustomerObjectName"));
        return out;
    }
    // The voucher types of the module's entries for the account in the menu file.
    std::vector<std::string> MenuTypes() {
        pugi::xml_document doc;
        EXPECT_TRUE(suite::LoadXmlFile(doc, (install / "KCGL" / "STFrmBillButtonMenu.xml").string()));
        std::vector<std::string> out;
        for (auto m : suite::SelectNodes(doc, "//Menus"))
            out.push_back(std::string(m.attribute("caccid").value()) + ":" +
                          m.first_child().attribute("vouchtype").value());
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(OptionsTest, StoredOptionsShowAndOkWritesEveryOptionAsShown) {
    db().Execute("insert into PurchaseType (cptcode,cptname) values ('01','普通采购'),('02','紧急采购')");
    Set("7201", "1");
    Set("7205", "0");
    Set("7207", "02");
    Set("7217", "150");
    Set("7236", "1");
    Set("7238", "0");
    Set("7249", "1");
    Set("7237", "cdefine22");
    auto dialog = Open();
    EXPECT_TRUE(dialog->ChkSafe.Checked());
    EXPECT_FALSE(dialog->ChkTotal.Checked());
    EXPECT_EQ(dialog->RefPU.Value(), "02");
    EXPECT_EQ(dialog->TxtQuantity.Text, "150");
    EXPECT_TRUE(dialog->ChkCost.Checked());
    EXPECT_TRUE(dialog->Opt[0].Value());
    EXPECT_TRUE(dialog->Opt[3].Value());
    EXPECT_FALSE(dialog->chkLimtid.Visible);
    EXPECT_EQ(dialog->RefMakeDate.Value(), "1");
    EXPECT_EQ(dialog->RefPuDep.Value(), "cdefine22");
    EXPECT_EQ(dialog->ChkAgree.Caption, "允许超Tavrel填制领料申请单");

    dialog->Act(suite::FormAction::Parse("head chkWH 1"));
    dialog->Act(suite::FormAction::Parse("head chkCurr 1"));
    dialog->Act(suite::FormAction::Parse("head TxtQuantity 007"));
    dialog->Act(suite::FormAction::Parse("press ok"));
    EXPECT_FALSE(dialog->Loaded());

    const std::map<std::string, std::string> expected = {
        {"7201", "1"}, {"7205", "0"}, {"7207", "02"}, {"7211", "0"}, {"7217", "007"}, {"7219", "0"},
        {"7218", "0"}, {"7233", "0"}, {"7234", "0"},  {"7236", "1"}, {"7235", "0"},   {"7237", "cdefine22"},
        {"7238", "0"}, {"7240", "0"}, {"7241", "0"},  {"7244", "0"}, {"7245", "0"},   {"7246", "0"},
        {"7247", "1"}, {"7248", "1"}, {"7249", "1"}};
    for (const auto& [id, value] : expected) EXPECT_EQ(Option(id), value) << id;
    // The next operation reads what was saved.
    const entry::OptionSnapshot saved = entry::ReadOptionSnapshot(db());
    EXPECT_EQ(saved.linesPerRequisition, "007");
    EXPECT_TRUE(saved.byWarehouse);
}

TEST_F(OptionsTest, OkSaysWhichOptionsItChanged) {
    for (const char* id : kAllOptions) Set(id, "0");
    Set("7207", "");  // no purchase type, as the dialog shows it
    Set("7217", "200");
    Set("7238", "");  // no control point without the quota control
    Open()->Act(suite::FormAction::Parse("press ok"));
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!没有修改任何选项");

    auto dialog = Open();
    dialog->Act(suite::FormAction::Parse("head ChkSafe 1"));
    dialog->Act(suite::FormAction::Parse("head TxtQuantity 50"));
    dialog->Act(suite::FormAction::Parse("press ok"));
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!已修改: 需求汇总平衡时考虑安全库存量; 生成请购单时每张请购单记录数");
}

// A new account's options saved as the dialog shows them change nothing: the control point the
// load clears while the quota control is off is no change the person made.
TEST_F(OptionsTest, AFirstSaveOfANewAccountListsNoOption) {
    Open()->Act(suite::FormAction::Parse("press ok"));
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!没有修改任何选项");
    EXPECT_EQ(Option("7236"), "0");
    EXPECT_TRUE(entry::ReadOptionSnapshot(db()).costControlAtVerify);

    Open()->Act(suite::FormAction::Parse("press ok"));
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!没有修改任何选项");

    // Texts the dialog shows in its own form mean what they meant: no change either.
    Set("7217", "0150");
    Set("7205", "");
    Open()->Act(suite::FormAction::Parse("press ok"));
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!没有修改任何选项");
    EXPECT_EQ(entry::ReadOptionSnapshot(db()).linesPerRequisition, "150");
}

TEST_F(OptionsTest, InterlocksApplyToLoadedValuesAsToClicks) {
    struct Case {
        std::map<std::string, std::string> stored;
        std::function<void(FrmSet&)> shown;
        std::map<std::string, std::string> written;
    };
    const Case cases[] = {
        {{{"7211", "1"}, {"7246", "1"}, {"7245", "1"}},
         [](FrmSet& d) {
             EXPECT_TRUE(d.ChkAgree.Checked());
             EXPECT_FALSE(d.chkLimtid.Checked());
             EXPECT_TRUE(d.chkLimtid.Visible);
             EXPECT_EQ(d.ChkMakeVouchContorl.Caption, "材料出库单必须依据Tavrel生成");
         },
         {{"7246", "0"}, {"7245", "1"}}},
        {{{"7247", "0"}, {"7248", "1"}}, [](FrmSet& d) { EXPECT_FALSE(d.chkCurr.Checked()); }, {{"7248", "0"}}},
        {{{"7236", "0"}, {"7238", "1"}},
         [](FrmSet& d) { EXPECT_FALSE(d.Opt[0].Value() || d.Opt[1].Value()); },
         {{"7238", ""}, {"7236", "0"}}},
        {{{"7219", "1"}, {"7207", "01"}},
         [](FrmSet& d) {
             EXPECT_EQ(d.RefPU.Value(), "");
             EXPECT_FALSE(d.RefPU.Enabled);
         },
         {{"7207", ""}}},
        {{{"7205", ""}, {"7234", ""}},  // an empty text reads as on
         [](FrmSet& d) { EXPECT_TRUE(d.ChkTotal.Checked() && d.ChkAutoPf.Checked()); },
         {{"7205", "1"}, {"7234", "1"}}},
    };
    for (const Case& c : cases) {
        for (const char* id : kAllOptions) Set(id, "0");
        Set("7217", "200");
        for (const auto& [id, value] : c.stored) Set(id, value);
        auto dialog = Open();
        c.shown(*dialog);
        dialog->ComOK_Click();
        for (const auto& [id, value] : c.written) EXPECT_EQ(Option(id), value) << id;
    }
}

// A tick the interlocks undo is refused naming the option it needs, never left unticked without a
// word; once that option is set as it needs, the box takes the tick and OK stores it.
TEST_F(OptionsTest, ATickTheInterlocksUndoIsRefusedNamingTheOptionItNeeds) {
    for (const char* id : kAllOptions) Set(id, "0");
    Set("7217", "200");
    Set("7211", "1");  // over the plan allowed, which the outbound limit excludes
    Set("7245", "1");  // outbound documents: the limit is shown
    auto dialog = Open();
    FrmSet& d = *dialog;
    const struct {
        const char* line;
        std::string refusal;
        const suite::CheckBox& box;
    } cases[] = {
        {"head chkCurr 1", "不可修改: chkCurr (“" + d.chkCurr.Caption + "”需要先勾选“" + d.chkWH.Caption + "” (head chkWH 1))",
         d.chkCurr},
        {"head chkLimtid 1",
         "不可修改: chkLimtid (“" + d.chkLimtid.Caption + "”在勾选“" + d.ChkAgree.Caption + "”时不可用: 先取消它 (head ChkAgree 0))",
         d.chkLimtid},
    };
    for (const auto& c : cases) {
        try {
            dialog->Act(suite::FormAction::Parse(c.line));
            ADD_FAILURE() << c.line << " went through";
        } catch (const suite::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
        EXPECT_FALSE(c.box.Checked()) << c.line;
    }
    for (const char* line : {"head chkWH 1", "head chkCurr 1", "head ChkAgree 0", "head chkLimtid 1", "press ok"})
        dialog->Act(suite::FormAction::Parse(line));
    EXPECT_EQ(Option("7247"), "1");
    EXPECT_EQ(Option("7248"), "1");
    EXPECT_EQ(Option("7211"), "0");
    EXPECT_EQ(Option("7246"), "1");
}

TEST_F(OptionsTest, AControlPointChosenTicksTheQuotaControlAndUntickingItClearsThePoint) {
    auto dialog = Open();
    dialog->Act(suite::FormAction::Parse("head Opt 1"));
    EXPECT_TRUE(dialog->ChkCost.Checked());
    dialog->Act(suite::FormAction::Parse("head ChkCost 0"));
    EXPECT_FALSE(dialog->Opt[1].Value());
    dialog->Act(suite::FormAction::Parse("head Opt 2"));
    dialog->Act(suite::FormAction::Parse("head chkLimtid 1"));
    dialog->Act(suite::FormAction::Parse("head Opt 3"));  // hides and clears the limit
    EXPECT_FALSE(dialog->chkLimtid.Checked());
    dialog->ComOK_Click();
    EXPECT_EQ(Option("7238"), "");
    EXPECT_EQ(Option("7246"), "0");
}

// The two pairs of option buttons are set as any item: by option id or caption, with the stored
// value or the button's caption; the control names keep working in any letter case.
TEST_F(OptionsTest, OptionButtonsAndBoxesAreNamedByIdCaptionOrControl) {
    struct Case {
        const char* line;
        size_t chosen;  // the Opt that must be chosen
    };
    const Case cases[] = {
        {"head 7238 0", 0},        {"head 7238 1", 1},           {"head Tavrel费用定额控制点 单据保存", 0},
        {"head 7238 单据审核", 1}, {"head 7245 1", 2},           {"head Tavrel下游单据 领料申请单", 3},
        {"head 7245 材料出库单", 2}, {"head opt(3)|opt(2) 0", 3}, {"head Opt 2", 2},
    };
    for (const Case& c : cases) {
        auto dialog = Open();
        dialog->Act(suite::FormAction::Parse(c.line));
        EXPECT_TRUE(dialog->Opt[c.chosen].Value()) << c.line;
        dialog->ComCancel_Click();
    }
    auto dialog = Open();
    for (const char* line : {"head 7238 2", "head 7245 出库单", "head 费用定额控制点 0"})
        EXPECT_THROW(dialog->Act(suite::FormAction::Parse(line)), suite::Error) << line;
    dialog->Act(suite::FormAction::Parse("head 启用Tavrel费用定额控制 1"));
    EXPECT_TRUE(dialog->ChkCost.Checked());
    dialog->Act(suite::FormAction::Parse("head chkcost 0"));
    EXPECT_FALSE(dialog->ChkCost.Checked());
    dialog->Act(suite::FormAction::Parse("head 7236 1"));
    EXPECT_TRUE(dialog->ChkCost.Checked());
    dialog->Act(suite::FormAction::Parse("head 7217 30"));
    EXPECT_EQ(dialog->TxtQuantity.Text, "30");
    dialog->ComCancel_Click();
}

// Quota control turned on with no control point chosen is stored with an empty point, which the
// plans read as verify: the dialog and its save say so.
TEST_F(OptionsTest, QuotaControlWithoutAControlPointSaysItControlsAtVerify) {
    Set("7236", "0");
    Set("7238", "1");
    auto dialog = Open();
    EXPECT_FALSE(dialog->Opt[0].Value() || dialog->Opt[1].Value());
    dialog->Act(suite::FormAction::Parse("head ChkCost 1"));
    EXPECT_NE(dialog->Draw().find("(未选择: 按单据审核控制)"), std::string::npos) << dialog->Draw();
    dialog->ComOK_Click();
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!已修改: 启用Tavrel费用定额控制; Tavrel费用定额控制点 (未选择, 按单据审核控制)");
    EXPECT_EQ(Option("7236"), "1");
    EXPECT_EQ(Option("7238"), "");

    auto chosen = Open();
    chosen->Act(suite::FormAction::Parse("head 7238 0"));
    EXPECT_EQ(chosen->Draw().find("未选择"), std::string::npos);
    chosen->ComOK_Click();
    EXPECT_EQ(ui.Notices().back(), "选项保存完成!已修改: Tavrel费用定额控制点");
    EXPECT_EQ(Option("7238"), "0");
}

TEST_F(OptionsTest, MissingRowsShowANewAccountsValuesAndStayMissing) {
    Drop("7217");
    Drop("7245");
    Drop("7201");
    Set("7205", "0");
    auto dialog = Open();
    EXPECT_EQ(dialog->TxtQuantity.Text, "200");
    EXPECT_TRUE(dialog->Opt[3].Value());
    EXPECT_FALSE(dialog->ChkSafe.Checked());
    EXPECT_FALSE(dialog->ChkTotal.Checked());  // a stored row still shows as stored

    dialog->Act(suite::FormAction::Parse("head TxtQuantity 0"));
    ui.ExpectNotice("生成请购单时每张请购单记录数设置错误!", "提示");
    dialog->ComOK_Click();
    EXPECT_TRUE(dialog->Loaded());

    dialog->Act(suite::FormAction::Parse("head TxtQuantity 5x0"));  // digits only
    EXPECT_EQ(dialog->TxtQuantity.Text, "50");
    dialog->Act(suite::FormAction::Parse("head Opt 2"));
    dialog->ComOK_Click();
    EXPECT_EQ(Option("7217"), "<none>");
    EXPECT_EQ(Option("7245"), "<none>");
    EXPECT_EQ(ButtonRows(), (Names{"0412 ckd Q9Plenmor.ClsYL"}));

    // What was chosen for a missing row was not kept: the next showing offers a new account's values.
    auto again = Open();
    EXPECT_TRUE(again->Opt[3].Value());
    EXPECT_EQ(again->TxtQuantity.Text, "200");
    again->ComCancel_Click();
}

TEST_F(OptionsTest, SavingRegistersTheDownstreamDocumentInTheStockModule) {
    Set("7245", "0");
    Open()->ComOK_Click();
    EXPECT_EQ(ButtonRows(), (Names{"0413 sqd Q9Plenmor.ClsYL"}));
    EXPECT_EQ(MenuTypes(), (Names{"001:64"}));

    auto dialog = Open();
    dialog->Act(suite::FormAction::Parse("head Opt 2"));
    EXPECT_EQ(dialog->ChkAgree.Caption, "允许超Tavrel填制材料出库单");
    dialog->ComOK_Click();
    EXPECT_EQ(Option("7245"), "1");
    EXPECT_EQ(ButtonRows(), (Names{"0412 ckd Q9Plenmor.ClsYL"}));
    EXPECT_EQ(MenuTypes(), (Names{"001:11"}));
}

TEST_F(OptionsTest, AFailedRegistrationRollsEveryOptionBackAndKeepsTheDialogOpen) {
    Set("7245", "0");
    db().Execute("drop table hxmeta_001.AA_CustomerButton");
    auto dialog = Open();
    dialog->Act(suite::FormAction::Parse("head ChkSafe 1"));
    dialog->Act(suite::FormAction::Parse("head Opt 2"));
    ui.ExpectNotice(testsupport::FailureOf(db(), "select * from hxmeta_001.AA_CustomerButton"));
    dialog->ComOK_Click();
    EXPECT_TRUE(dialog->Loaded());
    EXPECT_EQ(Option("7201"), "0");
    EXPECT_EQ(Option("7245"), "0");
    EXPECT_EQ(MenuTypes(), (Names{"001:64"}));  // the file follows only committed options
}

TEST_F(OptionsTest, WhileTheBalanceRunsElsewhereTheOptionsCannotBeChanged) {
    suite::ScriptedUi otherUi;
    testsupport::Station other(account, "B", otherUi);
    ASSERT_TRUE(other.login->TaskExec("ST093500", -1));
    ui.ExpectNotice("[B]正在运行[ST0935 需求汇总平衡],不能修改设置!", "提示");
    auto dialog = Open();
    EXPECT_FALSE(dialog->Frame1Enabled);
    EXPECT_FALSE(dialog->ModalAction("head ChkSafe 1"));
    EXPECT_TRUE(dialog->ModalAction("key F9"));
    EXPECT_TRUE(dialog->ModalAction("head txtLen 4"));
    EXPECT_TRUE(dialog->ModalAction("cell 1 cname cinvcode"));
    dialog->ComOK_Click();
    EXPECT_EQ(Count("select count(*) from qv_std where ilen=4 and cname='cinvcode'"), 1);
}

TEST_F(OptionsTest, CancelSavesNothingAndGivesTheRightBack) {
    station->login->TaskExec("ST0901", -1);
    auto dialog = Open();
    dialog->Act(suite::FormAction::Parse("head ChkSafe 1"));
    dialog->Act(suite::FormAction::Parse("press cancel"));
    EXPECT_FALSE(dialog->Loaded());
    EXPECT_EQ(Option("7201"), "0");
    EXPECT_FALSE(HeldHere("ST0901"));
}

TEST_F(OptionsTest, CtrlRRebuildsRequestedAndIssuedQuantitiesAfterAsking) {
    using testsupport::DocumentBuilder;
    using testsupport::DocumentLine;
    using testsupport::PlanLineBuilder;
    auto stale = [](long long autoid, const char* inv, const char* quantity, const char* taken) {
        return PlanLineBuilder(autoid, inv).Quantity(quantity).Requested(taken).Issued(taken).Set("doutdate", "2020-01-01");
    };
    testsupport::PlanBuilder(db()).Id(1).Code("P1").Line(stale(10, "A", "9", "99")).Line(stale(11, "B", "5", "7")).Insert();
    DocumentBuilder(db(), testsupport::kMaterialRequisition)
        .Id(1)
        .Code("L1")
        .Line(DocumentLine(1).Quantity("3").Pieces("1").ForPlanLine("P1", "10"))
        .Line(DocumentLine(2).Quantity("2.5").Pieces("0").ForPlanLine("P1", "10"))
        .Insert();
    // Two outbound documents and a receipt ('01'), one line each on plan line 10.
    const struct {
        long long id;
        const char* date;
        const char* type;
        const char* quantity;
    } stock[] = {{1, "2026-11-02", "11", "1"}, {2, "2026-12-01", "11", "2"}, {3, "2026-12-09", "01", "50"}};
    for (const auto& d : stock)
        DocumentBuilder(db(), testsupport::kStockRecord)
            .Id(d.id)
            .Date(d.date)
            .Set("cvouchtype", d.type)
            .Line(DocumentLine(d.id).Quantity(d.quantity).Pieces("0").Set("cdefine30", "10"))
            .Insert();
    auto dialog = Open();
    ui.ExpectMessage("进行Tavrel单领料申请数量、材料出库数量整理吗?", suite::MsgAnswer::No, "提示");
    dialog->Form_KeyDown('R', suite::kCtrlMask);
    EXPECT_EQ(Text("select fkoutquantity from qv_MaterialAppVouchs where autoid=10"), "99");

    dialog->Form_KeyDown('R', suite::kCtrlMask | suite::kShiftMask);  // asks nothing
    ui.ExpectMessage("进行Tavrel单领料申请数量、材料出库数量整理吗?", suite::MsgAnswer::Yes)
        .ExpectNotice("整理完成!", "提示");
    dialog->Form_KeyDown('R', suite::kCtrlMask);
    EXPECT_EQ(Fields("select fkoutquantity, fkoutnum, foutquantity, doutdate from qv_MaterialAppVouchs"
                     " where autoid=10"),
              "5.5 1 3 2026-12-01");
    EXPECT_EQ(Fields("select fkoutquantity, foutquantity, doutdate from qv_MaterialAppVouchs where autoid=11"),
              "- - -");
}

}  // namespace
