#include "suite/controls/list_pager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "suite/controls/list_control.h"
#include "suite/base/session.h"
#include "support/temp_account.h"

namespace {

// A paging condition as a list window fills it, recording the pages asked for.
class FakeCondition : public suite::IPagedivConi {
public:
    std::string select = " '' as selcol,* ", from = "pg_line", where, key = "autoid", order;
    std::string keySource, rowWhere;  // empty: the source and the condition
    std::vector<std::pair<int32_t, int32_t>> asked;

    std::string From() const override { return from; }
    void SetFrom(const std::string&) override {}
    std::string GetExecuteSQL() const override { return {}; }
    std::string GroupBy() const override { return {}; }
    void SetGroupBy(const std::string&) override {}
    std::string OrderID() const override { return order; }
    void SetOrderID(const std::string&) override {}
    int32_t pageCurrent() const override { return asked.empty() ? 0 : asked.back().second; }
    int32_t pageSize() const override { return asked.empty() ? 0 : asked.back().first; }
    std::string RealPrimaryKey() const override { return key; }
    void SetRealPrimaryKey(const std::string&) override {}
    std::string RealTableName() const override { return from; }
    void SetRealTableName(const std::string&) override {}
    std::string SelectConi() const override { return select; }
    void SetSelectConi(const std::string&) override {}
    bool SetPageConi(int32_t size, int32_t page) override {
        asked.emplace_back(size, page);
        return true;
    }
    std::string SumConi() const override { return {}; }
    void SetSumConi(const std::string&) override {}
    std::string Where() const override { return where; }
    void SetWhere(const std::string&) override {}
    std::string KeySource() const override { return keySource.empty() ? from : keySource; }
    std::string RowWhere() const override { return rowWhere.empty() ? where : rowWhere; }
};

// A condition no index answers that counts the rows it is asked about: seen(x) is true and counts
// each call, on either engine.
class SeenRows {
public:
    explicit SeenRows(suite::Connection& db) : db_(db) {
        if (db.GetDialect() == suite::Dialect::Server) {
            db.ExecuteScript(
                "CREATE SEQUENCE seen_rows; CREATE FUNCTION seen(bigint) RETURNS bool LANGUAGE sql VOLATILE AS "
                "'SELECT nextval(''seen_rows'') > 0'");
        } else {
            sqlite3_create_function(db.Handle(), "seen", 1, SQLITE_UTF8, &calls_, &Seen, nullptr, nullptr);
        }
    }
    long long Count() {
        if (db_.GetDialect() != suite::Dialect::Server) return calls_;
        return db_.Scalar("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM seen_rows")->Int();
    }

private:
    static void Seen(sqlite3_context* context, int, sqlite3_value**) {
        ++*static_cast<long long*>(sqlite3_user_data(context));
        sqlite3_result_int(context, 1);
    }
    suite::Connection& db_;
    long long calls_ = 0;
};

struct PagerTest : ::testing::Test {
    testsupport::TempAccount account;  // on a server too, in the server runs
    suite::CallLog log;
    std::shared_ptr<FakeCondition> condition = std::make_shared<FakeCondition>();
    std::vector<std::pair<std::vector<std::string>, int32_t>> pages;  // ccode of each row, total

    void SetUp() override {
        account.Db().ExecuteScript(
            "CREATE TABLE pg_line (autoid INTEGER PRIMARY KEY, ccode TEXT, cdepcode TEXT);");
    }
    void AddLines(int count, const std::string& dep = "D1") {
        for (int i = 0; i < count; ++i) {
            auto next = account.Db().Scalar("SELECT COALESCE(MAX(autoid), 0) + 1 FROM pg_line");
            long long id = next->Int();
            account.Db().Execute("INSERT INTO pg_line VALUES (?, ?, ?)",
                                 {id, "L" + std::to_string(id), dep});
        }
    }
    // Lines L1 … L`count` of D1 at once, the server's statistics of them taken.
    void AddAnalyzedLines(int count) {
        account.Db().Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
            " INSERT INTO pg_line (autoid, ccode, cdepcode) SELECT i, 'L' || i, 'D1' FROM n",
            {static_cast<long long>(count)});
        if (account.Db().GetDialect() == suite::Dialect::Server) account.Db().ExecuteScript("ANALYZE pg_line");
    }
    std::shared_ptr<suite::ListPager> NewPager(int32_t pageSize) {
        auto pager = std::make_shared<suite::ListPager>(suite::ControlSite{nullptr, &log, "", pageSize});
        pager->AfterGetData = [this](suite::Recordset& rows, int32_t total) {
            std::vector<std::string> codes;
            for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) codes.push_back(rows.Text("ccode"));
            pages.emplace_back(codes, total);
        };
        pager->Setup(account.Db(), condition);
        return pager;
    }
};

