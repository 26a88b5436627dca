// The row check of the import: which inventory record each row stands for. A row of an end class
// gets the code its worksheet brought, the code of an existing record found by the key columns,
// or a new code: the class code and a serial, one running serial per class for the whole check,
// seeded from the largest stored code and zero-padded to the class's width.
#include <algorithm>

#include "entry/notify.h"
#include "entry/record_checks.h"
#include "plan/window/frm_export_excel.h"
#include "plan/window/import_code_match.h"
#include "plan/window/import_value_check.h"
#include "plan/window/inventory_columns.h"
#include "suite/base/error.h"
#include "suite/base/text_encoding.h"

namespace plan {
namespace {

// The leading digits of a text as a number; 0 when it starts with anything else.
long long LeadingSerial(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > 99999999999999999LL) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string MaxCodeOfClass(suite::Connection& conn, const std::string& classCode) {
    std::optional<suite::FieldValue> v =
        conn.Scalar("select coalesce(max(cinvcode),'') from inventory where cinvccode=?", {classCode});
    return v ? v->Text() : std::string();
}

}  // namespace

int FrmExportExcel::ColumnOfField(const std::string& field) const {
    for (int c = 1; c < VSG1.Cols(); ++c)
        if (CaptionField(VSG1.TextMatrix(0, c)) == field) return c;
    return -1;
}

// The first value of the row that typing would refuse, as "第3行 数量: -5 数量不能为0或负数"; a
// number written with thousands separators is kept without them.
std::string FrmExportExcel::ValueFault(suite::Connection& conn, int row) {
    // Every cell, the code column too, is text before any of it reaches a statement.
    for (int c = 1; c < VSG1.Cols(); ++c) {
        const std::string caption = VSG1.TextMatrix(0, c);
        std::string refusal = suite::TextRefusal("第" + std::to_string(row) + "行 " + caption.substr(0, caption.find('(')),
                                                 VSG1.TextMatrix(row, c));
        if (!refusal.empty()) return refusal;
    }
    for (int c = 1; c < CodeColumn(); ++c) {
        const std::string caption = VSG1.TextMatrix(0, c);
        const std::string field = CaptionField(caption);
        std::string text = VSG1.TextMatrix(row, c);
        if (IsNumberField(field) && WithoutThousands(text) != text) {
            text = WithoutThousands(text);
            VSG1.SetTextMatrix(row, c, text);
        }
        std::string fault = ImportValueFault(conn, field, text);
        if (!fault.empty())
            return "第" + std::to_string(row) + "行 " + caption.substr(0, caption.find('(')) + ": " + text + " " + fault;
    }
    return {};
}

void FrmExportExcel::CheckImportRows() {
    refusals_.clear();
    unmarkable_.clear();
    // Empty rows go; the worksheet's own code column is looked for.
    int codeColumn = -1;
    for (int r = VSG1.Rows() - 1; r >= 1; --r) {
        bool empty = true;
        for (int c = 1; c < VSG1.Cols() && empty; ++c) empty = VSG1.TextMatrix(r, c).empty();
        if (empty) VSG1.RemoveItem(r);
    }
    for (int c = 1; c < VSG1.Cols(); ++c)
        if (VSG1.TextMatrix(0, c) == kCodeCaption) codeColumn = c;
    const bool sheetHasCodes = codeColumn > 0;
    if (!sheetHasCodes && VSG1.Cols() == gridCols_) {
        VSG1.SetCols(gridCols_ + 1);
        VSG1.SetTextMatrix(0, gridCols_, kCodeCaption);
    } else if (sheetHasCodes) {
        VSG1.MoveColumn(codeColumn, VSG1.Cols() - 1);
    }
    VSG1.SetColWidth(CodeColumn(), 1600);

    std::vector<Setting> settings = ReadSettings(false);
    int classColumn = -1;
    std::vector<std::string> keyFields;
    std::vector<int> keyColumns;
    int serialWidth = 0;
    for (const Setting& s : settings) {
        if (s.field == "cinvccode") classColumn = ColumnOfField("cinvccode");
        if (s.keyFlag == "1") {
            keyFields.push_back(s.field);
            keyColumns.push_back(ColumnOfField(s.field));
        }
        serialWidth = static_cast<int>(s.serialWidth);
    }
    if (classColumn < 0) {
        entry::Notify(m_.session, "未找到[存货分类]对应列!");
        return;
    }
    const bool codeLengthMode = !settings.empty() && settings.front().codeLength == 1;

    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // Key fields reach the statement only when they are columns of the inventory; a key the
    // inventory cannot hold matches no record.
    std::string keyExpression;
    bool keyUsable = !keyFields.empty();
    for (size_t i = 0; i < keyFields.size(); ++i) {
        if (!IsInventoryColumn(conn, keyFields[i]) || keyColumns[i] < 0) keyUsable = false;
        keyExpression += (i ? "||" : "") + std::string("coalesce(") + keyFields[i] + ",'')";
    }
    int sampleLength = 0;
    if (codeLengthMode) {
        std::optional<suite::FieldValue> sample = conn.Scalar("select cinvcode from inventory order by cinvcode limit 1");
        sampleLength = sample ? static_cast<int>(sample->Text().size()) : 0;
    }

    lastSerial_.clear();
    likeCodes_.Read(conn);
    std::map<std::string, int> sheetCodes;  // likeness -> the first row that brought it
    for (int r = 1; r < VSG1.Rows(); ++r) {
        if (std::string fault = ValueFault(conn, r); !fault.empty()) {
            Refuse(r, fault);
            unmarkable_.insert(r);
            continue;
        }
        // Codes are what the person sees: a blank around a code is no part of it.
        const std::string classCode = TrimBlanks(VSG1.TextMatrix(r, classColumn));
        VSG1.SetTextMatrix(r, classColumn, classCode);
        if (!entry::RecordExists(m_.session, classCode, "inventoryclass", "cinvccode", " and binvcend=1")) {
            Refuse(r, classCode.empty() ? "没有存货分类" : "存货分类[" + classCode + "]不存在或不是末级分类");
            continue;
        }
        if (sheetHasCodes) {
            CheckSheetCode(r, sheetCodes);
            continue;
        }
        if (keyUsable) {
            // A blank after a name is no part of it: the item is found, not made a second time.
            std::string key;
            for (int c : keyColumns) {
                VSG1.SetTextMatrix(r, c, TrimBlanks(VSG1.TextMatrix(r, c)));
                key += VSG1.TextMatrix(r, c);
            }
            std::optional<suite::FieldValue> found = conn.Scalar(
                "select cinvcode from inventory where " + keyExpression + "=? order by cinvcode limit 1", {key});
            if (found && !found->Text().empty()) {
                VSG1.SetTextMatrix(r, CodeColumn(), found->Text());
                VSG1.SetCell(suite::gridCellBackColor, r, CodeColumn(), r, CodeColumn(), kFoundCodeColour);
                continue;
            }
        }
        std::string refusal;
        std::string code = NewCode(classCode, serialWidth, codeLengthMode, sampleLength, refusal);
        if (code.empty()) {
            VSG1.SetTextMatrix(r, CodeColumn(), "");
            Refuse(r, refusal);
            continue;
        }
        VSG1.SetTextMatrix(r, CodeColumn(), code);
        VSG1.SetCell(suite::gridCellBackColor, r, CodeColumn(), r, CodeColumn(), kNewCodeColour);
    }
}

// A code the worksheet brought: the stored item's code when it is that item's (green); refused,
// naming the item, when it only looks like a stored code or like another row's code, since a
// record made for it would be a second item; else grey, to be created by "导入存货".
void FrmExportExcel::CheckSheetCode(int row, std::map<std::string, int>& sheetCodes) {
    const std::string code = TrimBlanks(VSG1.TextMatrix(row, CodeColumn()));
    VSG1.SetTextMatrix(row, CodeColumn(), code);
    if (code.empty()) {
        Refuse(row, "没有存货编码");
        return;
    }
    if (std::optional<StoredItem> item = likeCodes_.Find(code)) {
        if (SameCode(*item, code)) {
            VSG1.SetTextMatrix(row, CodeColumn(), item->code);
            VSG1.SetCell(suite::gridCellBackColor, row, CodeColumn(), row, CodeColumn(), kFoundCodeColour);
        } else {
            Refuse(row, LikeCodeRefusal(code, *item));
            unmarkable_.insert(row);
        }
        return;
    }
    auto [first, isFirst] = sheetCodes.emplace(CodeLikeness(code), row);
    const std::string firstCode = VSG1.TextMatrix(first->second, CodeColumn());
    if (!isFirst && firstCode != code) {
        Refuse(row, "存货编码[" + code + "]与第" + std::to_string(first->second) + "行的[" + firstCode +
                        "]只差前导零、空格或大小写, 不能另建存货; 请在工作表中改用 " + firstCode);
        unmarkable_.insert(row);
        return;
    }
    Refuse(row, "存货编码[" + code + "]尚无存货档案");
}

std::string FrmExportExcel::NewCode(const std::string& classCode, int serialWidth, bool codeLengthMode,
                                    int sampleLength, std::string& refusal) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const std::string largest = MaxCodeOfClass(conn, classCode);
    int width = serialWidth;
    if (codeLengthMode) {
        const size_t codeLength = largest.empty() ? static_cast<size_t>(std::min(sampleLength, 26)) : largest.size();
        width = static_cast<int>(codeLength) - static_cast<int>(classCode.size());
    }
    auto seeded = lastSerial_.find(classCode);
    long long serial = seeded != lastSerial_.end()
                           ? seeded->second
                           : LeadingSerial(largest.size() > classCode.size() ? largest.substr(classCode.size()) : "");
    // A serial already taken by a record outside the class is passed over.
    for (;;) {
        ++serial;
        std::string digits = std::to_string(serial);
        if (width <= 0 || static_cast<int>(digits.size()) > width) {
            refusal = "存货分类[" + classCode + "]的流水号已超出" + std::to_string(std::max(width, 0)) + "位";
            return {};
        }
        std::string code = classCode + std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
        lastSerial_[classCode] = serial;
        if (!likeCodes_.Find(code)) return code;
    }
}

}  // namespace plan
