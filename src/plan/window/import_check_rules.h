// What the import's row check reads from the settings once, and what a row's name and model
// cells name: shared by the check's files (import_row_check.cpp, import_item_match.cpp).
#pragma once

#include <string>
#include <vector>

#include "plan/window/frm_export_excel.h"

namespace plan {

struct FrmExportExcel::CheckRules {
    int classColumn = -1;
    bool sheetHasCodes = false;
    // The key: the columns that identify a stored item, each compared with its field; usable only
    // when every key field is a column of the inventory.
    std::vector<int> keyColumns;
    std::vector<std::string> keyFields;
    bool keyUsable = false;
    int serialWidth = 0;
    bool codeLengthMode = false;
    int sampleLength = 0;
};

// The items a row's filled name and model cells name, and those cells as a reason names them
// ("存货名称[密封圈] 规格型号[DN25]").
struct FrmExportExcel::CellsItems {
    std::string cells;
    std::vector<const suite::IndexedItem*> items;
};

}  // namespace plan