TEST_F(PagerTest, PagesOfTheSessionsSizeUpToALastPartialPage) {
    AddLines(7);
    struct Case {
        int32_t size;
        std::vector<size_t> rowsPerPage;
    } cases[] = {{3, {3, 3, 1}}, {7, {7}}, {10, {7}}, {1, {1, 1, 1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        pages.clear();
        condition->asked.clear();
        auto pager = NewPager(c.size);
        pager->Run();
        while (pager->NextPage()) {
        }
        ASSERT_EQ(pages.size(), c.rowsPerPage.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].first.size(), c.rowsPerPage[p]) << "page " << p + 1;
            EXPECT_EQ(pages[p].second, 7);
            EXPECT_EQ(condition->asked[p], std::make_pair(c.size, static_cast<int32_t>(p + 1)));
        }
        EXPECT_EQ(pager->PageCount(), static_cast<int32_t>(c.rowsPerPage.size()));
        EXPECT_EQ(pages.back().first.back(), "L7");  // ordered by the key
    }
}

TEST_F(PagerTest, MovesStopAtTheEndsAndFollowRowsThatWent) {
    AddLines(5);
    auto pager = NewPager(2);
    pager->Run();
    EXPECT_FALSE(pager->PreviousPage());
    EXPECT_TRUE(pager->LastPage());
    EXPECT_EQ(pager->PageCurrent(), 3);
    EXPECT_FALSE(pager->NextPage());
    EXPECT_TRUE(pager->FirstPage());
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages.back().first, (std::vector<std::string>{"L1", "L2"}));

    account.Db().Execute("DELETE FROM pg_line WHERE autoid > 2");
    EXPECT_TRUE(pager->NextPage());  // page 2 is gone: the last page there is
    EXPECT_EQ(pager->PageCurrent(), 1);
    EXPECT_EQ(pages.back().second, 2);
}

// Paging by key shows exactly the pages OFFSET shows, in every direction of travel, and still
// follows rows that went.
TEST_F(PagerTest, PagingByKeyShowsThePagesOffsetShows) {
    AddLines(4, "D1");
    AddLines(3, "D2");
    AddLines(4, "D1");
    condition->where = "cdepcode='D1'";  // keys 1-4 and 8-11: a gap inside
    auto walk = [&](bool byKey) {
        pages.clear();
        auto pager = NewPager(3);
        pager->UseKeyPaging(byKey);
        pager->Run();
        while (pager->NextPage()) {
        }
        while (pager->PreviousPage()) {
        }
        pager->LastPage();
        pager->PreviousPage();
        pager->FirstPage();
        pager->GoToPage(2);
        return pages;
    };
    auto byOffset = walk(false);
    EXPECT_EQ(walk(true), byOffset);
    ASSERT_EQ(byOffset.size(), 9u);
    EXPECT_EQ(byOffset[2].first, (std::vector<std::string>{"L10", "L11"}));
    EXPECT_EQ(byOffset[5].first, (std::vector<std::string>{"L10", "L11"}));

    pages.clear();
    auto pager = NewPager(3);
    pager->UseKeyPaging();
    pager->Run();
    account.Db().Execute("DELETE FROM pg_line WHERE autoid > 3");
    EXPECT_TRUE(pager->NextPage());
    EXPECT_EQ(pager->PageCurrent(), 1);
    EXPECT_EQ(pages.back(), std::make_pair(std::vector<std::string>{"L1", "L2", "L3"}, 3));
}

