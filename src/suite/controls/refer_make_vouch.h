// The make-by-reference control: a head list above a line list, each with a mark column first,
// a toolbar, and the two events its window answers. The work-plan reference window and the
// issuing reference window are built on it.
//
// Lists are addressed as grids: row 0 is the caption row, data rows are 1 to Rows() - 1; column 0
// is the mark column (the row set's first field, `selcol` in the module's queries) and a row is
// marked when the text of its first cell is not empty. A row or column outside the list throws
// suite::Error.
//
// The module's writes raise no event. A person's marks of head rows raise RefVouchHeadCheck;
// marks of line rows raise nothing; toolbar presses raise RefVouchToolbarClick.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "suite/db/database.h"

namespace suite {

class ReferList {
public:
    // Shows the rows (every mark gone); the current row becomes the first data row.
    void SetVchLstRst(Recordset& rows);
    // ColSet elements (cFieldName, cCaption, bShow): which columns show and under which caption.
    // An empty layout shows every column under its field name. Malformed text throws.
    void InitHead(std::string& layoutXml);
    std::string Title;
    int FillMode = 0;
    int SumStyle = 0;
    // Display format of a column ("0.00"); kept by field key for later row sets.
    void SetFormatString(const std::string& fieldKey, const std::string& format);
    std::string FormatString(const std::string& fieldKey) const;

    int Rows() const { return static_cast<int>(rows_.size()) + 1; }
    int Cols() const { return static_cast<int>(fields_.size()); }
    int row = 0;  // current row, 0 when there is none
    // The column of a field key, without regard to case; -1 when the list has none.
    int GetColIndex(const std::string& key) const;
    // Row 0 gives the field names.
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);

    bool IsMarked(int row) const;
    bool AnyMarked() const;
    void MarkAll(bool marked);
    // The marked rows as a voucher document: one z:row per marked row with every column under
    // the field name the row set gives (a NULL cell gives no attribute).
    void Selected(pugi::xml_document& out) const;

    // The list as text: title, captions of the shown columns, then each row with its number.
    std::string Draw() const;

private:
    void Check(int row, int col) const;

    std::vector<FieldInfo> fields_;
    std::vector<std::vector<FieldValue>> rows_;
    std::vector<std::pair<std::string, std::string>> shown_;  // field, caption; empty: every field
    std::map<std::string, std::string> formats_;               // lower-case key -> format
};

struct ReferButton {
    std::string Key;
    int Style = 0;
};

class ReferToolbar {
public:
    ReferToolbar();
    // Throws suite::Error for a key the toolbar does not have.
    ReferButton& Buttons(const std::string& key);
    const std::vector<ReferButton>& All() const { return buttons_; }

private:
    std::vector<ReferButton> buttons_;
};

// What RefVouchHeadCheck tells of the head list's current row.
inline constexpr int16_t kHeadMarked = -1;
inline constexpr int16_t kHeadUnmarked = 0;

struct ReferEvents {
    // A person marked (kHeadMarked) or unmarked (kHeadUnmarked) the head list's current row.
    std::function<void(int16_t)> RefVouchHeadCheck;
    // bar 0 the main toolbar, 1 a list's own toolbar (sub key "tlbbody" for the line list).
    std::function<void(int32_t, const std::string&, const std::string&)> RefVouchToolbarClick;
};

class ReferMakeVouch {
public:
    ReferEvents events;

    ReferList HeadList;
    ReferList BodyList;
    // Layout texts, set before the matching list's InitHead.
    std::string HeadLayout;
    std::string BodyLayout;

    void GetHeadSelected(bool, pugi::xml_document& out) const { HeadList.Selected(out); }
    void GetBodySelected(bool, pugi::xml_document& out) const { BodyList.Selected(out); }
    void SelectAllHead() { HeadList.MarkAll(true); }
    void SelectAllBody() { BodyList.MarkAll(true); }

    ReferToolbar Toolbar;
    // The toolbar host: takes the toolbar back after its buttons were set up.
    void SetToolbar(ReferToolbar& toolbar);
    int ToolbarSets() const { return toolbarSets_; }
    bool BodyPaneEnabled = true;

    // ---- a person's actions ----
    // Marks or unmarks a head row (it becomes current first); false for a row that is no data row.
    bool UserMarkHead(int row, bool marked);
    bool UserMarkBody(int row, bool marked);
    void UserPress(int32_t bar, const std::string& key, const std::string& subKey = {});

    std::string Draw() const;

private:
    int toolbarSets_ = 0;
};

}  // namespace suite
