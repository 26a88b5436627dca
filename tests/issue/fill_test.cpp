#include <gtest/gtest.h>

#include "entry/cls_main.h"
#include "issue/cls_make_vouch.h"
#include "issue/issue_fixture.h"
#include "support/statement_failures.h"

namespace issuetest {
namespace {

const char* const kFilter = "ST[__]Tavrel单表头列表";

struct FillTest : IssueTest {
    void SetUp() override {
        StorePlan({12, "P12"}, {{121, "0101001", "10", "PR0001", "5", "3", "7"},
                                {122, "0101002", "8", "bsuscess", "2"}});
        StorePlan({13, "P13"}, {{131, "0101001", "4"}});
        Db().Execute("update qv_MaterialAppVouchs set fkoutnum = 1.5, foutnum = 2 where autoid = 121");
    }
    // The person confirms the filter, marks the given plans in the reference window (and unmarks
    // the given lines) and makes.
    void ChooseInReferenceWindow(const std::string& caption, const std::string& plans, const std::string& unmarkLines = {}) {
        ui().ExpectFilter(kFilter, {});
        ui().ExpectModal(caption, [plans, unmarkLines](suite::ModalWindow& w) {
            ASSERT_TRUE(w.ModalAction("mark " + plans));
            if (!unmarkLines.empty()) {
                ASSERT_TRUE(w.ModalAction("unmark line " + unmarkLines));
            }
            ASSERT_TRUE(w.ModalAction("press tlbmakevouch"));
        });
    }
    void ButtonClick(suite::HostVoucherWindow& w) {
        entry::ClsMain cls(shared_state());
        std::string button = "tlbMakeVouch", menu = "tlbmenuplugin1";
        cls.ButtonClick(button, menu, w, w.ctlVoucher);
    }
};

TEST_F(FillTest, RequisitionGetsTheRemainingQuantitiesAndThePlanLinks) {
    auto w = Window(suite::HostVoucherKind::MaterialRequisition);
    ChooseInReferenceWindow("领料申请单参照Tavrel生单", "1,2");
    ButtonClick(*w);

    auto& c = w->ctlVoucher;
    EXPECT_EQ(c.VoucherState(), suite::kVoucherAdding);
    ASSERT_EQ(c.BodyRowCount(), 3);
    // Requested 3 of 10 (pieces 1.5 of 5): 7 and 3.5 are left; nothing requested yet: the plan's
    // own texts, an empty inum staying empty.
    EXPECT_EQ(c.bodyText(1, "iquantity"), "7");
    EXPECT_EQ(c.bodyText(1, "inum"), "3.5");
    EXPECT_EQ(c.bodyText(2, "iquantity"), "8");
    EXPECT_EQ(c.bodyText(2, "inum"), "2");
    EXPECT_EQ(c.bodyText(3, "inum"), "");
    const std::pair<const char*, const char*> links[] = {{"P12", "121"}, {"P12", "122"}, {"P13", "131"}};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(c.bodyText(n, "cdefine29"), links[n - 1].first);
        EXPECT_EQ(c.bodyText(n, "cdefine30"), links[n - 1].second);
    }
    EXPECT_EQ(c.bodyText(1, "cinvname"), "圆钢");
    EXPECT_EQ(c.bodyText(1, "cdefine22"), "行121");
    EXPECT_EQ(c.bodyText(1, "citemcode"), "001");

    // The header comes from the first chosen plan; the document is dated today, the plan's date
    // goes to darvdate, and a requisition carries no outbound mark.
    EXPECT_EQ(c.headerText("cdepcode"), "0101");
    EXPECT_EQ(c.headerText("cdepname"), "机加车间");
    EXPECT_EQ(c.headerText("cdefine1"), "表头P12");
    EXPECT_EQ(c.headerText("ddate"), login->date);
    EXPECT_EQ(c.headerText("darvdate").substr(0, 10), "2026-12-01");
    EXPECT_EQ(c.headerText("cmaker"), login->userName);
    EXPECT_EQ(c.headerText("dnmaketime"), "2026-12-15 09:30:00");
    EXPECT_EQ(c.headerText("vt_id"), "5");
    EXPECT_EQ(w->cmbvtid().Text(), "领料申请单显示模版");

