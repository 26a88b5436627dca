// Rows read inside the file engine's loop are the rows, values and kinds a plain read gives, in its
// order; what the receiver throws stops the read and reaches the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "suite/db/database.h"
#include "suite_account.h"

namespace {

using suitetest::SuiteAccount;

class RowsInEngineTest : public ::testing::Test {
protected:
    RowsInEngineTest() {
        Db().ExecuteScript(
            "CREATE TABLE lines (id INTEGER PRIMARY KEY, code VARCHAR(60) COLLATE NOCASE, qty NUMERIC, memo TEXT);"
            "INSERT INTO lines VALUES (1, 'AL-6061-T6', 120, '首批到货'), (2, '0401001', 12.5, NULL),"
            " (3, NULL, NULL, x'00ff'), (4, 'al-6061-t6', -9223372036854775808, ''), (5, '0401002', '12 箱', 'x');");
    }
    suite::Connection& Db() { return account.Db(); }

    // Each row's kinds and values: "kind:value ...|".
    static std::string Shown(const suite::SqlRow& row) {
        std::string out;
        for (int i = 0; i < row.Size(); ++i) {
            const auto kind = row.Kind(i);
            out += std::to_string(static_cast<int>(kind)) + ':';
            if (kind == suite::FieldValue::Kind::Integer)
                out += std::to_string(row.Int(i));
            else if (kind == suite::FieldValue::Kind::Real)
                out += std::to_string(row.Real(i));
            else if (kind != suite::FieldValue::Kind::Null)
                out += std::string(row.Text(i));
            out += ' ';
        }
        return out + '|';
    }

    SuiteAccount account;
};

TEST_F(RowsInEngineTest, TheRowsAreThoseOfAPlainReadInItsOrder) {
    const char* selects[] = {
        "select id, code, qty, memo from lines",
        "select code, qty - 1, id from lines where id >= ? and id < ? order by code desc, id",
        "select lower(code) c, count(*), sum(qty) from lines group by lower(code)",
        "select id from lines where id > 99",
    };
    for (const char* sql : selects) {
        const suite::Params params = std::string(sql).find('?') == std::string::npos ? suite::Params{}
                                                                                      : suite::Params{2LL, 5LL};
        std::string plain, inEngine;
        Db().ReadRows(sql, params, nullptr, [&](const suite::SqlRow& row) { plain += Shown(row); });
        Db().ReadRowsInEngine(sql, params, [&](const suite::SqlRow& row) { inEngine += Shown(row); });
        EXPECT_EQ(inEngine, plain) << sql;
    }
}

// A receiver that stops at the third row: its own exception reaches the caller, the rows after it
// are not handed over, and the connection reads on; a read inside a read has rows of its own.
TEST_F(RowsInEngineTest, WhatTheReceiverThrowsStopsTheReadAndReachesTheCaller) {
    int rows = 0;
    EXPECT_THROW(Db().ReadRowsInEngine("select id from lines order by id", {},
                                       [&](const suite::SqlRow& row) {
                                           ++rows;
                                           if (row.Int(0) == 3) throw std::range_error("stopped at 3");
                                       }),
                 std::range_error);
    EXPECT_EQ(rows, 3);
    EXPECT_THROW(Db().ReadRowsInEngine("select id from lines", {},
                                       [&](const suite::SqlRow&) { throw suite::DbError(1, "integer overflow"); }),
                 suite::DbError);

    std::string pairs;
    Db().ReadRowsInEngine("select id from lines where id <= 2 order by id", {}, [&](const suite::SqlRow& outer) {
        const long long id = outer.Int(0);
        Db().ReadRowsInEngine("select id from lines where id > ? and id <= 3", {id}, [&](const suite::SqlRow& inner) {
            pairs += std::to_string(id) + '-' + std::to_string(inner.Int(0)) + ' ';
        });
    });
    EXPECT_EQ(pairs, "1-2 1-3 2-3 ");
    EXPECT_EQ(Db().Scalar("select count(*) from lines")->Int(), 5);
}

// The function is the program's own: a view of an account cannot call it, not even inside a read
// whose receiver would take what it hands.
TEST_F(RowsInEngineTest, NoViewCanCallTheFunction) {
    Db().ExecuteScript("CREATE VIEW hands_rows AS SELECT id, plenmor_row(id, 'from the view') AS x FROM lines");
    EXPECT_THROW(Db().Query("select x from hands_rows"), suite::DbError);
    int fromTheView = 0;
    EXPECT_THROW(Db().ReadRowsInEngine("select x from hands_rows", {},
                                       [&](const suite::SqlRow& row) { fromTheView += row.Size() == 2; }),
                 suite::DbError);
    EXPECT_EQ(fromTheView, 0);
}

}  // namespace
