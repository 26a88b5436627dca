// The plan list's lines read from the lines and their headers alone: chosen only where a filter
// names no joined column, and the same rows and values as the view for every column it keeps.
#include "db/plan_list_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/plan_builder.h"
#include "support/temp_account.h"

namespace {

const std::string kView = "qv_kcmaterialapplist";

TEST(PlanListLines, TheViewStandsWhereTheFilterNamesAJoinedColumn) {
    const struct {
        std::string filter;
        bool lean;
    } cases[] = {
        {" 1=1 ", true},
        {" 1=1  and cdepcode in ('0101','0102')", true},
        {"(cdepcode in (select distinct cdepcode from qv_whdep where cwhcode in ('01')))", true},
        {"cinvcode like '0101%' and k.ddate >= '2026-11-01' and cpersoncode = '004'", true},
        {"citemcode = 'X-1' and ctitemcode = 'Y-2' and cpcode is null", true},
        {"cinvname like '%圆钢%'", false},
        {"K.CINVCCODE = '0101'", false},
        {"cinvdefine3 = '进口'", false},
        {"cdepname = '机加车间'", false},
        {"cpersoncode = '004' or cpersonname = '张伟'", false},
        {"crdname = '生产领用'", false},
        {"[cwhname] = '原材料库'", false},
        {"cinva_unit = '箱' and cinvm_unit = '吨'", false},
        // A word spelled like a joined column counts even inside a text: the view, which is sound.
        {"cmemo = 'cinvstd'", false},
    };
    for (const auto& c : cases) {
        const std::string source = db::PlanListLinesFor(c.filter);
        EXPECT_EQ(source != kView, c.lean) << c.filter;
        if (c.lean) {
            EXPECT_EQ(source.find("inventory"), std::string::npos) << c.filter;
        }
    }
}

std::vector<std::string> Columns(const suite::Recordset& rows) {
    std::vector<std::string> names;
    for (const suite::FieldInfo& f : rows.Fields()) {
        std::string name = f.name;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        names.push_back(name);
    }
    return names;
}

// Two plans: an item's line, its line balanced without purchase, a line of an unknown item, unit
// and warehouse; a closed plan's line of no item.
void StorePlans(suite::Connection& db) {
    using testsupport::PlanBuilder;
    using testsupport::PlanLineBuilder;
    PlanBuilder(db).Id(1).Code("JH-2026-11-0001").Date("2026-11-03").Department("0101").Person("004")
        .Verified().Line(PlanLineBuilder(11, "0101001").Warehouse("01").Quantity("12.5").Approved("12.5"))
        .Line(PlanLineBuilder(12, "0101001").Quantity("3").Approved("3").Balanced("bSuscess"))
        .Line(PlanLineBuilder(13, "9999999").Warehouse("09").Quantity("7").Set("cassunit", std::string("0101")))
        .Insert();
    PlanBuilder(db).Id(2).Code("JH-2026-11-0002").Date("2026-11-20").Closed()
        .Line(PlanLineBuilder(21, "").Quantity("1"))
        .Insert();
}

// Lines with and without an item, unit, warehouse, department and type; a line marked as needing
// no purchase (shown as text by the view), and one whose item is unknown.
TEST(PlanListLines, TheLinesAloneGiveTheViewsRowsAndValues) {
    testsupport::TempAccount account(true);
    suite::Connection& db = account.Db();
    StorePlans(db);
    const std::string lean = db::PlanListLinesFor(" 1=1 ");
    ASSERT_NE(lean, kView);
    const suite::Recordset leanRows = db.Query("select * from " + lean + " k order by autoid");
    const std::vector<std::string> kept = Columns(leanRows);

    // Every column of the view is kept or named joined, once.
    std::vector<std::string> all = kept;
    all.insert(all.end(), db::PlanListJoinedNames().begin(), db::PlanListJoinedNames().end());
    std::vector<std::string> view = Columns(db.Query("select * from " + kView + " where 1 = 0"));
    std::sort(all.begin(), all.end());
    std::sort(view.begin(), view.end());
    EXPECT_EQ(all, view);
    for (const char* joined : {"cinvname", "cinvm_unit", "cwhname", "cdepname", "crdname", "cinvdefine16"})
        EXPECT_NE(std::find(db::PlanListJoinedNames().begin(), db::PlanListJoinedNames().end(), joined),
                  db::PlanListJoinedNames().end()) << joined;

    std::string columns;
    for (const std::string& name : kept) columns += (columns.empty() ? "" : ", ") + name;
    const suite::Recordset viewRows = db.Query("select " + columns + " from " + kView + " order by autoid");
    ASSERT_EQ(leanRows.RecordCount(), 4);
    ASSERT_EQ(viewRows.RecordCount(), leanRows.RecordCount());
    for (size_t r = 0; r < leanRows.Rows().size(); ++r)
        for (size_t c = 0; c < kept.size(); ++c) {
            const suite::FieldValue& a = leanRows.Rows()[r][c];
            const suite::FieldValue& b = viewRows.Rows()[r][c];
            EXPECT_EQ(a.IsNull(), b.IsNull()) << kept[c] << " row " << r;
            EXPECT_EQ(a.Text(), b.Text()) << kept[c] << " row " << r;
        }
    const int cpcode = static_cast<int>(std::find(kept.begin(), kept.end(), "cpcode") - kept.begin());
    ASSERT_LT(cpcode, static_cast<int>(kept.size()));
    EXPECT_EQ(leanRows.Rows()[1][cpcode].Text(), "参与平衡不需采购");
}

// Every row of a query, its values joined by " " and the rows by "|" ("NULL" for NULL).
std::string Text(suite::Connection& db, const std::string& sql) {
    std::string out;
    const suite::Recordset rows = db.Query(sql);
    for (const auto& row : rows.Rows()) {
        if (!out.empty()) out += "|";
        for (size_t c = 0; c < row.size(); ++c)
            out += (c ? " " : "") + (row[c].IsNull() ? std::string("NULL") : row[c].Text());
    }
    return out;
}

// With the stored no-purchase code beside them, both forms give the view's rows and columns: the
// view's cpcode shows the mark as text, the stored code is the line's own.
TEST(PlanListLines, TheStoredCodeComesBesideTheViewsColumnsInBothForms) {
    testsupport::TempAccount account(true);
    suite::Connection& db = account.Db();
    StorePlans(db);
    db.Execute("update qv_MaterialAppVouchs set cpcode = '0000000042' where autoid = 13");
    const std::vector<std::string> view = Columns(db.Query("select * from " + kView + " where 1 = 0"));
    for (const char* filter : {" 1=1 ", "cinvname is null or cinvname is not null"}) {
        SCOPED_TRACE(filter);
        const std::string source = db::PlanListLinesWithStoredCodeFor(filter);
        std::vector<std::string> columns = Columns(db.Query("select * from " + source + " k where 1 = 0"));
        const bool joined = std::string(filter) != " 1=1 ";
        EXPECT_EQ(columns.size(), (joined ? view.size() : view.size() - db::PlanListJoinedNames().size()) + 1);
        EXPECT_EQ(columns.back(), db::kStoredNoPurchaseCode);
        EXPECT_EQ(Text(db, "select autoid, cpcode, " + std::string(db::kStoredNoPurchaseCode) + " from " + source +
                               " k where (" + filter + ") order by autoid"),
                  "11 NULL NULL|12 参与平衡不需采购 bSuscess|13 0000000042 0000000042|21 NULL NULL");
    }
}

}  // namespace
