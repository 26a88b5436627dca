/*
 * Builds a trigger that makes chosen row changes fail, in the form the connection's engine
 * understands, and gives tests the error text to expect and the one that really came. The embedded
 * engine takes the refusal inside the trigger itself, the server in a function.
 */
#include "support/failing_trigger.h"

#include "suite/sql_text.h"

namespace testsupport {

void AddFailingTrigger(suite::Connection& db, const std::string& name, const std::string& event,
                       const std::string& table, const std::string& when, const std::string& message) {
    const std::string text = suite::QuoteSql(message);
    if (db.GetDialect() == suite::Dialect::Embedded) {
        db.ExecuteScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " WHEN " + when +
                         " BEGIN SELECT RAISE(ABORT, " + text + "); END;");
        return;
    }
    // The function has to exist before the trigger that names it. It always raises, so it needs no
    // RETURN.
    db.ExecuteScript("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION " +
                     text + "; END $$");
    db.ExecuteScript("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN (" + when +
                     ") EXECUTE FUNCTION " + name + "()");
}

std::string RefusalText(suite::Connection& db, const std::string& message) {
    return db.GetDialect() == suite::Dialect::Embedded ? message : "数据库语句失败: " + message;
}

std::string FailureOf(suite::Connection& db, const std::string& sql) {
    try {
        // Only database errors are turned into text; another exception passes on to the test.
        db.Query(sql);
    } catch (const suite::DbError& e) {
        return e.Description();
    }
    return {};
}

}  // namespace testsupport