// A long list opens without counting every row: past the bound its total reads "1,000+" until
// the person asks for the count; a page past the bound is read without a count, and a short page
// there tells the total. The last page of a list paged by key is read from the end and numbered
// once counted; a list paged by row number counts first.
TEST_F(PagerTest, ALongListIsCountedUpToTheBoundUntilAsked) {
    account.Db().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234)"
        " INSERT INTO pg_line (autoid, ccode, cdepcode) SELECT i, 'L' || i, 'D1' FROM n");
    auto codes = [](int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back("L" + std::to_string(i));
        return out;
    };
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        suite::PagedivCtl bar;
        auto pager = NewPager(100);
        pager->UseKeyPaging(byKey);
        pager->Run();
        bar.Attach(pager);
        EXPECT_EQ(bar.Draw(), "第 1/10+ 页  共 1,000+ 条");
        EXPECT_TRUE(bar.UserGoToPage(10));
        EXPECT_EQ(pages.back().first.front(), "L901");
        EXPECT_TRUE(bar.UserNextPage());  // past the bound: not counted
        EXPECT_EQ(pages.back().first, codes(1001, 1100));
        EXPECT_FALSE(pager->RecordCountExact());
        EXPECT_EQ(bar.Draw(), "第 11/11+ 页  共 1,100+ 条");
        EXPECT_TRUE(bar.UserNextPage());
        EXPECT_TRUE(bar.UserNextPage());  // short: the end, so the total
        EXPECT_EQ(pages.back(), std::make_pair(codes(1201, 1234), 1234));
        EXPECT_EQ(bar.Draw(), "第 13/13 页  共 1234 条");
        EXPECT_FALSE(bar.UserNextPage());

        pager->Run();
        EXPECT_TRUE(bar.UserGoToPage(12));
        EXPECT_FALSE(bar.UserGoToPage(14));  // beyond the end: nothing shown, nothing counted
        EXPECT_EQ(pages.back().first, codes(1101, 1200));
        EXPECT_FALSE(pager->RecordCountExact());

        pager->Run();
        EXPECT_TRUE(bar.UserLastPage());
        if (byKey) {
            EXPECT_EQ(pages.back().first, codes(1135, 1234));
            EXPECT_EQ(bar.Draw(), "第 …/10+ 页  共 1,000+ 条");
            EXPECT_TRUE(bar.UserPreviousPage());
            EXPECT_EQ(pages.back().first, codes(1035, 1134));
            EXPECT_TRUE(bar.UserNextPage());
            EXPECT_FALSE(bar.UserNextPage());
            EXPECT_EQ(pages.back().first, codes(1135, 1234));
            EXPECT_TRUE(bar.UserCount());  // the last page, numbered from the first
            EXPECT_EQ(pages.back().first, codes(1201, 1234));
        } else {
            EXPECT_EQ(pages.back().first, codes(1201, 1234));
        }
        EXPECT_EQ(bar.Draw(), "第 13/13 页  共 1234 条");
        pager->Run();
        EXPECT_TRUE(bar.UserCount());
        EXPECT_EQ(bar.Draw(), "第 1/13 页  共 1234 条");
        EXPECT_EQ(pages.back().first.front(), "L1");
    }
    condition->where = "autoid <= 1000";  // exactly the bound: known at once
    auto pager = NewPager(100);
    pager->Run();
    EXPECT_TRUE(pager->RecordCountExact());
    EXPECT_EQ(pager->RecordCountText(), "1000");
}

// Walking back from the end reaches the first page, which is then numbered and the total known.
TEST_F(PagerTest, BackFromTheEndToTheFirstPage) {
    account.Db().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1600)"
        " INSERT INTO pg_line (autoid, ccode, cdepcode) SELECT i, 'L' || i, CASE WHEN i % 3 = 0 THEN 'D2' ELSE 'D1' END"
        " FROM n");
    condition->where = "cdepcode <> 'D2'";  // 1,067 lines: past the bound, the last page not full
    auto pager = NewPager(10);
    pager->UseKeyPaging();
    pager->Run();
    ASSERT_FALSE(pager->RecordCountExact());
    const auto total =
        static_cast<int32_t>(account.Db().Scalar("SELECT count(*) FROM pg_line WHERE " + condition->where)->Int());
    ASSERT_TRUE(pager->LastPage());
    EXPECT_EQ(pages.back().first.back(), "L1600");
    int moves = 0;
    while (pager->PreviousPage()) ++moves;
    EXPECT_TRUE(pager->RecordCountExact());
    EXPECT_EQ(pager->RecordCount(), total);
    EXPECT_EQ(pager->PageCurrent(), 1);
    EXPECT_EQ(pages.back().first.front(), "L1");
    EXPECT_EQ(pages.back().first.size(), 10u);
    EXPECT_EQ(moves, (total + 9) / 10 - 1);
}

