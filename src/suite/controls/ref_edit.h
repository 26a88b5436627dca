// The reference box: an entry box with a reference button. Its modes:
//   reference    a standard reference by id (reference_catalog.h); the value is the chosen code
//   list         a fixed list given as codes joined by "{#}", "{##}", names joined by "{#}"
//                ("0{#}1{##}否{#}是"); the value is the chosen entry's code, an empty leading
//                entry stands for no choice
//   data source  rows served by the module through IRefDataSource
//   date         "YYYY-MM-DD" ("YYYY/MM/DD" typed is taken)
//   free text    typed text, any value
//   plain text   typed text without a button, drawn with a bottom line (kind 8)
//
// The module's writes (SetText) raise no event. A person's typing, keys, focus moves and
// reference choices (User*) raise the box's events; RefChange only when the person changed the
// value. The box's own dialogs go through the interaction service of its site.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "suite/controls/control_site.h"
#include "suite/services/login.h"
#include "suite/services/ref_data_source.h"

namespace suite {

enum class RefMode { Reference, List, DataSource, Date, FreeText, PlainText };

// Kinds a window sets for the boxes that take no reference: 8 plain text as the module sets it;
// the others are this box's own numbers.
enum RefEditKind { refKindDate = 2, refKindFreeText = 7, refKindPlainText = 8 };

// The characters a box refuses when its badstr asks for the seven the module names.
inline constexpr const char* kRefusedCharacters = "<>'\"|&,";

struct RefEditEvents {
    // 15: a key of the person (key code&, shift mask).
    std::function<void(int&, int)> RefKeyDown;
    // 21: before the reference opens or the value is checked (reference id, value, extraWhere&):
    // the third argument receives an extra condition of the reference's rows.
    std::function<void(const std::string&, const std::string&, std::string&)> RefEditExtraWhere;
    // 26: the focus is leaving the box; a cancel other than 0 keeps it there.
    std::function<void(int16_t&)> RefValidate;
    // 28: the person changed the value.
    std::function<void()> RefChange;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
};

class RefEdit {
public:
    RefEditEvents events;

    void SetSite(const ControlSite& site) { site_ = site; }

    // Two settings written before the set-up: accepted and kept.
    int RefSetting = 0;
    bool RefOption = false;

    // Reference mode (a reference id) or list mode (a text with "{##}" or "{#}"). The login may
    // be empty in list mode. The settings text may ask for department rights (bAuth "1").
    void Init(std::shared_ptr<Login> login, const std::string& refIdOrList, bool flag,
              const std::string& settingsXml = {});
    // Data-source mode: the rows of the reference id come from the module's object.
    void Init(std::shared_ptr<IRefDataSource> source, const std::string& refId);
    // Date, free-text or plain-text mode by kind.
    void SetRefKind(int kind);
    RefMode Mode() const { return mode_; }
    const std::string& RefId() const { return refId_; }

    // ---- value ----
    // The chosen code (reference, list and data-source modes) or the text. In list mode a write
    // by code or by name shows that entry and reads back its code.
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    const std::string& Value() const { return text_; }
    void SetValue(const std::string& value) { SetText(value); }
    // What the box shows: a list entry's name, a chosen row's name beside its code, or the text.
    std::string DisplayText() const;

    // ---- settings ----
    bool Enabled = true;
    int MaxLength = 0;    // characters a person may type; 0: any
    std::string badstr;   // characters refused in typed text
    int DecimalPlaces = -1;  // a numeric box when 0 or more: only a number may be typed (UserType)
    long BackColor = 0x8000000F;
    bool ButtonVisible = true;
    std::string Caption;  // the title of a list choice; "请选择" when empty
    void SetFocus();
    bool HasFocus() const { return focus_; }

    // Whether the value exists in the reference under its extra condition (reference, list and
    // data-source modes); an empty value, free and plain text always pass, a date when it is one.
    bool ValueExists();
    bool Valid() { return ValueExists(); }
    // Tells the person that the value does not exist, and puts the focus back into the box.
    void ShowNotExist();

    // ---- a person's actions ----
    // Replaces the text with what the person typed, refused characters and characters beyond
    // the maximum length left out; false when the box is disabled. A numeric box takes a number
    // as suite/base/typed_number.h reads it ("1,250.5" as 1250.5); any other text it refuses,
    // telling the person, keeping its text and answering false.
    bool UserType(const std::string& text);
    void UserKey(int keyCode, int shift = 0);
    // The reference button: the extra condition, then the choice; false when nothing was chosen.
    bool UserButton();
    void UserFocus();
    // The focus leaves: RefValidate, then LostFocus unless the validation kept it.
    bool UserLeave();

    // "[value] name", a plain-text box as "value" over a bottom line.
    std::string Draw() const;

    struct ListEntry {
        std::string code, name;
    };
    const std::vector<ListEntry>& Entries() const { return entries_; }

private:
    std::string ExtraWhere();
    void Take(const std::string& value, const std::string& name);
    bool ChooseFromList();
    bool ChooseFromReference();
    bool ChooseFromSource();
    // The data source's rows and what its meta XML says of them; false when it gave none.
    struct SourceRows {
        std::shared_ptr<Recordset> rows;
        std::string title, returnField;
        std::vector<std::pair<std::string, std::string>> columns;  // field, caption
    };
    bool LoadSource(SourceRows& out);

    ControlSite site_;
    RefMode mode_ = RefMode::FreeText;
    std::shared_ptr<Login> login_;
    std::shared_ptr<IRefDataSource> source_;
    std::string refId_;
    std::string settings_;
    std::vector<ListEntry> entries_;
    std::string text_;
    std::string name_;  // the name of a chosen row
    bool focus_ = false;
};

// Codes and names of a list text ("0{#}1{##}否{#}是"); missing names are empty.
std::vector<RefEdit::ListEntry> ParseCodeNameList(const std::string& list);

}  // namespace suite
