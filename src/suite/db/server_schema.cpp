/*
 * Prepares a PostgreSQL database to number keys and row versions through triggers. The trigger
 * functions are shared by the tables, and each trigger passes its column's name as an argument, so
 * the functions must exist before a trigger is attached. Key triggers are found from the
 * catalogue, so only tables already created get one.
 */
#include "suite/db/server_schema.h"

#include "suite/db/sql_text.h"

namespace suite {
namespace {

// Row versions and keys: the column is named by the trigger's argument, so one function serves
// every table. Rows travel through jsonb to read and set a column by its name.
constexpr const char* kServerFunctions = R"sql(
CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;
CREATE SEQUENCE public.qv_rowversion_seq;
CREATE FUNCTION public.plenmor_row_version() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
  IF current_setting('plenmor.keep_row_versions', true) = 'on' THEN
    RETURN NEW;  -- an account being copied keeps the row versions it had
  END IF;
  IF TG_OP = 'INSERT' OR (to_jsonb(NEW) -> TG_ARGV[0]) IS NOT DISTINCT FROM (to_jsonb(OLD) -> TG_ARGV[0]) THEN
    NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], nextval('public.qv_rowversion_seq')));
  END IF;
  RETURN NEW;
END
$body$;
)sql";

// A key left empty is the largest plus one, taken under a lock of the table's own until the
// transaction ends, so that two stations inserting at once never take the same one.
constexpr const char* kNextKeyFunction = R"sql(
CREATE OR REPLACE FUNCTION public.plenmor_next_key() RETURNS trigger LANGUAGE plpgsql AS $body$
DECLARE
  next_key bigint;
BEGIN
  IF to_jsonb(NEW) -> TG_ARGV[0] = 'null'::jsonb THEN
    PERFORM pg_advisory_xact_lock(7201, hashtext(TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME));
    EXECUTE format('SELECT coalesce(max(%I), 0) + 1 FROM %I.%I', TG_ARGV[0], TG_TABLE_SCHEMA, TG_TABLE_NAME)
      INTO next_key;
    NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], next_key));
  END IF;
  RETURN NEW;
END
$body$;
)sql";

}  // namespace

bool ServerHoldsAccount(Connection& conn) {
    // A count gives a row even when no schema matches, so absence reads as 0.
    auto n = conn.Scalar("SELECT count(*) FROM pg_namespace WHERE nspname = 'hxsystem'");
    return n && n->Int() > 0;
}

void PrepareServerDatabase(Connection& conn) {
    // No "IF NOT EXISTS" here: a second run on the same database fails.
    for (const std::string& schema : {std::string("hxsystem"), std::string("q9workflow"), conn.Parts().MetaSchema()})
        conn.ExecuteScript("CREATE SCHEMA " + QuoteIdent(schema));
    conn.ExecuteScript(kServerFunctions);
    ReplaceServerKeyFunction(conn);
}

// Replacing keeps the function's identity, so triggers already attached run the new body.
void ReplaceServerKeyFunction(Connection& conn) { conn.ExecuteScript(kNextKeyFunction); }

void AttachServerKeyTriggers(Connection& conn) {
    // Composite keys and keys of other types are left out. With one key column per table, min()
    // only satisfies the GROUP BY.
    Recordset keys = conn.Query(
        "SELECT n.nspname AS schema_name, c.relname AS table_name, min(a.attname) AS column_name "
        "FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0] "
        "WHERE i.indisprimary AND i.indnatts = 1 AND a.atttypid IN ('int4'::regtype, 'int8'::regtype) "
        "AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_temp%' "
        "GROUP BY n.nspname, c.relname");
    for (; !keys.Eof(); keys.MoveNext()) {
        std::string table = QuoteIdent(keys.Text("schema_name")) + "." + QuoteIdent(keys.Text("table_name"));
        // Trigger names are per table, so one name serves them all, but attaching twice to a table
        // fails.
        conn.ExecuteScript("CREATE TRIGGER plenmor_key BEFORE INSERT ON " + table +
                           " FOR EACH ROW EXECUTE FUNCTION public.plenmor_next_key(" +
                           QuoteSql(keys.Text("column_name")) + ")");
    }
}

// `table` goes in as written, so the caller quotes it. `column` must match the stored name's case:
// the function looks it up as a jsonb key, and a mismatch raises no error but leaves the version
// unset.
void AttachServerRowVersionTrigger(Connection& conn, const std::string& table, const std::string& column) {
    conn.ExecuteScript("CREATE TRIGGER plenmor_row_version BEFORE INSERT OR UPDATE ON " + table +
                       " FOR EACH ROW EXECUTE FUNCTION public.plenmor_row_version(" + QuoteSql(column) + ")");
}

// Needs an open transaction: outside one, SET LOCAL only warns and changes nothing.
void KeepServerRowVersions(Connection& conn) { conn.ExecuteScript("SET LOCAL plenmor.keep_row_versions = 'on'"); }

void SetServerRowVersion(Connection& conn, long long version) {
    // The next row takes the number after this one: 41 gives 42. The sequence's minimum is 1, so 0
    // or less is raised to 1, and the next row gets 2.
    conn.Query("SELECT setval('public.qv_rowversion_seq', ?)", {version < 1 ? 1LL : version});
}

}  // namespace suite