// The bounded count reads no further than its bound whatever the condition, and no page move
// (past the bound, the last page) reads the whole list: only the count the person asks for does.
TEST_F(PagerTest, NoPageMoveReadsTheWholeList) {
    const long long rows = 5000;
    account.Db().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
        " INSERT INTO pg_line (autoid, ccode, cdepcode) SELECT i, 'L' || i, 'D1' FROM n",
        {rows});
    if (account.Db().GetDialect() == suite::Dialect::Server) account.Db().ExecuteScript("ANALYZE pg_line");
    SeenRows seen(account.Db());
    condition->where = "seen(autoid)";
    auto pager = NewPager(50);
    pager->UseKeyPaging();
    EXPECT_EQ(account.Db().Scalar(pager->BoundedCountSql(1000))->Int(), 1001);
    EXPECT_EQ(seen.Count(), 1001);

    pager->Run();
    EXPECT_FALSE(pager->RecordCountExact());
    long long before = seen.Count();
    EXPECT_LE(before, 2 * 1001 + 50);
    auto move = [&](const char* what, const std::function<bool()>& go) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(go());
        EXPECT_LT(seen.Count() - before, rows / 2);
        before = seen.Count();
    };
    move("page 20", [&] { return pager->GoToPage(20); });
    for (int i = 0; i < 10; ++i) move("next past the bound", [&] { return pager->NextPage(); });
    EXPECT_EQ(pages.back().first.front(), "L1451");
    move("last", [&] { return pager->LastPage(); });
    EXPECT_EQ(pages.back().first.back(), "L5000");
    move("previous from the end", [&] { return pager->PreviousPage(); });
    EXPECT_EQ(pages.back().first.back(), "L4950");
    EXPECT_FALSE(pager->RecordCountExact());
    pager->CountAll();
    EXPECT_GE(seen.Count() - before, rows);
    EXPECT_EQ(pager->RecordCount(), rows);
    EXPECT_EQ(pager->PageCurrent(), 99);
}