    // Saved as it is, each plan line's requested quantity is rebuilt from the stored requisitions
    // (none here besides this one).
    ASSERT_TRUE(SaveExpecting(*w));
    EXPECT_EQ(LineValue(121, "fkoutquantity"), "7");
    EXPECT_EQ(LineValue(121, "fkoutnum"), "3.5");
    EXPECT_EQ(LineValue(131, "fkoutquantity"), "4");
    EXPECT_EQ(Value("select count(*) from MaterialAppVouchs where cdefine29 = 'P12'"), "2");
}

// A document filled from the reference before a plan line is closed saves after the close: it is
// refused naming the plan and the line, and nothing is written; with the line open again it saves.
TEST_F(FillTest, ADocumentFilledBeforeItsLineWasClosedIsRefusedAtSave) {
    struct Case {
        const char* what;
        suite::HostVoucherKind kind;
        const char* caption;
        bool plugIn;
        const char* table;
        const char* unmark;  // lines of plan P12 left out
        long long closed;    // the plan line closed
        const char* refusal;
    };
    const Case cases[] = {
        {"requisition, menu entry", suite::HostVoucherKind::MaterialRequisition, "领料申请单参照Tavrel生单", false,
         "MaterialAppVouch", "", 122, "单据[P12]第2行已关闭, 不能领料!"},
        // Line 122 has nothing left to issue: the outbound document takes line 121 only.
        {"outbound, plug-in", suite::HostVoucherKind::MaterialOutbound, "材料出库单参照Tavrel生单", true, "rdrecord", "2",
         121, "单据[P12]第1行已关闭, 不能领料!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOption("7245", c.kind == suite::HostVoucherKind::MaterialOutbound ? "1" : "0");
        auto w = Window(c.kind);
        ChooseInReferenceWindow(c.caption, "1", c.unmark);
        if (c.plugIn) {
            issue::ClsMakeVouch(state()).RunCommand(login, *w, w->ctlVoucher, "any", "", "");
        } else {
            ButtonClick(*w);
        }
        ASSERT_GE(w->ctlVoucher.BodyRowCount(), 1);
        Db().Execute("update qv_MaterialAppVouchs set cbcloser = '关闭人' where autoid = ?", {c.closed});
        const std::string before = LineValues(c.closed, "fkoutquantity, foutquantity", "/");
        EXPECT_FALSE(SaveExpecting(*w, c.refusal));
        EXPECT_EQ(Value(std::string("select count(*) from ") + c.table), "0");
        EXPECT_EQ(LineValues(c.closed, "fkoutquantity, foutquantity", "/"), before);
        Db().Execute("update qv_MaterialAppVouchs set cbcloser = null where autoid = ?", {c.closed});
        EXPECT_TRUE(SaveExpecting(*w));
    }
}

TEST_F(FillTest, OutboundDocumentsCountTheIssuedQuantityAndCarryTheMark) {
    SetOption("7245", "1");
    auto w = Window(suite::HostVoucherKind::MaterialOutbound);
    ChooseInReferenceWindow("材料出库单参照Tavrel生单", "1", "2");
    ButtonClick(*w);
    auto& c = w->ctlVoucher;
    ASSERT_EQ(c.BodyRowCount(), 1);
    EXPECT_EQ(c.bodyText(1, "iquantity"), "3");
    EXPECT_EQ(c.bodyText(1, "inum"), "3");
    EXPECT_EQ(c.headerText("cbuscode"), "Tavrel生单");
    EXPECT_EQ(c.headerText("cvouchtype"), "11");
}

TEST_F(FillTest, WithThePlanAllowedToBeExceededLinesGetTheWholeApprovedQuantity) {
    SetOption("7211", "1");
    auto w = Window(suite::HostVoucherKind::MaterialRequisition);
    ChooseInReferenceWindow("领料申请单参照Tavrel生单", "1", "2");
    ButtonClick(*w);
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), "10");
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "inum"), "5");
}

TEST_F(FillTest, NothingHappensWithoutTheLanguageAConfirmedFilterOrAChoice) {
    auto w = Window(suite::HostVoucherKind::MaterialRequisition);
    login->region = "EN-us";
    ui().ExpectNotice("Tavrel单生单仅支持简体中文环境!", "提示");
    ButtonClick(*w);

    login->region = "ZH-CN";  // compared lower-cased
    ui().ExpectFilterCancel(kFilter);
    ButtonClick(*w);

    ui().ExpectFilter(kFilter, {});
    ui().ExpectModal("领料申请单参照Tavrel生单", [](suite::ModalWindow& m) { m.ModalAction("press tlbexit"); });
    ButtonClick(*w);
    EXPECT_EQ(log.Count("HostVoucher", "toolbar1_buttonclick"), 0u);
    EXPECT_EQ(w->ctlVoucher.BodyRowCount(), 0);
}

