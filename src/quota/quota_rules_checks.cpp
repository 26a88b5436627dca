// The checks of the quota voucher's items: the department and the indicator are looked up by
// code or name and their names filled, the amount may not be negative, the year is a whole
// number, the account's year, and the month one from 1 to 12.
#include <exception>

#include "entry/department_refusal.h"
#include "entry/notify.h"
#include "entry/rules_support.h"
#include "entry/text.h"
#include "quota/quota_entry_rules.h"
#include "quota/quota_year.h"
#include "suite/base/decimal.h"

namespace quota {

using entry::rules::CellNumber;
using entry::rules::Step;

namespace {

// A number as the header items read: the whole text, blanks around it allowed.
std::optional<suite::Decimal> WholeTextNumber(const std::string& text) {
    // Text that makes Parse throw becomes an empty result, which the month check treats as a
    // refusal.
    try {
        return suite::Decimal::Parse(text);
    } catch (const std::exception&) {
        return std::nullopt;  // out of range
    }
}

}  // namespace

// Works from the text in the control, not from value, which just carries the result back. A code
// or a name may be typed; either way the cell ends up with the code.
void QuotaEntryRules::DepartmentLookUp(int row, std::string& value) {
    // Cleared before the search, so a failed look-up cannot leave the former department's name
    // beside a new entry.
    Step([&] { ctl_.SetBodyText(row, "cdepname", ""); });
    suite::Params params;
    std::string rights;
    Step([&] { rights = voucher_.WindowDepartments().Where(params); });
    bool found = false;
    std::string code, name, refusal;
    Step([&] {
        const std::string text = entry::Trim(ctl_.bodyText(row, "cdepcode"));
        // Parameters are bound by position: the date, the text twice for code and name, then those
        // of the rights condition, which is appended last in the statement. A new placeholder must
        // be added at the matching place in both.
        suite::Params all{Today(), text, text};
        all.insert(all.end(), params.begin(), params.end());
        suite::Recordset rs = entry::OpenSharedConnection(m_.session).Query(
            "select cdepcode, cdepname from department"
            " where coalesce(ddependdate,'2099-12-31') > ?"
            " and cdepcode in (select distinct cdepcode from qv_depsign)"
            " and (cdepcode = ? or cdepname = ?)" +
                rights + " limit 1",
            all);
        if (rs.Eof()) {
            // Asked just when no row matched, to tell the user why. If the query itself throws,
            // refusal stays empty and the cell is cleared without a message.
            refusal = entry::DepartmentRefusal(entry::OpenSharedConnection(m_.session), text, Today(), {false, true});
            return;
        }
        code = rs.Text("cdepcode");
        name = rs.Text("cdepname");
        found = true;
    });
    if (!found) {
        value.clear();
        if (!refusal.empty()) entry::Notify(m_.session, refusal);
        return;
    }
    value = code;
    Step([&] { ctl_.SetBodyText(row, "cdepname", name); });
}

// Either column may be edited and the other is filled from the same row. For an indicator with
// code A1 and name Steel, typing A1 in the name column turns that cell into Steel and sets cfxcode
// to A1. No match empties both.
void QuotaEntryRules::IndicatorLookUp(int row, const std::string& key, std::string& value) {
    const bool byCode = key == "cfxcode";
    Step([&] { ctl_.SetBodyText(row, byCode ? "cfxname" : "cfxcode", ""); });
    bool found = false;
    std::string code, name;
    Step([&] {
        const std::string text = entry::Trim(ctl_.bodyText(row, key));
        suite::Recordset rs = entry::OpenSharedConnection(m_.session).Query(
            "select cfxcode, cfxname from qv_invfx where cfxcode = ? or cfxname = ? limit 1", {text, text});
        if (rs.Eof()) return;
        code = rs.Text("cfxcode");
        name = rs.Text("cfxname");
        found = true;
    });
    if (!found) {
        value.clear();
        return;
    }
    value = byCode ? code : name;
    Step([&] { ctl_.SetBodyText(row, byCode ? "cfxname" : "cfxcode", byCode ? name : code); });
}

void QuotaEntryRules::AmountTest(int row, std::string& value, suite::ReferArgs& args) {
    bool negative = false;
    // Zero passes and -0.01 is refused. A refusal puts the previous value back and sets cancel to
    // -1, true in the Visual Basic convention.
    Step([&] { negative = CellNumber(ctl_.bodyText(row, "imoney")).Sign() < 0; });
    if (!negative) return;
    entry::Notify(m_.session, "定额不能为负数!");
    value = ctl_.PreviousCellValue();
    args.cancel = -1;
}

bool QuotaEntryRules::YearTest(std::string& value, suite::ReferArgs& args) {
    // Starts out as a refusal, so a year check that throws counts as refused; an empty text
    // returned by QuotaYearRefusal is what accepts the year.
    std::string refusal = "年度不合法!";
    Step([&] { refusal = QuotaYearRefusal(m_.session, ctl_.headerText("cyear")); });
    if (refusal.empty()) return true;
    entry::Notify(m_.session, refusal);
    value = ctl_.PreviousCellValue();
    args.cancel = -1;
    return false;
}

void QuotaEntryRules::MonthTest(std::string& value, suite::ReferArgs& args) {
    std::optional<suite::Decimal> month;
    Step([&] { month = WholeTextNumber(ctl_.headerText("cmonth")); });
    // The bounds are inclusive: 1 and 12 pass, 0 and 13 do not, nor does text that is no number.
    // An accepted month is rewritten without leading zeros, so 03 becomes 3.
    if (month && *month >= suite::Decimal(1) && *month <= suite::Decimal(12)) {
        value = entry::FormatNumber(*month, "0");
        return;
    }
    value = ctl_.PreviousCellValue();
    entry::Notify(m_.session, "请输入合法月份!");
    args.cancel = -1;
}

}  // namespace quota
