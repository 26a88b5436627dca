/*
 * Builds the demo documents by replaying a fixed console script instead of writing to the database
 * directly. MakeDemoDocuments has ScriptLines put the business date into each line, feeds the
 * lines to a Console opened on the account's folder and collects what it prints in memory. On
 * failure Tail cuts the end of that output for the error text. Script steps lean on earlier ones:
 * the balance marks list rows by position, and the material requisition draws on a plan balanced
 * before it, so adding or moving a plan shifts the row numbers and codes used further down.
 */
#include "app/demo_documents.h"

#include <sstream>
#include <vector>

#include "app/console.h"
#include "suite/console/script_dates.h"
#include "suite/console/interaction.h"

namespace app {
namespace {

// What a person of the demo company did on the business date D. "{date+N}" is D plus N days,
// "{month}" the month of D. Codes come from the numbering: plans 0000000001…0000000005 in the
// order below, the purchase requisition 0000000001, the material requisition 0000000001 and the
// quota 0000000001.
constexpr const char* kScript = R"(
# 0000000001, being typed: 装配车间's steel and bolts, saved and not yet verified.
menu KY15
press add
head cdepcode 0102
head crdcode 01
cell 1 cinvcode 0101002
cell 1 iquantity 200
cell 1 dduedate {date+14}
cell 2 cinvcode 0201001
cell 2 iquantity 300
cell 2 dduedate {date+14}
press save
expect 单据保存完成!

# 0000000002, verified: 设备部's repair parts, waiting for the balance.
press add
head cdepcode 02
head crdcode 02
cell 1 cinvcode 0201004
cell 1 iquantity 30
cell 1 dduedate {date+10}
cell 2 cinvcode 0102001
cell 2 iquantity 72
cell 2 dduedate {date+10}
press save
press august
press save
press check
expect 单据审核完成!

# 0000000003, balanced: 机加车间's steel; the plate is bought, the angle steel comes from stock.
press add
head cdepcode 0101
head crdcode 01
cell 1 cinvcode 0101002
cell 1 iquantity 1000
cell 1 dduedate {date+7}
cell 2 cinvcode 0101003
cell 2 iquantity 60
cell 2 dduedate {date+7}
press save
press august
press save
press check
expect 单据审核完成!

# 0000000004, partly issued: 装配车间's bolts and gloves, balanced from stock, then requested.
press add
head cdepcode 0102
head crdcode 01
cell 1 cinvcode 0201001
cell 1 iquantity 200
cell 1 dduedate {date+4}
cell 2 cinvcode 0202001
cell 2 iquantity 48
cell 2 dduedate {date+4}
press save
press august
press save
press check
expect 单据审核完成!

# 0000000005, closed: 装配车间's pens, verified and closed.
press add
head cdepcode 0102
head crdcode 03
cell 1 cinvcode 0301002
cell 1 iquantity 50
cell 1 dduedate {date+2}
press save
press august
press save
press check
key Alt+C
expect 单据关闭完成!
close

# The balance of the two workshops' plans (the item rows 2, 4, 8 and 12; 设备部's are left): purchase
# requisition 0000000001 (of steel plate) stays open.
menu KY17
filter ok
mark 2,4,8,12
press makevouch
answer yes
expect 生成请购单完成!请购单号: 0000000001
close

# A material requisition of plan 0000000004: 120 of its 200 bolts and all the gloves.
doc requisition
press tlbMakeVouch
filter ok
mark 2
press tlbmakevouch
cell 1 iquantity 120
press tlbSave
close

# The expense quota of the month for the two expense departments, verified.
menu KY33
press add
head cmonth {month}
cell 1 cdepcode 0101
cell 1 cfxcode 01
cell 1 imoney 20000
cell 2 cdepcode 0101
cell 2 cfxcode 02
cell 2 imoney 3000
cell 3 cdepcode 02
cell 3 cfxcode 02
cell 3 imoney 5000
key F6
expect 单据保存完成!
key Ctrl+U
expect 单据审核完成!
close
)";

// The script's lines with the dates of `date` put in.
std::vector<std::string> ScriptLines(const std::string& date) {
    // Lines are split first and expanded one at a time. The script literal opens with a line
    // break, so the first line handed on is empty, while the break after the last "close" adds no
    // extra line.
    std::vector<std::string> lines;
    std::istringstream in(kScript);
    for (std::string line; std::getline(in, line);) lines.push_back(suite::ExpandScriptDates(line, date));
    return lines;
}

// The last lines of what the console printed, where a failure says what went wrong.
std::string Tail(const std::string& printed, int count) {
    // Steps back one line break per count. A closing break uses up one: with count 2, "x\ny\nz\n"
    // gives "\nz\n".
    size_t at = printed.size();
    while (count-- > 0 && at > 0) at = printed.rfind('\n', at - 1);
    // The cut keeps the line break it stopped at, so the printed lines start below the caller's
    // message prefix.
    return printed.substr(at == std::string::npos ? 0 : at);
}

}  // namespace

// Only a zero result from Run counts as success; any other result and any standard exception end
// in the same error text. Steps completed before the failure are not undone here.
bool MakeDemoDocuments(const std::string& folder, const std::string& date, std::string& err) {
    StationOptions options;
    options.folder = folder;
    options.date = date;
    std::ostringstream printed;
    try {
        // Declared before the console, which takes it by reference, so it is destroyed after the
        // console.
        suite::ScriptLineSource in(ScriptLines(date));
        Console console(options, in, printed);
        if (console.Run() == 0) return true;
    } catch (const std::exception& e) {
        // The exception's text joins the printed output on a line of its own, so the tail below
        // includes it.
        printed << "\n" << e.what();
    }
    err = "演示单据建立失败:" + Tail(printed.str(), 4);
    return false;
}

}  // namespace app
