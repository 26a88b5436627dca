/*
 * Shows one plan line in six boxes and writes its occupied quantity back to qv_materialappvouchs.
 * LoadData fills the boxes and takes the line's key and row version; SaveUseCurrent updates by
 * that pair, so a line has to be loaded before it is saved. Toolbar buttons and keys meet in
 * HXToolbar1_OnCommand, which turns failures into messages, and Dispatch sends them on to saving,
 * browsing or closing. billstate decides whether a save writes at all, modified_ whether closing
 * asks first. Both ways of closing pass through Form_QueryUnload, which also refreshes the plan
 * list.
 */
#include "planlist/frm_current.h"

#include <sstream>

#include "entry/notify.h"
#include "entry/record_checks.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "planlist/console_support.h"
#include "planlist/frm_vouch_list.h"
#include "planlist/list_support.h"
#include "suite/controls/control_site.h"
#include "suite/base/error.h"
#include "suite/base/typed_number.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace planlist {
namespace {

struct BoxDef {
    const char* label;
    const char* attribute;
    bool editable;
    bool numeric;
    int maxLength;
};

// The position is the box number used by the rest of the card: LoadData takes the attribute by it,
// and Number(2), Number(4) and Number(5) rely on this order.
const BoxDef kBoxes[6] = {
    {"单据编号", "ccode", false, false, 60},   {"存货编码", "cinvcode", false, false, 10},
    {"占用现存量", "iusecurrent", true, true, 60}, {"存货名称", "cinvname", false, false, 10},
    {"批复数量", "pfiquantity", false, true, 10}, {"出库数量", "foutquantity", false, true, 10},
};

}  // namespace

FrmCurrent::FrmCurrent(entry::ModuleState& m, FrmVouchList& list) : m_(m), list_(list) {
    Toolbar1.AddButton("save", "保存", "F6保存");
    Toolbar1.AddButton("firstpage", "首张", "Ctrl+PgUp");
    Toolbar1.AddButton("prepage", "上张", "PgUp");
    Toolbar1.AddButton("nextpage", "下张", "PgDn");
    Toolbar1.AddButton("lastpage", "末张", "Ctrl+PgDn");
    Toolbar1.AddButton("exit", "退出", "ESC");
    HXToolbar1.OnCommand = [this](int enumType, const std::string& button, const std::string& item) {
        HXToolbar1_OnCommand(enumType, button, item);
    };
    // The handlers run after the loop has ended, so they hold i by value and box as a reference to
    // the card's own array element.
    for (int i = 0; i < 6; ++i) {
        suite::RefEdit& box = Refedit[static_cast<size_t>(i)];
        box.SetRefKind(suite::refKindFreeText);
        box.badstr = suite::kRefusedCharacters;
        box.MaxLength = kBoxes[i].maxLength;
        box.Enabled = kBoxes[i].editable;
        box.ButtonVisible = false;
        if (kBoxes[i].numeric) box.DecimalPlaces = 2;
        box.events.RefKeyDown = [this, i](int& keyCode, int) { Refedit_RefKeyDown(i, keyCode); };
        box.events.RefChange = [this] { modified_ = true; };
        box.events.RefValidate = [this, i](int16_t&) { Refedit_RefValidate(i); };
        Focus.Add("Refedit" + std::to_string(i), [&box] { box.SetFocus(); }, [&box] { box.UserLeave(); });
    }
}

void FrmCurrent::Form_Load() {
    // Without a user interface and services the boxes get no site, but the rest of the set-up
    // still runs.
    if (m_.session.ui && m_.session.services)
        for (suite::RefEdit& box : Refedit) box.SetSite(suite::ControlSite::Of(*m_.session.ui, *m_.session.services));
    HXToolbar1.BindToolbar(Toolbar1);
    HXToolbar1.SetToolbarStyle(2);
    modified_ = false;
}

// Reads row 0 only. billid and timestamp_ have to come from the same row as the boxes, since the
// next save finds its line by the two together.
void FrmCurrent::LoadData(const pugi::xml_document& rstxml) {
    if (!suite::RowAt(rstxml, 0)) return;
    billid = suite::TypedWholeValue(entry::GetRowValue(rstxml, "autoid"), "行号");
    timestamp_ = entry::GetRowValue(rstxml, "bhxts");
    for (size_t i = 0; i < Refedit.size(); ++i) Refedit[i].SetText(entry::GetRowValue(rstxml, kBoxes[i].attribute));
}

// A box's number, read whole by the one rule for typed numbers; a text that is none is refused
// naming the box.
suite::Decimal FrmCurrent::Number(int index) const {
    return suite::TypedNumberValue(Refedit[static_cast<size_t>(index)].Text(), kBoxes[index].label);
}

