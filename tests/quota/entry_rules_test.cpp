// What the quota voucher does while a person types: departments only among designated expense
// departments that have not ended (and under rights only granted ones), indicators by code or
// name, amounts not below 0, a year and a month that make sense, and the code renumbered as the
// header of a new voucher changes.
#include "quota_fixture.h"

namespace quotatest {
namespace {

class QuotaEntryRules : public QuotaTest {
protected:
    quota::FrmInfor& Adding() {
        quota::FrmInfor& w = Open();
        Do(w, "press add");
        return w;
    }
    static std::string Cell(quota::FrmInfor& w, const std::string& key, int line = 1) {
        return w.ctlVoucher1.bodyText(line, key);
    }
};

TEST_F(QuotaEntryRules, DepartmentOnlyAmongDesignatedOpenExpenseDepartments) {
    account.Db().Execute("update department set ddependdate = '2026-12-01' where cdepcode = '02'");
    account.Db().Execute("insert into department (cdepcode, cdepname, idepgrade, bdepend, ddependdate)"
                         " values ('04', '后勤部', 1, 1, '2027-01-31')");
    account.Db().Execute("insert into qv_depsign (cdepcode, ctype) values ('04', 1)");
    struct Case {
        const char* typed;
        const char* code;
        const char* name;
        const char* refusal;  // what the person is told, or nullptr
    };
    const Case cases[] = {
        {"0101", "0101", "机加车间", nullptr},      // designated, no end date
        {"机加车间", "0101", "机加车间", nullptr},  // a name finds the department
        {"04", "04", "后勤部", nullptr},            // ends later
        {"01", "", "", "部门[01]不是费用部门!"},
        {"02", "", "", "部门[02]已撤销!"},  // designated, but ended
        {"09", "", "", "部门[09]不存在!"},
        // the text is a value, never part of the statement
        {"0101' or '1'='1", "", "", "部门[0101' or '1'='1]不存在!"},
    };
    quota::FrmInfor& w = Adding();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w.ctlVoucher1.SetBodyText(1, "cdepname", "旧名");
        if (c.refusal) ui.ExpectNotice(c.refusal);
        Do(w, std::string("cell 1 cdepcode ") + c.typed);
        EXPECT_EQ(Cell(w, "cdepcode"), c.code);
        EXPECT_EQ(Cell(w, "cdepname"), c.name);
    }
}

TEST_F(QuotaEntryRules, DepartmentRightsLimitLookUpAndReference) {
    SetOption("7241", "1");
    RestrictDepartments({"02"});
    quota::FrmInfor& w = Adding();
    ui.ExpectNotice("没有部门[0101]的使用权限!");
    Do(w, "cell 1 cdepcode 0101");
    EXPECT_EQ(Cell(w, "cdepcode"), "") << "not granted";
    Do(w, "cell 1 cdepcode 02");
    EXPECT_EQ(Cell(w, "cdepcode"), "02");

    // The reference offers only what the look-up would accept: 02 alone; the choice fills both.
    ui.ExpectChooseRows("费用部门", std::vector<size_t>{0});
    Do(w, "refer cell 2 cdepcode");
    const suite::PromptRecord& offer = ui.Transcript().back();
    EXPECT_EQ(offer.kind, suite::PromptKind::ChooseRows);
    EXPECT_EQ(Cell(w, "cdepcode", 2), "02");
    EXPECT_EQ(Cell(w, "cdepname", 2), "设备部");
}

TEST_F(QuotaEntryRules, RightsThatGrantNothingFindNothing) {
    SetOption("7241", "1");
    RestrictDepartments({});
    quota::FrmInfor& w = Adding();
    ui.ExpectNotice("没有部门[0101]的使用权限!");
    Do(w, "cell 1 cdepcode 0101");
    EXPECT_EQ(Cell(w, "cdepcode"), "");
}

TEST_F(QuotaEntryRules, WithoutTheRightsOptionEveryDesignatedDepartmentIsFound) {
    SetOption("7241", "0");
    RestrictDepartments({});  // with the option off the grant does not matter
    quota::FrmInfor& w = Adding();
    Do(w, "cell 1 cdepcode 0101");
    EXPECT_EQ(Cell(w, "cdepcode"), "0101");
    // A missing option row counts as the option on.
    account.Db().Execute("delete from accinformation where csysid = 'ST' and cid = '7241'");
    ui.ExpectNotice("没有部门[02]的使用权限!");
    Do(w, "cell 1 cdepcode 02");
    EXPECT_EQ(Cell(w, "cdepcode"), "");
}

TEST_F(QuotaEntryRules, IndicatorByCodeOrName) {
    quota::FrmInfor& w = Adding();
    Do(w, "cell 1 cfxcode 02");
    EXPECT_EQ(Cell(w, "cfxname"), "辅助材料费");
    Do(w, "cell 1 cfxcode 办公费");
    EXPECT_EQ(Cell(w, "cfxcode"), "03");
    EXPECT_EQ(Cell(w, "cfxname"), "办公费");
    Do(w, "cell 1 cfxcode 99");
    EXPECT_EQ(Cell(w, "cfxcode"), "");
    EXPECT_EQ(Cell(w, "cfxname"), "");
}

// An amount typed as the program prints it is taken; one grouped any other way is no number.
TEST_F(QuotaEntryRules, AmountMayNotBeNegative) {
    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* held = "";  // what the cell holds when accepted; "" as typed
    };
    // A text amount is refused when typed: a quota is never stored without its lines.
    const Case cases[] = {{"-0.01", "定额不能为负数!"},
                          {"-5abc", "第1行 定额金额: -5abc 不是数字!"},
                          {"abc", "第1行 定额金额: abc 不是数字!"},
                          {"0", nullptr},
                          {"12.5", nullptr},
                          {"280,000.00", nullptr, "280000.00"},
                          {"-1,000", "定额不能为负数!"},
                          {"28,00,00", "第1行 定额金额: 28,00,00 不是数字!"}};
    quota::FrmInfor& w = Adding();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Do(w, "cell 1 imoney 7");
        if (c.message) ui.ExpectNotice(c.message);
        Do(w, std::string("cell 1 imoney ") + c.typed);
        EXPECT_EQ(Cell(w, "imoney"), c.message ? "7" : *c.held ? c.held : c.typed);
    }
}