TEST_F(FillTest, ThePlugInFillsWithThePlansDateAndTheRequisitionCounters) {
    SetOption("7245", "1");
    auto w = Window(suite::HostVoucherKind::MaterialOutbound);
    issue::ClsMakeVouch plugin(state());
    bool cancel = false;
    plugin.BeforeRunSysCommand(login, *w, w->ctlVoucher, "anything", "", cancel, "");
    EXPECT_TRUE(cancel);

    ChooseInReferenceWindow("材料出库单参照Tavrel生单", "1", "2");
    plugin.RunCommand(login, *w, w->ctlVoucher, "any", "", "");
    auto& c = w->ctlVoucher;
    ASSERT_EQ(c.BodyRowCount(), 1);
    // pfiquantity 10, requested 3, issued 7: the requested quantity is deducted.
    EXPECT_EQ(c.bodyText(1, "iquantity"), "7");
    EXPECT_EQ(c.headerText("ddate").substr(0, 10), "2026-12-01");
    EXPECT_EQ(c.headerText("darvdate").substr(0, 10), "2026-12-01");
    EXPECT_EQ(c.headerText("cbuscode"), "");
}

TEST_F(FillTest, ThePlugInStopsAtAFailingStepAndSaysWhy) {
    auto w = Window(suite::HostVoucherKind::MaterialRequisition);
    issue::ClsMakeVouch plugin(state());
    // The options become unreadable before the fill reads them.
    const char* const kSetAside = "alter table accinformation rename to accinformation_aside";
    Db().Execute(kSetAside);
    const std::string unreadable = testsupport::FailureOf(Db(), "select cid, cvalue from accinformation");
    Db().Execute("alter table accinformation_aside rename to accinformation");
    ui().ExpectFilter(kFilter, {});
    ui().ExpectModal("领料申请单参照Tavrel生单", [this, kSetAside](suite::ModalWindow& m) {
        ASSERT_TRUE(m.ModalAction("mark 1"));
        Db().Execute(kSetAside);
        ASSERT_TRUE(m.ModalAction("press tlbmakevouch"));
    });
    ui().ExpectNotice(unreadable, "系统提示");
    plugin.RunCommand(login, *w, w->ctlVoucher, "any", "", "");
    // No document was started with a quantity rule it could not read.
    EXPECT_EQ(log.Count("HostVoucher", "toolbar1_buttonclick"), 0u);
    EXPECT_EQ(w->ctlVoucher.BodyRowCount(), 0);
}

TEST_F(FillTest, OptionOverPlanReadsFalseInAnyLetterCaseAsHeldToThePlan) {
    struct Case {
        const char* value;
        const char* quantity;  // of plan line 121: approved 10, requested 3
    };
    const Case cases[] = {{"false", "7"}, {"False", "7"}, {" 0 ", "7"}, {"FALSE", "7"}, {"true", "10"}, {"1", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetOption("7211", c.value);
        auto w = Window(suite::HostVoucherKind::MaterialRequisition);
        ChooseInReferenceWindow("领料申请单参照Tavrel生单", "1", "2");
        ButtonClick(*w);
        EXPECT_EQ(w->ctlVoucher.bodyText(1, "iquantity"), c.quantity);
    }
}

TEST_F(FillTest, TheHostOffersThePlugInMenuOnlyWhereTheMenuFileNamesIt) {
    auto w = Window(suite::HostVoucherKind::MaterialRequisition);
    EXPECT_FALSE(w->PluginMenuOffered());  // no installation folder

    // Custom buttons of the account's metadata create the module's plug-ins by name.
    std::string meta = Db().Parts().MetaSchema();
    Db().Execute("delete from " + meta + ".AA_CustomerButton");
    Db().Execute("insert into " + meta +
                 ".AA_CustomerButton (cButtonKey, cVoucherKey, iOrder, cCustomerObjectName, cVariant)"
                 " values ('tlbmake', '0413', 1, 'Q9Plenmor.ClsMakeVouch', ''), ('tlbother', '0413', 2, 'Other.Cls', '')");
    EXPECT_EQ(w->CustomButtons(), std::vector<std::string>{"tlbmake"});
    ChooseInReferenceWindow("领料申请单参照Tavrel生单", "2");
    EXPECT_TRUE(w->PressCustomButton("tlbmake"));
    ASSERT_EQ(w->ctlVoucher.BodyRowCount(), 1);
    EXPECT_EQ(w->ctlVoucher.bodyText(1, "cdefine30"), "131");
}

}  // namespace
}  // namespace issuetest