// A page reads about what it shows, whatever the condition. One an index answers that meets most
// rows: the first page and the next walk the key and stop with the page, rather than reading every
// row the index finds to sort them. One that meets few rows and no index answers: the rows are
// searched for once, not once for the page and again for the count, nor again for the next page.
TEST_F(PagerTest, APageReadsWhatItShowsNotAllTheConditionMeets) {
    // Lines under headers that carry the department, as plans are listed.
    const long long rows = 5000;
    account.Db().ExecuteScript(
        "CREATE TABLE pg_head (id INTEGER PRIMARY KEY, cdepcode TEXT);"
        "CREATE INDEX pg_head_dep ON pg_head (cdepcode);"
        "CREATE TABLE pg_item (autoid INTEGER PRIMARY KEY, hid INTEGER, ccode TEXT);"
        "CREATE INDEX pg_item_hid ON pg_item (hid);"
        "CREATE VIEW pg_items AS SELECT i.autoid, i.ccode, h.cdepcode FROM pg_item i JOIN pg_head h ON h.id = i.hid;");
    account.Db().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
        " INSERT INTO pg_head (id, cdepcode) SELECT i, CASE WHEN i % 5 = 0 THEN 'D2' ELSE 'D1' END FROM n",
        {rows});
    account.Db().Execute("INSERT INTO pg_item (autoid, hid, ccode) SELECT id, id, 'L' || id FROM pg_head");
    if (account.Db().GetDialect() == suite::Dialect::Server) account.Db().ExecuteScript("ANALYZE pg_head; ANALYZE pg_item");
    condition->from = "pg_items";
    SeenRows seen(account.Db());
    auto codes = [](long long from, long long to, long long skipEvery) {
        std::vector<std::string> out;
        for (long long i = from; i <= to; ++i)
            if (i % skipEvery != 0) out.push_back("L" + std::to_string(i));
        return out;
    };

    condition->where = "cdepcode = 'D1' and seen(autoid)";  // 4,000 lines
    auto pager = NewPager(50);
    pager->UseKeyPaging();
    pager->Run();
    EXPECT_FALSE(pager->RecordCountExact());
    EXPECT_EQ(pages.back().first, codes(1, 62, 5));
    EXPECT_LE(seen.Count(), 1001 + 2 * 50);  // the keys up to the bound, then the page
    long long before = seen.Count();
    EXPECT_TRUE(pager->NextPage());
    EXPECT_EQ(pages.back().first, codes(63, 125, 5));
    EXPECT_LE(seen.Count() - before, 2 * 50);
    before = seen.Count();
    EXPECT_TRUE(pager->LastPage());
    EXPECT_EQ(pages.back().first, codes(4938, 5000, 5));
    EXPECT_LE(seen.Count() - before, 2 * 50);

    // 60 lines, one in 83: the 50th lies near the end.
    condition->where = "seen(autoid) and autoid % 83 = 0";
    before = seen.Count();
    pager = NewPager(50);
    pager->UseKeyPaging();
    pager->Run();
    EXPECT_TRUE(pager->RecordCountExact());
    EXPECT_EQ(pager->RecordCount(), 60);
    EXPECT_EQ(pages.back().first.front(), "L83");
    EXPECT_EQ(pages.back().first.back(), "L4150");
    EXPECT_LE(seen.Count() - before, rows + 60);
    before = seen.Count();
    EXPECT_TRUE(pager->NextPage());  // by the keys read, not by walking the rest of the lines
    EXPECT_LE(seen.Count() - before, 60);
    EXPECT_EQ(pages.back(), std::make_pair(std::vector<std::string>{"L4233", "L4316", "L4399", "L4482", "L4565",
                                                                    "L4648", "L4731", "L4814", "L4897", "L4980"},
                                           60));

    condition->where = "cdepcode = 'D3'";  // nothing
    pager = NewPager(50);
    pager->UseKeyPaging();
    pager->Run();
    EXPECT_TRUE(pages.back().first.empty());
    EXPECT_EQ(pages.back().second, 0);
    EXPECT_FALSE(pager->NextPage());
}

// A short list whose keys are read from another source, in another order, under a condition that
// carries a part only for finding them, while its rows are tested by the condition as written:
// the same pages, and a line changed since the keys were read still has to meet the condition.
TEST_F(PagerTest, AShortListsKeysReadAsideGiveThePagesOfItsCondition) {
    AddAnalyzedLines(130);
    account.Db().ExecuteScript("UPDATE pg_line SET cdepcode = 'D2' WHERE autoid % 7 = 0");
    std::vector<std::string> met;  // 112 lines of D1
    for (int i = 1; i <= 130; ++i)
        if (i % 7 != 0) met.push_back("L" + std::to_string(i));
    std::vector<std::string> byText = met;
    std::sort(byText.begin(), byText.end());
    struct Case {
        const char* name;
        std::string key, keySource, where, rowWhere;
        std::vector<std::string> lines;
    };
    const std::string d1 = "cdepcode = 'D1'";
    const std::string found = "cdepcode = 'D1' and autoid in (select autoid from pg_line where cdepcode <> 'D2')";
    const Case cases[] = {
        {"as written", "autoid", "", d1, "", met},
        {"keys from the end", "autoid", "(select * from pg_line order by autoid desc) pg_line", d1, "", met},
        {"a part only for finding", "autoid", "(select * from pg_line order by autoid desc) pg_line", found, d1, met},
        {"keys of text", "ccode", "(select * from pg_line order by autoid desc) pg_line", found, d1, byText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.Db().ExecuteScript("UPDATE pg_line SET cdepcode = 'D1' WHERE autoid = 60");
        condition->key = c.key;
        condition->keySource = c.keySource;
        condition->where = c.where;
        condition->rowWhere = c.rowWhere;
        auto pager = NewPager(50);
        pager->UseKeyPaging();
        pager->Run();
        ASSERT_TRUE(pager->RecordCountExact());
        EXPECT_EQ(pager->RecordCount(), 112);
        std::vector<std::string> shown = pages.back().first;
        while (pager->NextPage()) shown.insert(shown.end(), pages.back().first.begin(), pages.back().first.end());
        EXPECT_EQ(shown, c.lines);

        // Moved to D2 after its keys were read: a page no longer shows it.
        ASSERT_TRUE(pager->FirstPage());
        account.Db().ExecuteScript("UPDATE pg_line SET cdepcode = 'D2' WHERE autoid = 60");
        ASSERT_TRUE(pager->NextPage());
        const std::vector<std::string>& second = pages.back().first;
        EXPECT_FALSE(second.empty());
        EXPECT_EQ(std::count(second.begin(), second.end(), "L60"), 0);
    }
}

TEST_F(PagerTest, AnEmptyQueryGivesOneEmptyPage) {
    auto pager = NewPager(50);
    pager->Run();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].first.empty());
    EXPECT_EQ(pages[0].second, 0);
    EXPECT_EQ(pager->PageCount(), 1);
    EXPECT_FALSE(pager->NextPage());
}