void FrmCurrent::HXToolbar1_OnCommand(int enumType, const std::string& cButtonId, const std::string&) {
    if (enumType != 0) return;
    try {
        Dispatch(cButtonId);
    } catch (const suite::UnexpectedPrompt&) {
        // Kept apart from the general handler below, so that this exception reaches the caller
        // instead of becoming a message.
        throw;
    } catch (const std::exception& e) {
        entry::Notify(m_.session, e.what(), "系统提示");
    }
}

void FrmCurrent::Dispatch(const std::string& key) {
    if (key == "save") SaveCommand();
    if (key == "firstpage") Browse(entry::BrowseFirst);
    if (key == "prepage") Browse(entry::BrowsePrevious);
    if (key == "nextpage") Browse(entry::BrowseNext);
    if (key == "lastpage") Browse(entry::BrowseLast);
    if (key == "exit") Close();
}

void FrmCurrent::SaveCommand() {
    for (int i : {0, 1}) {
        suite::RefEdit& box = Refedit[static_cast<size_t>(i)];
        if (!box.Valid()) {
            box.ShowNotExist();
            return;
        }
    }
    // A text that is no number leaves the save here as an exception, which HXToolbar1_OnCommand
    // shows.
    if (Number(2) < suite::Decimal(0)) {
        entry::Notify(m_.session, "占用现存量不能小于0!");
        return;
    }
    if (SaveUseCurrent() != -1) return;
    // In the editing state the card closes after any -1, including an update that met no row. An
    // idle card has written nothing; it clears the plan code and the item and returns to box 0.
    if (billstate != kIdle) {
        Close();
    } else {
        Refedit[0].SetText("");
        Refedit[1].SetText("");
        Focus.SetFocus("Refedit0");
    }
}

int FrmCurrent::SaveUseCurrent() {
    // Cleared before anything else, so the Close that follows a save in SaveCommand does not ask
    // about unsaved changes.
    modified_ = false;
    if (billstate != kEditing) return -1;
    suite::Decimal quantity = Number(2);
    int places = Refedit[2].DecimalPlaces;
    // Rounding comes before the zero test: at two places 0.004 becomes 0 and is stored as null,
    // while 12.5 is stored as 12.5.
    if (places >= 0) quantity = quantity.Round(places);
    // The version is compared as text. If the row's bhxts has changed since LoadData, the update
    // meets no row and changedRows_ is 0.
    std::string version = entry::Trim(timestamp_);
    try {
        suite::Connection& conn = entry::OpenSharedConnection(m_.session);
        if (quantity.IsZero())
            changedRows_ = conn.Execute(
                "update qv_materialappvouchs set iusecurrent=null where autoid=? and CAST(bhxts AS VARCHAR(20))=?",
                {billid, version});
        else
            changedRows_ = conn.Execute(
                "update qv_materialappvouchs set iusecurrent=? where autoid=? and CAST(bhxts AS VARCHAR(20))=?",
                {quantity, billid, version});
    } catch (const std::exception& e) {
        entry::Notify(m_.session, entry::TranslateDbError(m_.errorTexts, e.what()));
        return 0;
    }
    entry::Notify(m_.session, changedRows_ > 0 ? "占用现存量维护完成!" : "此记录不存在或被他人修改过!");
    return -1;
}

// Keeps to the lines of the list's condition. First and last only sort; previous and next also
// compare with billid. With keys 30, 40 and 55 and the card on 40, next takes the smallest key
// above 40, which is 55. From 55 it finds no row, LoadData returns early and the card stays on its
// line.
void FrmCurrent::Browse(int direction) {
    if ((direction == entry::BrowsePrevious || direction == entry::BrowseNext) && billid <= 0) return;
    // The lines of the plan list's condition, by line key.
    std::string sql = "select * from qv_kcmaterialapplist where " + list_.ConditionInForce();
    switch (direction) {
        case entry::BrowseFirst: sql += " order by autoid asc limit 1"; break;
        case entry::BrowsePrevious: sql += " and autoid<? order by autoid desc limit 1"; break;
        case entry::BrowseNext: sql += " and autoid>? order by autoid asc limit 1"; break;
        default: sql += " order by autoid desc limit 1"; break;
    }
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // Only these two directions add a ? to the text, so only they pass billid as a bound value.
    bool keyed = direction == entry::BrowsePrevious || direction == entry::BrowseNext;
    suite::Recordset rs = keyed ? conn.Query(sql, {billid}) : conn.Query(sql);
    pugi::xml_document doc;
    suite::SaveRecordset(rs, doc);
    LoadData(doc);
}

