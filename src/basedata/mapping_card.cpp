/*
 * Runs a card of two reference boxes whose columns, captions, references and refusals all come
 * from the shape handed to the constructor. Toolbar clicks and hot keys meet in
 * HXToolbar1_OnCommand, which saves, browses or closes. LoadData fills the boxes along with billid
 * and m_strHxts, which name the row on show, and the derived class does the writing in
 * SaveMapping. Edits raise m_iChanged, and ExitForm consults it through QueryUnload before the
 * card may close.
 */
#include "basedata/mapping_card.h"

#include <sstream>

#include "entry/record_checks.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/xml_document.h"

namespace basedata {
namespace {

// The ids are the link between the parts: HXToolbar1_OnCommand compares against them and
// Form_KeyDown looks them up, so a renamed id must change in all three places.
const std::vector<ButtonSpec> kButtons = {
    {"save", "保存", "", "", true, "F6保存"},        {"firstpage", "首张", "", "", true, "Ctrl+PgUp"},
    {"prepage", "上张", "", "", true, "PgUp"},       {"nextpage", "下张", "", "", true, "PgDn"},
    {"lastpage", "末张", "", "", true, "Ctrl+PgDn"}, {"exit", "退出", "", "", true, "ESC"},
};

const char* kBoxNames[] = {"Refedit0", "Refedit1"};

}  // namespace

MappingCard::MappingCard(entry::ModuleState& m, MappingCardSpec shape) : BaseDataForm(m), shape_(std::move(shape)) {
    AddButtons(Toolbar1, kButtons);
    // The handlers hold this and a reference to the box, so the card must stay at one address
    // while they can fire.
    for (size_t i = 0; i < Refedit.size(); ++i) {
        suite::RefEdit& box = Refedit[i];
        box.MaxLength = shape_.maxLengths[i];
        box.badstr = suite::kRefusedCharacters;
        // Any key but Return counts as a change, even one that leaves the text alone.
        box.events.RefKeyDown = [this](int& keyCode, int) {
            if (keyCode == suite::kKeyReturn)
                Focus.SendTab();
            else
                m_iChanged = 1;
        };
        box.events.RefChange = [this] { m_iChanged = 1; };
        // Only tells the person and leaves the int16_t argument untouched; Save makes the same
        // check again and stops there.
        box.events.RefValidate = [this, &box](int16_t&) {
            if (!box.ValueExists()) Tell("填写内容不存在！");
        };
        Focus.Add(kBoxNames[i]);
    }
    if (!shape_.extraWhere.empty())
        Refedit[0].events.RefEditExtraWhere = [this](const std::string&, const std::string&, std::string& extra) {
            extra = shape_.extraWhere;
        };
}

void MappingCard::Form_Load() {
    const suite::ControlSite site = SiteOf(m_.session);
    Refedit[0].Enabled = true;
    for (size_t i = 0; i < Refedit.size(); ++i) {
        Refedit[i].SetSite(site);
        Refedit[i].Init(m_.session.login, shape_.references[i], false, i == 1 ? shape_.secondSettings : std::string());
        Refedit[i].SetText("");
    }
    // An edit changes only the second code.
    Refedit[0].Enabled = billstate != kEditing;
    BindToolbar();
    // Cleared after the boxes are filled, so that a RefChange raised by the filling does not pass
    // for an edit.
    m_iChanged = 0;
    Focus.SetFocus(kBoxNames[0]);
}

void MappingCard::Form_Unload() {
    // The card is reused, so the mode falls back to adding before anything can return early; an
    // edit has to set kEditing anew for each opening.
    billstate = kAdding;
    if (!OwnerRefresh) return;
    try {
        OwnerRefresh();
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

// Trimmed, so a box holding only blanks counts as empty in EmptyRefusal.
std::string MappingCard::Value(int box) const { return entry::Trim(Refedit[static_cast<size_t>(box)].Text()); }

std::string MappingCard::EmptyRefusal() const {
    for (int i = 0; i < 2; ++i)
        if (Value(i).empty()) return shape_.emptyTexts[static_cast<size_t>(i)];
    return {};
}

void MappingCard::RollBack(suite::Connection& conn) {
    try {
        if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const suite::Error&) {
        // the error that led here is the one told; a failed rollback undoes the same
    }
}

void MappingCard::LoadData(const pugi::xml_document& rstxml) {
    pugi::xml_node row = suite::SelectSingleNode(rstxml, "//z:row");
    if (!row) return;
    // Id and version are taken from the same row and must stay together. An attribute the row
    // lacks reads as empty text in pugixml, so its box is emptied.
    billid = static_cast<int32_t>(WholeNumberOf(row.attribute("id").value()));
    m_strHxts = row.attribute("hxts").value();
    for (size_t i = 0; i < Refedit.size(); ++i) Refedit[i].SetText(row.attribute(shape_.fields[i].c_str()).value());
}

void MappingCard::Browse(int direction) {
    // Previous and next are relative to the row shown and do nothing while billid is 0; first and
    // last need no starting row.
    if ((direction == entry::BrowsePrevious || direction == entry::BrowseNext) && billid <= 0) return;
    pugi::xml_document doc;
    entry::BrowseRecord(m_.session, std::to_string(billid), shape_.view, "id", doc, direction);
    LoadData(doc);
}

void MappingCard::Save() {
    for (suite::RefEdit& box : Refedit)
        if (!box.ValueExists()) return box.ShowNotExist();
    std::string refusal = EmptyRefusal();
    if (!refusal.empty()) return Tell(refusal);
    if (!SaveMapping()) return;
    // An edit ends by closing through ExitForm, which asks about saving again if m_iChanged is
    // still 1 after SaveMapping. In adding mode the card stays open, emptied for the next pair.
    if (billstate == kEditing) {
        int16_t cancel = 0, mode = 0;
        ExitForm(cancel, mode);
        return;
    }
    for (suite::RefEdit& box : Refedit) box.SetText("");
    Focus.SetFocus(kBoxNames[0]);
}

void MappingCard::HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string&) {
    if (enumType != 0) return;
    try {
        if (cButtonId == "save")
            Save();
        else if (cButtonId == "firstpage")
            Browse(entry::BrowseFirst);
        else if (cButtonId == "prepage")
            Browse(entry::BrowsePrevious);
        else if (cButtonId == "nextpage")
            Browse(entry::BrowseNext);
        else if (cButtonId == "lastpage")
            Browse(entry::BrowseLast);
        else if (cButtonId == "exit") {
            int16_t cancel = 0, mode = 0;
            ExitForm(cancel, mode);
        }
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

// True when the card may close: a change is saved first when the person wants it.
bool MappingCard::QueryUnload() {
    if (m_iChanged != 1) return true;
    // Answering no lets the card close and drops the change.
    if (!AskYesNo("是否保存对当前记录的修改?")) return true;
    std::string refusal = EmptyRefusal();
    if (!refusal.empty()) {
        Tell(refusal);
        return false;
    }
    return SaveMapping();
}

// Cancel comes back as 1 when the card stays open and 0 once it is unloaded.
void MappingCard::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    UnloadMode = 0;
    if (!QueryUnload()) {
        Cancel = 1;
        return;
    }
    Cancel = 0;
    Unload();
}

// Each key runs its command only with exactly its shift state and while the button is enabled.
void MappingCard::Form_KeyDown(int KeyCode, int Shift) {
    if (KeyCode == suite::kKeyReturn) return Focus.SendTab();
    struct Key {
        int code, shift;
        const char* command;
    };
    static const Key keys[] = {{kKeyF6, 0, "save"},
                               {suite::kKeyPageUp, 0, "prepage"},
                               {suite::kKeyPageDown, 0, "nextpage"},
                               {suite::kKeyPageUp, suite::kCtrlMask, "firstpage"},
                               {suite::kKeyPageDown, suite::kCtrlMask, "lastpage"}};
    // Ctrl+PgUp, for example, passes over the prepage entry because its shift is 0, and matches
    // firstpage further down.
    for (const Key& k : keys)
        if (k.code == KeyCode && k.shift == Shift && Toolbar1.Enabled(k.command))
            return HXToolbar1_OnCommand(0, k.command, "");
}

std::vector<CardItem> MappingCard::CardItems() const {
    std::vector<CardItem> items;
    // A disabled box carries the reason it cannot be filled, which names the second box's label as
    // the one an edit changes.
    for (size_t i = 0; i < Refedit.size(); ++i)
        items.push_back({shape_.fields[i], kBoxNames[i], shape_.labels[i],
                         Refedit[i].Enabled ? "" : "修改时只改" + shape_.labels[1], Refedit[i].Draw()});
    return items;
}

bool MappingCard::ActOwn(const suite::FormAction& a) {
    if (a.verb != "head" && a.verb != "refer") return false;
    const std::string control = NamedControl(a.Arg(0));
    suite::RefEdit& edit = Refedit[control == kBoxNames[0] ? 0 : 1];
    // Focus moves before the box is tested, so a refused action still leaves it on the named box.
    Focus.SetFocus(control);
    if (a.verb == "refer") {
        if (!edit.Enabled) throw suite::Error(-1, "不可编辑: " + a.Arg(0));
        edit.UserButton();
        return true;
    }
    if (!edit.UserType(a.Rest(1))) throw suite::Error(-1, "不可编辑: " + a.Arg(0));
    edit.UserLeave();
    return true;
}

std::string MappingCard::Draw() const {
    std::ostringstream out;
    out << "[" << Caption() << "]\n" << HXToolbar1.Draw();
    out << DrawCardItems();
    return out.str();
}

}  // namespace basedata
