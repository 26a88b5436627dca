// The voucher control: shows one voucher, header items by key and lines by number and key, and
// keeps it as two voucher documents whose rows carry the mark editprop ("A" added, "M" modified,
// "D" deleted, empty when loaded). It applies templates and number formats, raises the edit
// events the entry rules answer, and prints. One model serves the plan window, the quota window
// and the host voucher windows.
//
// The module's own writes never raise events; a person's edits (UserEdit*, UserRefer*,
// UserSelectLine, UserClick) do. Keys compare without regard to case; an unknown key throws.
//
// The items of a section are the template's items of that section in template order; a section
// the template leaves empty takes the columns of its document instead (a host control without a
// template of its own).
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "suite/controls/item_names.h"
#include "suite/db/database.h"
#include "suite/services/login.h"

namespace suite {

class CallLog;
class Ui;

// The control's edit states (`VoucherState`): a window sets them after loads, saves and abandons.
inline constexpr int kVoucherBrowsing = 0;
inline constexpr int kVoucherEditing = 1;  // a stored voucher being changed
inline constexpr int kVoucherAdding = 2;   // a new voucher, not stored yet

// One item of a voucher template (section 0 header, 1 lines).
struct TemplateItem {
    int section = 0;        // 0 header, 1 lines; a print template's 2: printed under the lines

    std::string key;        // FieldName
    std::string caption;
    std::string altName;    // AltFieldName; empty: the key
    int order = 0;
    bool visible = true;
    bool editable = true;
    bool required = false;
    std::string refId;      // default reference id; empty: none
    int refCheck = 0;       // RefCheck
    int refSourceKind = 0;  // RefSourceKind 0, 1, 2
    std::string refSource;  // RefSource "A,B"
    int refCheckOption = 0;
    char dataType = 'T';    // 'T' text, 'N' number, 'D' date, 'B' yes/no
    bool total = false;     // a print template's line column summed in the total row
};

// The item descriptor GetItem answers.
struct ItemDescriptor {
    std::string FieldName;
    std::string AltFieldName;
    bool Editable = true;
    int RefCheck = 0;
    int RefSourceKind = 0;
    std::string RefSource;
    int RefCheckOption = 0;
    std::string Why;  // what keeps a person from typing the item while Editable is false; may be empty
    std::string ItemKey() const { return FieldName; }
};

// The reference arguments of the edit events, in the control's order.
struct ReferArgs {
    std::shared_ptr<Recordset> chosenRows;  // rows chosen in a reference, positioned on the first
    std::string filter;                     // SQL condition for the control's own reference
    int16_t cancel = 0;                     // -1: the control opens no reference of its own
    std::string refId;
    std::string settings;
    int16_t multiSelect = 0;
};

// What the owning window answers. Default handlers accept everything.
struct VoucherEvents {
    // 12: reference button of a line cell (line, column number from 1, value&, args&).
    std::function<void(int, int, std::string&, ReferArgs&)> BodyBeforeRefer;
    // 13: reference button of a header item (key, value&, args&).
    std::function<void(const std::string&, std::string&, ReferArgs&)> HeadBeforeRefer;
    // 17: a line cell was edited (value&, result&, line, column, args&); result 0 refuses, 2 takes value.
    std::function<void(std::string&, int&, int, int, ReferArgs&)> BodyCellCheck;
    // 19: a header item was edited (key&, value&, result&, args&).
    std::function<void(std::string&, std::string&, int&, ReferArgs&)> HeadCellCheck;
    // 23: the current line changed.
    std::function<void()> BodyRowChange;
    // 25: a mouse button was released over the voucher (section 0 header, 1 lines; button 1 left, 2 right).
    std::function<void(int, int16_t&)> GridMouseUp;
    // A typed value the item's column cannot hold was refused (message with the item's caption).
    std::function<void(const std::string&)> ValueRefused;
    // How a stored value is shown where it is a key a person does not read (a code with its name,
    // a line's number); empty text: as stored.
    std::function<std::string(int section, const std::string& key, const std::string& stored)> ShownAs;
    // 46: the person changed the print settings.
    std::function<void(const std::string&)> PrintSettingChange;
};

// What the control renders when it prints, previews or exports.
struct PrintOutcome {
    std::string kind;  // "print", "preview" or "export"
    std::string path;  // the file written
    std::string unread;  // the stored print settings it could not take, named; empty: none
    std::string widened;  // the stored margins a printer cannot print, widened, said; empty: none
};

// Where the members are defined, by group (the files beside this header):
//   voucher_control.cpp       — templates, values, items, lines, documents and checks
//   voucher_control_draw.cpp  — what the console shows (Shown*Text, Draw)
//   voucher_control_names.cpp — item names and refusals in words
//   voucher_control_print.cpp — DoPrint, DoPreview, DoExport
//   voucher_control_user.cpp  — the person's acts (User*)
class VoucherControl {
public:
    VoucherControl();
    ~VoucherControl();
    VoucherControl(const VoucherControl&) = delete;
    VoucherControl& operator=(const VoucherControl&) = delete;