TEST_F(QuotaEntryRules, YearAndMonth) {
    struct Case {
        const char* item;
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* shown;
    };
    const Case cases[] = {
        {"cyear", "-1", "年度不合法!", "2026"},    {"cyear", "abc", "年度: abc 不是数字!", "2026"},
        {"cyear", "", "年度不合法!", "2026"},      {"cyear", "2010.5", "年度不合法!", "2026"},
        {"cyear", "0", "年度必须是本账套的年度2026或下一年度2027!", "2026"},
        {"cyear", "2010", "年度必须是本账套的年度2026或下一年度2027!", "2026"},
        {"cyear", "2028", "年度必须是本账套的年度2026或下一年度2027!", "2026"},
        {"cyear", "2026.0", nullptr, "2026.0"},
        {"cyear", "2027", nullptr, "2027"},  // next year's quotas are typed before the year turns
        {"cmonth", "0", "请输入合法月份!", "12"},  {"cmonth", "13", "请输入合法月份!", "12"},
        {"cmonth", "abc", "月份: abc 不是数字!", "12"}, {"cmonth", "12.4", "请输入合法月份!", "12"},
        {"cmonth", "03", nullptr, "3"},            {"cmonth", "3.6", nullptr, "4"},
    };
    quota::FrmInfor& w = Adding();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.typed);
        Do(w, "head cyear 2026");
        Do(w, "head cmonth 12");
        if (c.message) ui.ExpectNotice(c.message);
        Do(w, std::string("head ") + c.item + " " + c.typed);
        EXPECT_EQ(w.ctlVoucher1.headerText(c.item), c.shown);
    }
}

TEST_F(QuotaEntryRules, NewVoucherIsRenumberedAsItsHeaderChanges) {
    UseNumbering(false, false, true);
    quota::FrmInfor& w = Adding();
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "20260001");
    Do(w, "head cyear 2026");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "20260001");
    ui.ExpectNotice("年度不合法!");
    Do(w, "head cyear -3");
    ui.ExpectNotice("年度必须是本账套的年度2026或下一年度2027!");
    Do(w, "head cyear 2028");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "20260001") << "a refused year renumbers nothing";
    TypeLines(w, {{"0101", "01", "10"}});
    ui.ExpectNotice("单据保存完成!");
    Do(w, "press save");
    EXPECT_EQ(Value("select ccode from QV_Information"), "20260001");

    // An edited voucher keeps its code.
    Do(w, "press edit");
    Do(w, "head cmonth 10");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "20260001");
}

TEST_F(QuotaEntryRules, TypedCodesAreNotRenumbered) {
    quota::FrmInfor& w = Adding();  // the demo lets codes be typed
    Do(w, "head ccode MINE");
    Do(w, "head cmonth 11");
    EXPECT_EQ(w.ctlVoucher1.headerText("ccode"), "MINE");
}

TEST_F(QuotaEntryRules, UserDefinedDateAndNumberItems) {
    struct Case {
        const char* item;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"cdefine4", "2010-01-05T00:00:00", "2010-01-05T00:00:00"},
        {"cdefine4", "abc", ""},
        {"cdefine4", "", ""},
        {"cdefine5", "12.5", "12.5"},
        {"cdefine5", "x1", ""},
    };
    quota::FrmInfor& w = Adding();
    ui.ExpectNotice("表头自定义项4: abc 不是有效的日期!").ExpectNotice("表头自定义项5: x1 不是数字!");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.typed);
        w.ctlVoucher1.SetHeaderText(c.item, "");
        Do(w, std::string("head ") + c.item + " " + c.typed);
        EXPECT_EQ(w.ctlVoucher1.headerText(c.item), c.shown);
    }
    ui.ExpectNotice("第1行 表体自定义项15: 2026-13-01 不是有效的日期!");
    Do(w, "cell 1 cdefine36 2026-13-01");
    EXPECT_EQ(Cell(w, "cdefine36"), "") << "no such date";
    Do(w, "cell 1 cdefine26 7");
    EXPECT_EQ(Cell(w, "cdefine26"), "7");
}

TEST_F(QuotaEntryRules, CellsWithoutAReferenceOpenNone) {
    quota::FrmInfor& w = Adding();
    // The amount has no reference: nothing is offered, nothing changes.
    Do(w, "cell 1 imoney 5");
    Do(w, "refer cell 1 imoney");
    EXPECT_EQ(Cell(w, "imoney"), "5");
}

}  // namespace
}  // namespace quotatest
