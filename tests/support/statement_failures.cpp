/*
 * Makes chosen statements fail on either engine and gives the words to expect. The connection's
 * dialect picks the route: the server raises through a plpgsql function and its trigger, the
 * embedded engine through one trigger or a page limit. The failure is armed first, then the
 * statement runs and its report is compared with the text for the same engine. The triggers stay
 * in place, as nothing here drops them.
 */
#include "support/statement_failures.h"

#include "suite/db/sql_text.h"

namespace testsupport {
namespace {

// A server trigger that raises `raise` (the clause after RAISE EXCEPTION) for every row of
// `event` on `table` for which `when` holds.
void AddServerTrigger(suite::Connection& db, const std::string& name, const std::string& event,
                      const std::string& table, const std::string& when, const std::string& raise) {
    // Comes before the trigger, which refers to it by the same name. The $$ quoting lets the
    // quoted message stand in the body without doubling its quotes.
    db.ExecuteScript("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION " +
                     raise + "; END $$");
    db.ExecuteScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN (" + when +
                     ") EXECUTE FUNCTION " + name + "()");
}

bool OnServer(suite::Connection& db) { return db.GetDialect() == suite::Dialect::Server; }

}  // namespace

void AddFailingTrigger(suite::Connection& db, const std::string& name, const std::string& event,
                       const std::string& table, const std::string& when, const std::string& message) {
    const std::string text = suite::QuoteSql(message);
    if (OnServer(db)) return AddServerTrigger(db, name, event, table, when, text);
    db.ExecuteScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " WHEN " + when +
                     " BEGIN SELECT RAISE(ABORT, " + text + "); END;");
}

std::string RefusalText(suite::Connection& db, const std::string& message) {
    return OnServer(db) ? "数据库语句失败: " + message : message;
}

std::string FailureOf(suite::Connection& db, const std::string& sql) {
    try {
        // A statement that succeeds keeps its effect; exceptions other than DbError pass through.
        db.Query(sql);
    } catch (const suite::DbError& e) {
        return e.Description();
    }
    return {};
}

std::string FillDisk(suite::Connection& db, const std::string& table) {
    if (OnServer(db)) {
        const std::string message = "could not extend file: No space left on device";
        // The disk_full code also reaches callers that go by SQLSTATE instead of the words.
        // Deletes still succeed.
        AddServerTrigger(db, "fill_disk", "INSERT OR UPDATE", table, "true",
                         suite::QuoteSql(message) + " USING ERRCODE = 'disk_full'");
        return message;
    }
    suite::FileEngineStatements settings(db);
    // With 40 pages now, a 41st is refused, while rows that fit into free space still go in. The
    // limit belongs to this connection only.
    const long long pages = db.Scalar("PRAGMA page_count")->Int();
    db.ExecuteScript("PRAGMA max_page_count = " + std::to_string(pages));
    return "database or disk is full";
}

}  // namespace testsupport
