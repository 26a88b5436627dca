// The parts of the module state through which one window or operation hands values to another
// that it does not open itself. Each says who writes it and who reads it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace entry {

// The code-numbering switches of the card last previewed (numbering.h writes them); the plan and
// quota windows, entry rules and saves read them. -1 on, 0 off.
struct NumberingSwitches {
    int16_t manualEdit = 0;         // the code may be typed by hand
    int16_t retakeOnDuplicate = 0;  // a code taken meanwhile is replaced by the next one
};

// The balance filter's warehouse choice. ClsMain sets `byWarehouse` from the option before the
// balance filter; ClsFilterBack reads it and, on confirmation, writes the rest; the balance's
// stock, summary and generation read them.
struct WarehousePick {
    bool byWarehouse = false;
    std::string where;  // bracketed condition over cwhcode
    std::string text;   // the warehouses' names, comma-separated
    std::string codes;  // their codes, comma-separated
};

// What a make-by-reference window hands back to the one that showed it. The make command of
// MakeVouchWindow writes the marked heads and lines (any other close empties them), the windows'
// template lists write the template; the issuing fill and the plan's work-plan fill read them.
// `inventoryWhere`, the inventory condition of the issuing head filter, is written by
// ClsFilterBack and read by the issuing reference window's line query.
struct MadeByReference {
    pugi::xml_document heads, lines;
    std::string templateName;
    std::string inventoryWhere;
};

// Tracking. FrmFilter writes `followWhere` (over the plan lines) and FrmFollow reads it; FrmTrack
// and FrmFollow write the line chosen, which the drill-down window reads.
struct Tracking {
    std::string followWhere;
    std::string planCode, invCode, autoId;
    std::string requisitionCode, requisitionAutoId;  // empty when the line has no requisition
};

// The display template last chosen in a voucher window: the windows' set-up and template choice
// write it, the next template load reads it.
struct VoucherTemplateChoice {
    std::string card, id, text;
};

// Whether a base-data card edits (true) or adds: its list window sets it before showing the card,
// the card sets it on browsing and reads it when saving.
struct BaseDataCards {
    bool typeEditing = false;       // FrmQuery, FrmQuerys
    bool indicatorEditing = false;  // FrmInvF, FrmInvFx
};

// The balance's purchase choices: the options load and the base-data settings write the type's
// code, the pickers write what the person chose; the requisition generation reads them.
struct PurchaseChoice {
    int16_t typeOk = 0;  // after the type picker: 0 it closed with its box empty, else -1
    std::string typeCode, exeDepCode, exePerson, busType;
};

// Database error fragments and the text shown for each, set by the program; the record checks
// read them.
using ErrorTexts = std::vector<std::pair<std::string, std::string>>;

}  // namespace entry
