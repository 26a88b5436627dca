// A small stored voucher for the voucher control tests: a header of four items and two lines, as
// the loading queries give them (every row's editprop empty).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "suite/db/database.h"
#include "suite/controls/voucher_control.h"
#include "suite/db/xml_document.h"

namespace vouchertest {

using Cell = std::optional<std::string>;  // nullopt: NULL

inline pugi::xml_document Document(const std::vector<std::string>& columns, const std::vector<std::vector<Cell>>& rows) {
    std::vector<suite::FieldInfo> fields;
    for (const std::string& c : columns) {
        suite::FieldInfo f;
        f.name = c;
        f.type = suite::adVarWChar;
        fields.push_back(f);
    }
    std::vector<std::vector<suite::FieldValue>> values;
    for (const auto& row : rows) {
        std::vector<suite::FieldValue> v;
        for (const Cell& c : row)
            v.push_back(c ? suite::FieldValue(suite::FieldValue::Kind::Text, *c) : suite::FieldValue());
        values.push_back(std::move(v));
    }
    pugi::xml_document doc;
    suite::SaveRecordset(suite::Recordset(fields, values), doc);
    return doc;
}

inline suite::TemplateItem Item(int section, const char* key, const char* caption, int order, bool editable = true,
                                bool required = false, const char* refId = "") {
    suite::TemplateItem t;
    t.section = section;
    t.key = key;
    t.caption = caption;
    t.order = order;
    t.editable = editable;
    t.required = required;
    t.refId = refId;
    return t;
}

// Deliberately not in order: the control orders items by their order number.
inline std::vector<suite::TemplateItem> PlanTemplate() {
    return {
        Item(0, "ccode", "单据编号", 1, true, true),
        Item(0, "cdepname", "部门", 3, false),
        Item(0, "cdepcode", "部门编码", 2, true, false, "department_aa"),
        Item(0, "cmemo", "备注", 4),
        Item(0, "crdcode", "需求类型编码", 5, true, false, ""),
        Item(0, "crdname", "需求类型", 6, false),
        Item(1, "cinvcode", "存货编码", 1, true, true, "inventory_AA"),
        Item(1, "iquantity", "数量", 2, true, true),
        Item(1, "cwhcode", "仓库编码", 4, true, false, "warehouse_AA"),
        Item(1, "cwhname", "仓库", 5, false),
        Item(1, "cbatch", "批号", 3),
    };
}

inline pugi::xml_document StoredHead() {
    return Document({"id", "ccode", "cdepcode", "cdepname", "cmemo", "crdcode", "crdname", "ddate", "editprop"},
                    {{"1", "0001", "0101", "机加车间", std::nullopt, std::nullopt, std::nullopt,
                      "2024-03-05T00:00:00", ""}});
}

inline pugi::xml_document StoredBody() {
    return Document({"autoid", "id", "cinvcode", "iquantity", "cbatch", "cwhcode", "cwhname", "editprop"},
                    {{"11", "1", "A001", "12.5", std::nullopt, "01", "原材料库", ""},
                     {"12", "1", "A002", "3", "B7", std::nullopt, std::nullopt, ""}});
}

// A control showing the stored voucher in the given state.
inline void ShowStored(suite::VoucherControl& vc, int state) {
    vc.SetTemplate(PlanTemplate());
    vc.LoadFlag = true;
    vc.SetVoucherDom(StoredHead(), StoredBody());
    vc.SetVoucherState(state);
}

// The marks of the header row and of every line row (deleted ones included), in document order.
inline std::pair<std::string, std::vector<std::string>> Marks(const suite::VoucherControl& vc) {
    pugi::xml_document head, body;
    vc.GetVoucherDom(head, body);
    std::vector<std::string> lines;
    for (const pugi::xml_node& row : suite::SelectRows(body)) lines.push_back(suite::EditProp(row));
    pugi::xml_node h = suite::RowAt(head, 0);
    return {h ? suite::EditProp(h) : "<none>", lines};
}

}  // namespace vouchertest
