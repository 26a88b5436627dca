/*
 * Collects the conditions for tracking plan lines, joins them into one SQL text and opens the
 * tracking window. Form_Load resets the boxes at each opening and proposes the month of the login
 * date as the range of plan dates. Command1_Click takes the text from BuildCondition, closes the
 * dialog, adds the department rights and leaves the result in tracking.followWhere before it shows
 * the window under kFollowKey. Boxes go by number throughout: the row table, the fragments, the
 * set-up and the typed actions share the numbers 1 to 15.
 */
#include "planlist/frm_filter.h"

#include <cstdio>
#include <sstream>

#include "entry/text.h"
#include "planlist/console_support.h"
#include "planlist/frm_follow.h"
#include "planlist/list_support.h"
#include "suite/controls/control_site.h"
#include "suite/base/error.h"

namespace planlist {
namespace {

const long kWhite = 0xFFFFFF;
const long kButtonFace = 0x8000000F;  // the system's button-face colour

struct Row {
    const char* caption;
    int from, to;  // box numbers; 0: none
};

// Sets the order of drawing only. The numbers tie a caption to the fragments below, so a box that
// changes its meaning has to change in both tables and in Form_Load.
const Row kRows[] = {{"单据日期", 9, 10},      {"单据号", 11, 12},   {"需求日期", 1, 2},
                     {"存货编码", 3, 4},       {"部门编码", 5, 6},   {"需求类型编码", 7, 8},
                     {"请购单号", 13, 14},     {"是否追补", 15, 0}};

// Condition fragments in the order the boxes are read.
const std::pair<int, const char*> kFragments[] = {
    {1, " and dduedate>="}, {2, " and dduedate<="}, {3, " and cinvcode>="}, {4, " and cinvcode<="},
    {5, " and cdepcode>="}, {6, " and cdepcode<="}, {7, " and crdcode>="},  {8, " and crdcode<="},
    {9, " and ddate>="},    {10, " and ddate<="},   {11, " and ccode>="},   {12, " and ccode<="},
    {13, " and cpcode>="},  {14, " and cpcode<="},  {15, " and bappend="},
};

// Needs three numbers parted by hyphens and ignores any text after them. The month check keeps
// days[m - 1] within its twelve entries; the day is not checked, as neither caller uses it.
bool ParseDate(const std::string& date, int& y, int& m, int& d) {
    return std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3 && m >= 1 && m <= 12;
}

// Runs one part of the set-up by itself, so a failure costs only the rest of that part. Exceptions
// other than suite::Error still leave Form_Load.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (const suite::Error&) {
        // a step of the set-up that fails is skipped
    }
}

}  // namespace

// A date that cannot be read gives an empty text, here and in LastDayOfMonth, rather than an
// error.
std::string FirstDayOfMonth(const std::string& businessDate) {
    int y = 0, m = 0, d = 0;
    if (!ParseDate(businessDate, y, m, d)) return {};
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-01", y, m);
    return out;
}

std::string LastDayOfMonth(const std::string& businessDate) {
    int y = 0, m = 0, d = 0;
    if (!ParseDate(businessDate, y, m, d)) return {};
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // For 2024-02-10 leap is true and the result is 2024-02-29. The year 1900 divides by 100 but
    // not by 400, so its February keeps 28 days.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, days[m - 1] + (m == 2 && leap ? 1 : 0));
    return out;
}

FrmFilter::FrmFilter(entry::ModuleState& m) : ModuleForm(m) {
    Check1.Caption = "包括未审核Tavrel单";
    // Counts from 1 to match the box numbers, so index 0 of the array is not set up.
    for (int i = 1; i <= 15; ++i) {
        suite::RefEdit& box = RefEdit[static_cast<size_t>(i)];
        box.badstr = suite::kRefusedCharacters;
        box.BackColor = kButtonFace;
        if (i <= 14) box.events.RefKeyDown = [this, i](int& keyCode, int) { Box_KeyDown(i, keyCode); };
        // Boxes 1, 2 and 15 are left out and keep the button-face colour while they have the
        // focus.
        if (i >= 3 && i <= 14) {
            box.events.GotFocus = [&box] { box.BackColor = kWhite; };
            box.events.LostFocus = [&box] { box.BackColor = kButtonFace; };
        }
        Focus.Add("RefEdit" + std::to_string(i), [&box] { box.SetFocus(); }, [&box] { box.UserLeave(); });
    }
    Focus.Add("Check1");
    Focus.Add("Command1");
    Focus.Add("Command2");
}