TEST_F(PagerTest, TheConditionIsBracketedAndTheOrderTaken) {
    AddLines(3, "D1");
    AddLines(3, "D2");
    AddLines(2, "D3");
    condition->where = "cdepcode='D2' or cdepcode='D3'";
    condition->order = "autoid desc";
    auto pager = NewPager(4);
    EXPECT_EQ(pager->PageSql(),
              "select  '' as selcol,*  from pg_line where (cdepcode='D2' or cdepcode='D3') order by autoid desc "
              "limit ? offset ?");
    EXPECT_EQ(pager->CountSql(), "select count(*) from pg_line where (cdepcode='D2' or cdepcode='D3')");
    pager->Run();
    pager->NextPage();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].first, (std::vector<std::string>{"L8", "L7", "L6", "L5"}));
    EXPECT_EQ(pages[1].first, (std::vector<std::string>{"L4"}));
    EXPECT_EQ(pages[1].second, 5);
}

TEST_F(PagerTest, ThePagingBarDrivesTheListThroughTheWindowsHandler) {
    AddLines(5);
    suite::ListControl list;
    auto pager = std::make_shared<suite::ListPager>(suite::ControlSite{nullptr, &log, "", 2});
    pager->AfterGetData = [&](suite::Recordset& rows, int32_t total) {
        list.SetRecordset(rows);
        list.TotalCount = total;
    };
    pager->Setup(account.Db(), condition);
    suite::PagedivCtl bar;
    EXPECT_FALSE(bar.UserNextPage());  // not bound yet
    pager->Run();
    bar.Attach(pager);
    EXPECT_TRUE(bar.UserNextPage());
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.CellText(1, list.ColIndex("ccode")), "L3");
    EXPECT_EQ(list.ColIndex("selcol"), 0);
    EXPECT_EQ(bar.Draw(), "第 2/3 页  共 5 条");
    EXPECT_TRUE(bar.UserLastPage());
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(log.Count("ListPager", "GetData"), 3u);
}

}  // namespace

// A short list's pages are read by the keys its condition met; a line changed since still has to
// meet it (a line moved to a department
// the person may not see is not shown), its new values shown where it does.
TEST_F(PagerTest, AShortListsPageHoldsTheConditionForLinesChangedSince) {
    account.Db().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)"
        " INSERT INTO pg_line (autoid, ccode, cdepcode) SELECT i, 'L' || i, CASE WHEN i > 120 THEN 'D2' ELSE 'D1' END"
        " FROM n");
    condition->where = "cdepcode = 'D1'";
    auto pager = NewPager(50);
    pager->UseKeyPaging();
    pager->Run();
    ASSERT_TRUE(pager->RecordCountExact());
    ASSERT_EQ(pager->RecordCount(), 120);
    ASSERT_TRUE(pager->NextPage());
    EXPECT_EQ(pages.back().first.front(), "L51");
    EXPECT_EQ(pages.back().first.back(), "L100");

    account.Db().Execute("UPDATE pg_line SET cdepcode = 'D2' WHERE autoid = 110");
    account.Db().Execute("UPDATE pg_line SET ccode = 'L115-changed' WHERE autoid = 115");
    account.Db().Execute("DELETE FROM pg_line WHERE autoid = 118");
    struct Case {
        std::function<bool()> move;
        std::vector<std::string> first, last;  // a few codes at each end of the page
        int32_t total;
    };
    const Case cases[] = {
        // Two lines of the list no longer in it: the page is short, counted again, read afresh.
        {[&] { return pager->NextPage(); }, {"L101", "L102"}, {"L115-changed", "L116", "L117", "L119", "L120"}, 118},
        {[&] { return pager->PreviousPage(); }, {"L51"}, {"L100"}, 118},
        {[&] { return pager->FirstPage(); }, {"L1"}, {"L50"}, 118},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.move());
        const std::vector<std::string>& shown = pages.back().first;
        ASSERT_GE(shown.size(), c.first.size() + c.last.size());
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(c.first.size())), c.first);
        EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(c.last.size()), shown.end()), c.last);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "L110"), 0);
        EXPECT_EQ(pages.back().second, c.total);
    }
}