    struct Impl;  // inner state, shared by the control's source files

    VoucherEvents events;

    // ---- set-up ----
    void SetLoginObj(std::shared_ptr<Login> login) { login_ = std::move(login); }
    std::shared_ptr<Login> LoginObj() const { return login_; }
    // Where set-up, loads and print calls are recorded; none by default.
    void SetCallLog(CallLog* log);
    void Initialize();
    // Set-up members of the window with no function of their own here: accepted and kept.
    void PrepareTemplate(std::string& text);
    long GridColor = 0;
    bool LayoutReady = false;
    std::string PrintRequest;  // "GET" before each print, preview or export
    // Names the print, preview and export files by the voucher's kind ("plan-print-0001-….html").
    std::string OutputStem = "voucher";
    long BackColor() const { return 15724015; }
    bool Visible = true;
    int Width = 12000;
    int Height = 8000;

    // Resets every item descriptor (Editable, enabled state) to the template's.
    void SetTemplate(const std::vector<TemplateItem>& items);
    const std::vector<TemplateItem>& Template() const { return template_; }
    void SetRuleColor(long colour1, long colour2);
    std::pair<long, long> RuleColors() const;
    void SetBillFormat(const std::string& text);
    const std::string& BillFormat() const;
    // Display only; stored values stay unrounded.
    void SetDecimals(int section, const std::string& key, int digits);
    int Decimals(int section, const std::string& key) const;  // -1: none set
    void SetOutputFolder(const std::string& folder) { outputFolder_ = folder; }

    // ---- state ----
    int VoucherState() const { return state_; }
    void SetVoucherState(int state) { state_ = state; }
    bool LoadFlag = false;

    // ---- values (the module's writes: no events) ----
    // A write takes a text, a number (kept as its shortest decimal text, "." and no grouping) or
    // a field value; nullopt and NULL empty the item (an attribute with empty text).
    std::string headerText(const std::string& key) const;
    void SetHeaderText(const std::string& key, const std::optional<std::string>& value);
    void SetHeaderText(const std::string& key, const std::string& value) {
        SetHeaderText(key, std::optional<std::string>(value));
    }
    void SetHeaderText(const std::string& key, const char* value) { SetHeaderText(key, std::string(value)); }
    void SetHeaderText(const std::string& key, const Decimal& value) { SetHeaderText(key, value.ToString()); }
    void SetHeaderText(const std::string& key, const FieldValue& value) { SetHeaderText(key, FieldText(value)); }
    template <class N>
        requires(std::integral<N> || std::floating_point<N>)
    void SetHeaderText(const std::string& key, N value) {
        SetHeaderText(key, NumberText(value));
    }
    std::string bodyText(int line, const std::string& key) const;
    // Whether the documents or the template have the item (section 0 header, 1 lines): what may
    // be read without the error of an unknown item.
    bool HasItem(int section, const std::string& key) const;
    // A write beyond the last line creates the missing lines, marked "A".
    void SetBodyText(int line, const std::string& key, const std::optional<std::string>& value);
    void SetBodyText(int line, const std::string& key, const std::string& value) {
        SetBodyText(line, key, std::optional<std::string>(value));
    }
    void SetBodyText(int line, const std::string& key, const char* value) {
        SetBodyText(line, key, std::string(value));
    }
    void SetBodyText(int line, const std::string& key, const Decimal& value) {
        SetBodyText(line, key, value.ToString());
    }
    void SetBodyText(int line, const std::string& key, const FieldValue& value) {
        SetBodyText(line, key, FieldText(value));
    }
    template <class N>
        requires(std::integral<N> || std::floating_point<N>)
    void SetBodyText(int line, const std::string& key, N value) {
        SetBodyText(line, key, NumberText(value));
    }
    // How numbers and field values are written.
    template <class N>
    static std::string NumberText(N value) {
        if constexpr (std::same_as<N, bool>)
            return value ? "True" : "False";  // as the documents write flags
        else if constexpr (std::floating_point<N>)
            return RealText(static_cast<double>(value));
        else
            return std::to_string(value);
    }
    static std::string RealText(double value);  // shortest round-trip text; throws for NaN and infinities
    static std::optional<std::string> FieldText(const FieldValue& value);

    int BodyRowCount() const;  // lines not marked "D"
    int row() const { return row_; }
    int BodyColCount() const;      // line items + 1 (column 0 is the line number)
    int HeaderItemCount() const;   // header items + 1
    // A line column's key by its number (from 1), and back; 0 when the key is no line item.
    std::string BodyColumnKey(int column) const;
    int BodyColumnOf(const std::string& key) const;