void FrmFilter::Form_Load() {
    Step([&] {
        HXToolbar1.BindToolbar(Toolbar1);
        HXToolbar1.SetToolbarStyle(2);
    });
    // Every opening starts again from the defaults.
    for (int i = 1; i <= 15; ++i) {
        suite::RefEdit& box = RefEdit[static_cast<size_t>(i)];
        if (m_.session.ui && m_.session.services) box.SetSite(suite::ControlSite::Of(*m_.session.ui, *m_.session.services));
        box.BackColor = kButtonFace;
        if (i == 1 || i == 2 || i == 9 || i == 10) box.SetRefKind(suite::refKindDate);
        if (i >= 11 && i <= 14) box.SetRefKind(suite::refKindFreeText);
    }
    Check1.SetValue(suite::vbUnchecked);
    Step([&] {
        // Has to stand before login is used; when it throws, Step ends this part and boxes 9 and
        // 10 are not filled.
        m_.session.Require({entry::SessionMember::Login});
        RefEdit[9].SetText(FirstDayOfMonth(m_.session.login->curdate()));
        RefEdit[10].SetText(LastDayOfMonth(m_.session.login->curdate()));
    });
    Step([&] {
        RefEdit[3].Init(m_.session.login, "Inventory_AA", false, "");
        RefEdit[4].Init(m_.session.login, "Inventory_AA", false, "");
        RefEdit[5].Init(m_.session.login, "Department_AA", false, "");
        RefEdit[6].Init(m_.session.login, "Department_AA", false, "");
    });
    Step([&] {
        // Made at the first opening and kept for the later ones; boxes 7 and 8 share it.
        if (!clsFun_) clsFun_ = std::make_shared<basedata::ClsFun>(m_);
        for (int i : {7, 8}) {
            RefEdit[static_cast<size_t>(i)].Init(clsFun_, "cneedid");
            RefEdit[static_cast<size_t>(i)].RefSetting = 0;
        }
    });
    Step([&] {
        RefEdit[15].RefOption = false;
        RefEdit[15].Init(m_.session.login, "0{#}1{##}否{#}是", false, "");
    });
    // Boxes 9 and 10 are missing here because they have just received the month's first and last
    // day.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15}) RefEdit[static_cast<size_t>(i)].SetText("");
}

// A filled box adds its fragment and its value as quoted by QuoteSql; an empty box leaves that
// side open. With A01 in box 3 and nothing in box 4 the items start at A01 and have no upper
// limit. The leading " and " of the clauses is what FollowStatement needs to append them after
// 1=1.
std::string FrmFilter::BuildCondition() const {
    std::string where;
    for (const auto& [box, fragment] : kFragments) {
        const std::string& value = RefEdit[static_cast<size_t>(box)].Value();
        if (!value.empty()) where += fragment + entry::QuoteSql(value) + " ";
    }
    // Without the tick only verified plans are tracked.
    if (Check1.Value() == suite::vbUnchecked) where += " and length(trim(coalesce(chandler,'')))>0  ";
    return where;
}

// The boxes are read before Unload and the department rights fetched after it, so the dialog is
// already closed when a failure there is reported.
void FrmFilter::Command1_Click() {
    try {
        std::string where = BuildCondition();
        Unload();
        m_DepRights = DepartmentRights(m_.session, rights_);
        // The list goes into the brackets as it is, so DepartmentRights has to supply it ready for
        // SQL. An empty list adds no department clause.
        if (!m_DepRights.empty()) where += " and cdepcode in (" + m_DepRights + ")";
        // Only a complete condition replaces the last one: a failure above keeps the rights in force.
        m_.tracking.followWhere = where;
        // Without these two the condition is stored all the same, but no window opens.
        if (!m_.session.business || !m_.session.windows) return;
        std::shared_ptr<entry::ModuleForm> follow = m_.session.Windows().Take(kFollowKey, m_);
        std::shared_ptr<suite::FormEnv> env = m_.session.business->CreateFormEnv(kFollowKey, *follow);
        m_.session.business->ShowForm(*follow, "ST", kFollowKey, false, true, env);
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(m_.session, e);
    }
}

void FrmFilter::Box_KeyDown(int, int keyCode) {
    if (keyCode == suite::kKeyReturn) Focus.SendTab();
}

std::string FrmFilter::Draw() const {
    std::ostringstream out;
    out << "常用条件\n";
    for (const Row& row : kRows) {
        out << row.caption << ": " << RefEdit[static_cast<size_t>(row.from)].Draw();
        if (row.to) out << " 到 " << RefEdit[static_cast<size_t>(row.to)].Draw();
        // Prints the numbers that Act accepts: (9/10) for a range, (15) for a row whose second
        // number is 0.
        out << "  (" << row.from << (row.to ? "/" + std::to_string(row.to) : std::string()) << ")\n";
    }
    out << (Check1.Checked() ? "[√] " : "[ ] ") << Check1.Caption << "\n[过滤(&F) filter] [取消(&C) cancel]\n";
    return out.str();
}

void FrmFilter::Act(const suite::FormAction& a) {
    // Reads the first argument as a box number and refuses anything outside 1 to 15, before the
    // array is touched.
    auto box = [&]() -> suite::RefEdit& {
        int index = entry::ActionNumber(a.Arg(0), "输入框");
        if (index < 1 || index > 15) throw suite::Error(-1, "没有输入框: " + a.Arg(0));
        return RefEdit[static_cast<size_t>(index)];
    };
    if (a.verb == "box") {
        suite::RefEdit& b = box();
        b.UserFocus();
        b.UserType(a.Rest(1));
        b.UserLeave();
    } else if (a.verb == "refer") {
        box().UserButton();
    } else if (a.verb == "enter") {
        box().UserKey(suite::kKeyReturn);
    } else if (a.verb == "focus") {
        // Called for its range check alone, before the argument becomes part of the focus name.
        box();
        Focus.SetFocus("RefEdit" + a.Arg(0));
    } else if (a.verb == "leave") {
        box().UserLeave();
    } else if (a.verb == "check") {
        // Any argument other than "on" clears the tick.
        Check1.SetValue(a.Arg(0) == "on" ? suite::vbChecked : suite::vbUnchecked);
    } else if (a.verb == "press" && a.Arg(0) == "filter") {
        Command1_Click();
    } else if (a.verb == "press" && a.Arg(0) == "cancel") {
        Command2_Click();
    } else if (a.verb == "key" && (a.Arg(0) == "Esc" || a.Arg(0) == "esc")) {
        Command2_Click();  // the cancel button answers Esc
    } else {
        suite::Form::Act(a);
    }
}

}  // namespace planlist