// Answering no drops the change and the card closes. Answering yes keeps it open when the quantity
// is negative or the database reports an error.
bool FrmCurrent::Form_QueryUnload() {
    if (modified_ && entry::AskYesNo(m_.session, "是否保存对当前记录的修改?")) {
        if (Number(2) < suite::Decimal(0)) {
            entry::Notify(m_.session, "占用现存量不能小于0!");
            return false;
        }
        if (SaveUseCurrent() != -1) return false;
    }
    modified_ = false;
    billstate = kIdle;
    // By now the closing is decided: a failed refresh of the list is reported but does not hold
    // the card open.
    try {
        list_.RefDataKeepingRow();
    } catch (const std::exception& e) {
        ReportError(m_.session, e);
    }
    return true;
}

void FrmCurrent::Close() {
    if (Form_QueryUnload()) Unload();
}

// Unloads the card itself and reports the outcome in Cancel: 0 when it closed, 1 when it stays.
void FrmCurrent::ExitForm(int16_t& Cancel, int16_t& UnloadMode) {
    bool closed = Form_QueryUnload();
    if (closed) Unload();
    Cancel = closed ? 0 : 1;
    UnloadMode = 0;
}

// Any key but Return marks the card as changed, even one that leaves the text as it was.
void FrmCurrent::Refedit_RefKeyDown(int index, int keyCode) {
    (void)index;
    if (keyCode == suite::kKeyReturn)
        Focus.SendTab();
    else
        modified_ = true;
}

// Gives messages only and leaves the boxes as they are. With 100 approved and 30 issued, 70 may be
// occupied: 80 brings the message about the limit, while -5 passes that test and brings the one
// about values below 0.
void FrmCurrent::Refedit_RefValidate(int index) {
    if (!Refedit[static_cast<size_t>(index)].Valid()) entry::Notify(m_.session, "填写内容不存在！");
    if (Number(4) - Number(5) < Number(2))
        entry::Notify(m_.session, "占用现存量不能大于批复数量减出库数量！");
    else if (Number(2) < suite::Decimal(0))
        entry::Notify(m_.session, "占用现存量不能小于0！");
}

// kKeyF1 + 5 is F6. The page keys work alone or with Ctrl; with another Shift state key stays null
// and nothing happens. A disabled button blocks its key as well.
void FrmCurrent::Form_KeyDown(int KeyCode, int Shift) {
    const char* key = nullptr;
    if (KeyCode == suite::kKeyF1 + 5 && Shift == 0) key = "save";
    if (KeyCode == suite::kKeyPageUp) key = Shift == 0 ? "prepage" : Shift == suite::kCtrlMask ? "firstpage" : nullptr;
    if (KeyCode == suite::kKeyPageDown) key = Shift == 0 ? "nextpage" : Shift == suite::kCtrlMask ? "lastpage" : nullptr;
    if (key && Toolbar1.Enabled(key)) HXToolbar1_OnCommand(0, key, "");
}

std::string FrmCurrent::Draw() const {
    std::ostringstream out;
    out << (modified_ ? "(已修改)\n" : "") << HXToolbar1.Draw();
    for (size_t i = 0; i < Refedit.size(); ++i) out << i << " " << kBoxes[i].label << ": " << Refedit[i].Draw() << "\n";
    return out.str();
}

void FrmCurrent::Act(const suite::FormAction& a) {
    if (a.verb == "press") {
        entry::PressButton(HXToolbar1, a);
    } else if (a.verb == "key") {
        std::optional<suite::KeyStroke> key = suite::ParseKeyName(a.Arg(0));
        if (!key) throw suite::Error(-1, "不认识的按键: " + a.Arg(0));
        Form_KeyDown(key->KeyCode, key->Shift);
    } else if (a.verb == "box") {
        // A box by its number, its caption or its field.
        int index = -1;
        // Caption and field are tried before the number, so 占用现存量, IUSECURRENT and 2 all lead to
        // box 2.
        for (size_t i = 0; i < Refedit.size(); ++i)
            if (a.Arg(0) == kBoxes[i].label || entry::Lower(a.Arg(0)) == kBoxes[i].attribute) index = static_cast<int>(i);
        if (index < 0) index = entry::ActionNumber(a.Arg(0), "输入框");
        if (index < 0 || index > 5) throw suite::Error(-1, "没有输入框: " + a.Arg(0));
        suite::RefEdit& box = Refedit[static_cast<size_t>(index)];
        if (!box.Enabled) throw suite::Error(-1, "输入框不可编辑: " + a.Arg(0));
        box.UserFocus();
        box.UserType(a.Rest(1));
        box.UserLeave();
    } else if (a.verb == "close") {
        int16_t cancel = 0, mode = 0;
        ExitForm(cancel, mode);
    } else {
        suite::Form::Act(a);
    }
}

}  // namespace planlist
