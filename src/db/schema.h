// The account's database objects: the suite's stand-in tables (src/suite/db/suite_schema.h) and the
// module's own tables, views, indexes and row-version triggers.
//
// The connection must be opened from a connection text that names all four files (account,
// system, workflow, meta), so that the hxsystem, q9workflow and hxmeta_<acc> schemas are attached.
// Stored procedures are C++ functions built with their features, not here.
#pragma once

#include "suite/db/database.h"

namespace db {

// Creates every object of on a connection to empty database files: the suite part
// first, then the module part. Throws suite::DbError on failure (run it inside a transaction to
// leave nothing half-made).
void CreateSchema(suite::Connection& conn);

// The module's own objects only: tables, indexes, views, triggers.
void CreateModuleSchema(suite::Connection& conn);

// Drops the module's views and makes them as this program defines them (an account upgrade).
void RecreateModuleViews(suite::Connection& conn);

}  // namespace db
