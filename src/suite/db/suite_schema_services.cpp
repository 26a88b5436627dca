// NOTE (schema helper): this file was overwritten by mistake by the helper writing the schema
// and then rebuilt from the statements of numbering.cpp, data_rights.cpp, column_sets.cpp and
// general_filter.cpp. Its owner should check it against the original.
//
// Tables of the suite's services, in the account database. CREATE ... IF NOT EXISTS, so that it
// may run on a database that has them; suite::CreateSuiteSchema (suite_schema.h) calls it.
#include "suite/db/suite_schema_services.h"

namespace suite {
namespace {

constexpr const char* kServiceTables = R"sql(
CREATE TABLE IF NOT EXISTS suite_numbering_rule (
    cardnumber VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
    bmanual BOOLEAN NOT NULL,
    bretake BOOLEAN NOT NULL
);

CREATE TABLE IF NOT EXISTS suite_numbering_part (
    cardnumber VARCHAR(10) COLLATE NOCASE NOT NULL,
    iorder INTEGER NOT NULL,
    ikind INTEGER NOT NULL,
    cname VARCHAR(50),
    csourcefield VARCHAR(50),
    ilength INTEGER,
    PRIMARY KEY (cardnumber, iorder)
);

CREATE TABLE IF NOT EXISTS VoucherHistory (
    CardNumber VARCHAR(10) COLLATE NOCASE NOT NULL,
    cContent VARCHAR(120),
    cNumber VARCHAR(30)
);

CREATE TABLE IF NOT EXISTS suite_user (
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    cuser_name VARCHAR(40),
    brestricted BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS suite_data_right (
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    cobject VARCHAR(50) COLLATE NOCASE NOT NULL,
    cright VARCHAR(1) COLLATE NOCASE NOT NULL,
    ccode VARCHAR(60) COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cuser_id, cobject, cright, ccode)
);

CREATE TABLE IF NOT EXISTS suite_column_layout (
    ckey VARCHAR(50) COLLATE NOCASE NOT NULL,
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    cfield VARCHAR(255) NOT NULL,
    ccaption VARCHAR(60),
    bshow BOOLEAN NOT NULL DEFAULT 1,
    iwidth INTEGER NOT NULL DEFAULT 100,
    iorder INTEGER NOT NULL DEFAULT 0,
    bcanmodify BOOLEAN NOT NULL DEFAULT 1,
    crefertype VARCHAR(10),
    cpointbit VARCHAR(10),
    isortorder INTEGER NOT NULL DEFAULT 0,
    bsortdesc BOOLEAN NOT NULL DEFAULT 0,
    irow INTEGER PRIMARY KEY                 -- explicit row key: rows are read in the order they came
);
CREATE INDEX IF NOT EXISTS IX_suite_column_layout_key_user ON suite_column_layout (ckey, cuser_id);

CREATE TABLE IF NOT EXISTS suite_filter_def (
    csubsys VARCHAR(10) COLLATE NOCASE NOT NULL,
    cname VARCHAR(60) COLLATE NOCASE NOT NULL,
    ctarget VARCHAR(60),
    PRIMARY KEY (csubsys, cname)
);

CREATE TABLE IF NOT EXISTS suite_filter_item (
    csubsys VARCHAR(10) COLLATE NOCASE NOT NULL,
    cfilter VARCHAR(60) COLLATE NOCASE NOT NULL,
    iorder INTEGER NOT NULL,
    ckey VARCHAR(60) COLLATE NOCASE NOT NULL,
    ccaption VARCHAR(60),
    ccolumn VARCHAR(100),
    ckind VARCHAR(10),
    crightsobject VARCHAR(50),
    csource VARCHAR(100),
    csourcecode VARCHAR(100),
    csourcename VARCHAR(100),
    PRIMARY KEY (csubsys, cfilter, iorder)
);

CREATE TABLE IF NOT EXISTS suite_filter_memory (
    cuser_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    cfilterkey VARCHAR(100) COLLATE NOCASE NOT NULL,
    citem VARCHAR(60) COLLATE NOCASE NOT NULL,
    iseq INTEGER NOT NULL,
    cvalue TEXT,
    PRIMARY KEY (cuser_id, cfilterkey, citem, iseq)
);
)sql";

}  // namespace

void CreateServiceTables(Connection& conn) { conn.ExecuteScript(kServiceTables); }

}  // namespace suite