// On a server the first page of a long list has the walk to the next page planned along with it:
// the person's first next press runs a statement whose plan is made.
TEST_F(PagerTest, OnAServerTheFirstNextPagesWalkIsPlannedWithTheFirstPage) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "the file engine plans a statement once";
    AddAnalyzedLines(1234);
    auto plans = [&](const std::string& text) {
        auto rows = account.Db().Query(
            "SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement = ?", {text});
        return rows.RecordCount() == 0 ? std::make_pair(-1LL, -1LL)
                                       : std::make_pair(rows.Field("generic_plans").Int(), rows.Field("custom_plans").Int());
    };
    const std::string walk[] = {"select autoid from pg_line where autoid > $1 order by autoid limit 50",
                                "select autoid from pg_line where (cdepcode = 'D1') and autoid > $1 order by autoid limit 50"};
    for (const char* where : {"", "cdepcode = 'D1'"}) {
        SCOPED_TRACE(where);
        condition->where = where;
        const std::string& next = walk[*where ? 1 : 0];
        auto pager = NewPager(50);
        pager->UseKeyPaging();
        pager->Run();
        EXPECT_EQ(plans(next), std::make_pair(1LL, 0LL));
        ASSERT_TRUE(pager->NextPage());
        EXPECT_EQ(pages.back().first.front(), "L51");
        EXPECT_EQ(plans(next), std::make_pair(2LL, 0LL));
        ASSERT_TRUE(pager->FirstPage());  // sent along once
        EXPECT_EQ(plans(next), std::make_pair(2LL, 0LL));
    }
}

namespace {

// On a server the rows of every page of a long list, walked either way or read from the end, come
// by one statement that keeps the plan of its first run: a first next or last page does not plan
// the list's source anew.
TEST_F(PagerTest, OnAServerEveryPageIsReadByOneStatementPlannedOnce) {
    if (account.Db().GetDialect() != suite::Dialect::Server) GTEST_SKIP() << "the file engine plans a statement once";
    AddAnalyzedLines(1234);
    condition->select = " 'one plan' as mark, * ";
    for (const char* where : {"", "cdepcode = 'D1'"}) {
        SCOPED_TRACE(where);
        condition->where = where;
        pages.clear();
        auto pager = NewPager(50);
        pager->UseKeyPaging();
        pager->Run();
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(pager->NextPage());  // past the bound
        pager->Run();
        ASSERT_TRUE(pager->LastPage());  // from the end, not counted
        ASSERT_TRUE(pager->PreviousPage());
        ASSERT_EQ(pages.size(), 24u);
        EXPECT_EQ(pages[20].first.front(), "L1001");
        EXPECT_EQ(pages[22].first.front(), "L1185");
        EXPECT_EQ(pages[23].first.front(), "L1135");
        EXPECT_EQ(pages[23].first.back(), "L1184");
    }
    auto plans = account.Db().Query(
        "SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement LIKE '%one plan%' "
        "AND statement NOT LIKE '%pg_prepared_statements%'");
    ASSERT_EQ(plans.RecordCount(), 1);  // the same statement for both lists
    EXPECT_EQ(plans.Field("generic_plans").Int(), 2 * 24);
    EXPECT_EQ(plans.Field("custom_plans").Int(), 0);
}

}  // namespace
