// Expense departments: designation never puts two departments of one branch together, a command
// with one refused department designates nothing, and a department a quota uses keeps its
// designation when it is withdrawn.
#include "quota_fixture.h"
#include "support/busy_reason.h"

namespace quotatest {
namespace {

class ExpenseDepartments : public QuotaTest {
protected:
    // The list rows in department order: 01, 0101, 0102, 02, 03.
    static int RowOf(quota::FrmDepSign& w, const std::string& code) {
        // Row 0 is the heading, so the search starts at 1 and RowCount() is one more than the
        // number of departments.
        for (int row = 1; row < w.VL1.RowCount(); ++row)
            if (w.VL1.CellText(row, w.VL1.ColIndex("cdepcode")) == code) return row;
        // Throwing makes a code that is not listed fail the test, instead of letting some other
        // row be marked.
        throw std::runtime_error("no row of department " + code);
    }
    // Turns codes into the row numbers the command takes: in the full list {"01", "0101"} becomes
    // "mark 1,2". The rows are looked up at each call, since a filter or refresh can move them.
    void Mark(quota::FrmDepSign& w, const std::vector<std::string>& codes) {
        std::string rows;
        for (const std::string& code : codes) rows += (rows.empty() ? "" : ",") + std::to_string(RowOf(w, code));
        Do(w, "mark " + rows);
    }
    std::string Designated() {
        // The inner query sorts so that the codes are joined in code order, and coalesce turns the
        // null of an empty table into an empty string.
        return Value("select coalesce(group_concat(cdepcode, ' '), '') from (select * from qv_depsign order by cdepcode)");
    }
    // Replaces the whole table directly, without the window's branch check, so a case can start
    // from whatever it needs.
    void Designate(const std::vector<std::string>& codes) {
        account.Db().Execute("delete from qv_depsign");
        for (const std::string& code : codes)
            account.Db().Execute("insert into qv_depsign (cdepcode, ctype) values (?, 1)", {code});
    }
};

std::string Refusal(const std::string& code) {
    // Each refusal starts with its own line break, so the notice for several is simply these texts
    // one after another.
    return "\r\n部门[" + code + "]无法指定,不能将同一类部门的不同级次同时指定费用部门!";
}

TEST_F(ExpenseDepartments, DesignationKeepsBranchesApart) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> marked;
        std::string after;
        std::string refusal;  // empty: none
    };
    // Marked departments are also checked against each other: with nothing designated, 01 and 0101
    // together refuse 0101, and 01 is dropped with it. In "one refusal undoes the others", 01 lies
    // above the designated 0102, so 02 and 03 are not designated either.
    const Case cases[] = {
        {"upper and lower together", {}, {"01", "0101"}, "", Refusal("0101")},
        {"lower under a designated upper", {"01"}, {"0101"}, "01", Refusal("0101")},
        {"upper over a designated lower", {"0101"}, {"01"}, "0101", Refusal("01")},
        {"siblings", {}, {"0101", "0102"}, "0101 0102", ""},
        {"designated already is passed over", {"0101"}, {"0101", "0102"}, "0101 0102", ""},
        {"one refusal undoes the others", {"0102"}, {"01", "02", "03"}, "0102", Refusal("01")},
        {"two refusals, one line each", {"01"}, {"0101", "0102"}, "01", Refusal("0101") + Refusal("0102")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Designate(c.before);
        quota::FrmDepSign& w = OpenDepSign();
        // The table was changed behind the window, so the list is read again before rows are
        // picked from it.
        Do(w, "key Ctrl+R");
        Mark(w, c.marked);
        if (!c.refusal.empty()) ui.ExpectNotice(c.refusal);
        Do(w, "press sign");
        EXPECT_EQ(Designated(), c.after);
        EXPECT_EQ(Count("select count(*) from qv_depsign where ctype <> 1"), 0);
    }
}

TEST_F(ExpenseDepartments, ListShowsTheNewStateAfterASign) {
    Designate({});
    quota::FrmDepSign& w = OpenDepSign();
    Mark(w, {"03"});
    Do(w, "press sign");
    EXPECT_EQ(w.VL1.CellText(RowOf(w, "03"), w.VL1.ColIndex("csign")), "是");
    EXPECT_TRUE(w.MarkedRows().empty());
}

TEST_F(ExpenseDepartments, NothingMarked) {
    quota::FrmDepSign& w = OpenDepSign();
    ui.ExpectNotice("没有选择记录,请选择!");
    Do(w, "press sign");
    // With nothing marked, withdrawal gives this notice without first asking for confirmation.
    ui.ExpectNotice("没有选择记录,请选择!");
    Do(w, "press cancel");
}

TEST_F(ExpenseDepartments, WithdrawalAsksAndKeepsDepartmentsAQuotaUses) {
    Store({1, "Q001", false, {{1, "0101", "01", "100"}}});
    quota::FrmDepSign& w = OpenDepSign();
    Mark(w, {"0101", "02"});

    ui.ExpectMessage("已使用费用部门不能撤消,确认要撤消选择的费用部门指定吗?", suite::MsgAnswer::No);
    Do(w, "press cancel");
    // Both departments were designated by the fixture, and the answer No leaves them so.
    EXPECT_EQ(Designated(), "0101 02");

    ui.ExpectMessage("已使用费用部门不能撤消,确认要撤消选择的费用部门指定吗?", suite::MsgAnswer::Yes);
    Do(w, "press cancel");
    // Unlike designation, withdrawal is not all or nothing: 02 goes although 0101 has to stay, and
    // no notice is expected about it.
    EXPECT_EQ(Designated(), "0101") << "0101 carries a quota line";
}

TEST_F(ExpenseDepartments, CommandsMeetingAWriteLockSayWhatFailedAndWhy) {
    Designate({"02"});
    quota::FrmDepSign& w = OpenDepSign();
    auto other = suite::OpenConnection(account.ConnectionText());
    other->BeginTrans();
    // Changes no value, but the write makes the other connection hold the lock until its rollback.
    other->Execute("update qv_depsign set ctype = ctype");
    // A short wait keeps the two blocked commands from slowing the test.
    station.state->Conn().SetBusyTimeout(100);
    const std::string busy = testsupport::BusyReason(*other);

    Mark(w, {"03"});
    ui.ExpectNotice("指定费用部门失败: " + busy);
    Do(w, "press sign");
    Mark(w, {"02"});
    ui.ExpectMessage("已使用费用部门不能撤消,确认要撤消选择的费用部门指定吗?", suite::MsgAnswer::Yes);
    ui.ExpectNotice("撤消费用部门指定失败: " + busy);
    Do(w, "press cancel");
    other->RollbackTrans();
    // Read after the rollback: 03 was not added and 02 was not withdrawn.
    EXPECT_EQ(Designated(), "02");
}

TEST_F(ExpenseDepartments, FilterNarrowsTheList) {
    quota::FrmDepSign& w = OpenDepSign();
    // The heading and five departments; the filter below leaves the heading and the two designated
    // ones, 0101 and 02, hence 3.
    EXPECT_EQ(w.VL1.RowCount(), 6);
    ui.ExpectFilter("ST[__]费用部门", {{"是否费用部门", {"是"}}});
    Do(w, "key F3");
    EXPECT_EQ(w.VL1.RowCount(), 3);
    // A cancelled filter keeps the list as it was.
    ui.ExpectFilterCancel("ST[__]费用部门");
    Do(w, "key F3");
    EXPECT_EQ(w.VL1.RowCount(), 3);
}

TEST_F(ExpenseDepartments, DesignationColumnAloneEditable) {
    quota::FrmDepSign& w = OpenDepSign();
    w.SetDepSignColumns();
    for (int col = 0; col < w.VL1.ColCount(); ++col)
        EXPECT_EQ(w.VL1.ColCanModify(col), w.VL1.ColKey(col) == "csign") << w.VL1.ColKey(col);
    // The list's rows and the stored layout stay as they were.
    EXPECT_EQ(w.VL1.RowCount(), 6);
    // A refresh brings back the stored layout, so the column is editable only until the list is
    // next read.
    Do(w, "key Ctrl+R");
    EXPECT_FALSE(w.VL1.ColCanModify(w.VL1.ColIndex("csign")));
}

TEST_F(ExpenseDepartments, ClosingGivesTheRightBack) {
    OpenDepSign();
    EXPECT_TRUE(HeldRights("ST0906").count("ST0906"));
    station.portal->CloseTab(0);
    EXPECT_TRUE(HeldRights("ST0906").empty());
}

}  // namespace
}  // namespace quotatest
