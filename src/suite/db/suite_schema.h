// The suite's database objects that the module reads or writes
// and the storage behind the stand-ins, created on one connection whose
// connection text names all four files (account = main, system = hxsystem, workflow = q9workflow,
// meta = hxmeta_<acc>).
//
// Conventions: declared types only INTEGER, NUMERIC, DATE, DATETIME,
// BOOLEAN, VARCHAR(n)/VARCHAR/TEXT; the suite's mixed-case names kept where the module's
// statements spell them so; COLLATE NOCASE on codes and looked-up names; no column that breaks the rule that an unqualified
// name of a join lives in one source only (for example pu_appvouchs has no ddate/ccode/iquantity, zpurRkdList has exactly
// ddate, ccode, iquantity, cordercode, iposid, cinvcode; v_CurrentStock has no bInvBatch).
//
// Storage behind the stand-ins: the template tables (names ours, suite_schema_templates.cpp:
// suite_template_item per VT_ID, suite_template_print, suite_template_fixed), the numbering
// counters VoucherHistory, and hxsystem.ky_Task_Common (function-task claims: cacc_id, iyear,
// cauth_id, cstation, plus csession = session key and cuser = user id). The services' own tables
// (numbering rules, users and data rights, column layouts, filters) are created by
// CreateServiceTables (suite_schema_services.h), which CreateSuiteSchema calls too.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace suite {

// Creates every suite object of every schema. Throws DbError (also when the connection has not
// attached the system, workflow or metadata file).
void CreateSuiteSchema(Connection& conn);

// Projects of one project class live in a table of their own, fitemss<class> (citemcode,
// citemname). Creates it for a class code of letters and digits; throws Error for another code.
void CreateProjectClassTable(Connection& conn, const std::string& classCode);
bool IsProjectClassCode(const std::string& classCode);

namespace suite_schema_detail {
void CreateBaseDataObjects(Connection& conn);   // options, items, units, organisation, dictionaries
void CreateDocumentObjects(Connection& conn);   // stock, purchasing and equipment documents, views
void CreateTemplateObjects(Connection& conn);   // templates, cards, template items, numbering counters
void CreateAttachedObjects(Connection& conn);   // hxsystem, q9workflow, hxmeta_<acc>
}  // namespace suite_schema_detail

}  // namespace suite