    ItemDescriptor& GetItem(const std::string& key, int section);
    ItemDescriptor& GetItem(int column, int section);
    // Sets the header item's Editable (by key, or by item number from 1).
    void EnableHeaderItem(const std::string& key, bool flag);
    void EnableHeaderItem(int item, bool flag);
    bool HeaderItemEnabled(const std::string& key) const;
    // `why` tells a person who types into the locked cell what keeps it closed.
    void LockCell(int line, const std::string& key, const std::string& why = {});
    bool CellLocked(int line, const std::string& key) const;
    // Opens every cell of the line again and forgets their colours, as making it current does.
    void ClearLineCellStates(int line);
    void SetCellBackColor(int line, const std::string& key, long colour);
    std::optional<long> CellBackColor(int line, const std::string& key) const;
    std::string PreviousCellValue() const { return previous_; }

    void AddLine();
    bool RemoveLine(int line);
    bool RemoveLine();  // the current line
    bool IsBlankLine(int line) const;

    // ---- documents ----
    const pugi::xml_document& HeaderDom() const { return head_; }
    // Both documents with a mark on every row, "D" rows included; an emptied item is an
    // attribute with empty text, never dropped.
    void GetVoucherDom(pugi::xml_document& head, pugi::xml_document& body) const;
    // Shows the documents (after LoadFlag = true): marks as they come, locks cleared, row 1.
    void SetVoucherDom(const pugi::xml_document& head, const pugi::xml_document& body);
    // Mode 0: the documents' columns as an empty voucher (one header row "A", no lines).
    // Mode 3: a stored voucher as a copy to add (every row "A", rows marked "D" dropped, state 2).
    // Any other mode throws.
    void LoadVoucher(int mode, const pugi::xml_document& head, const pugi::xml_document& body);

    void EndEdit() {}
    void SelectCell(int section, const std::string& key, int line);
    bool CheckHeader(std::string& err) const;
    bool CheckBody(std::string& err) const;

    // ---- printing: a self-contained HTML page (print, preview) or an .xlsx workbook (export) in
    // the output folder; 0 when done ----
    int DoPrint(const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, bool);
    int DoPreview(const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows, bool);
    int DoExport(const std::vector<TemplateItem>& templateRows, const Recordset& fixedRows);
    const std::vector<PrintOutcome>& Printed() const { return printed_; }

    // ---- a person's actions (console, tests): these raise the events ----
    // Editing or referring on a line first makes it the current line (the line just below the
    // last one is created). false when the edit was refused (browsing, disabled, read-only or
    // locked: no event) or the check event answered 0.
    bool UserEditHeader(const std::string& key, const std::string& text);
    bool UserEditCell(int line, const std::string& key, const std::string& text);
    // The reference button; chosen rows come from the interaction service.
    void UserReferHeader(const std::string& key, Ui& ui);
    void UserReferCell(int line, const std::string& key, Ui& ui);
    void UserSelectLine(int line);
    void UserClick(int section, int16_t button);
    void UserChangePrintSettings(const std::string& settings);

    // ---- items by name (voucher_control_names.cpp) ----
    using ItemName = suite::ItemName;
    // The items of a section (0 header, 1 lines) as shown, in their order.
    std::vector<ItemName> ItemNames(int section) const;
    // The key of the item a person names by key (any letter case) or by caption; throws
    // suite::Error listing the nearest names when there is none.
    std::string NamedKey(int section, const std::string& name) const;
    // Why a person cannot type into the header item, or the line's cell, now; empty when he can.
    std::string HeaderRefusal(const std::string& key) const;
    std::string CellRefusal(int line, const std::string& key) const;
    // The caption a person reads over the item (its key when it has none): a refusal names it so.
    std::string CaptionOf(int section, const std::string& key) const;
    // A refusal to type, naming the item and why: "表头项目不可编辑: 仓库编码 (why)",
    // "表体单元不可编辑: 1 数量 (why)" (section 0 header, 1 lines).
    std::string TypingRefused(int section, int line, const std::string& key, const std::string& why) const;

    // The voucher drawn as text: header items, then the lines as a table.
    std::string Draw() const;
    // What a header item or a cell shows a person: numbers with their decimals, dates as dates.
    std::string ShownHeaderText(const std::string& key) const;
    std::string ShownBodyText(int line, const std::string& key) const;

private:
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Login> login_;
    std::vector<TemplateItem> template_;
    int state_ = kVoucherBrowsing;
    int row_ = 0;
    std::string previous_;
    std::string outputFolder_;
    pugi::xml_document head_;
    std::vector<PrintOutcome> printed_;
};

}  // namespace suite
