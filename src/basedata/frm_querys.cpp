/*
 * Implements the card for one row of qv_xq and the query that gives the list its rows. The card is
 * filled by the list window or by Browse, and Form_Load sets the starting values for a new type.
 * Saving runs through Refused and then one transaction; with typeEditing true the old row is
 * deleted before the new one is inserted. Browsing sets that flag, so a browsed type is saved as
 * an edit. Flags are numbers in the table and the words "是" and "否" on screen, and are converted
 * on each way. Closing the card reloads OwnerList without a condition.
 */
#include "basedata/frm_querys.h"

#include <sstream>

#include "entry/record_checks.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/table_lock_key.h"

namespace basedata {
namespace {

const std::vector<ButtonSpec> kButtons = {
    {"save", "保存", "", "", true, "F6"},      {"sz", "首张", "", "", true, "Ctrl+PgUp"},
    {"shz", "上张", "", "", true, "PgUp"},     {"xz", "下张", "", "", true, "PgDn"},
    {"mz", "末张", "", "", true, "Ctrl+PgDn"}, {"exit", "退出", "", "", true, "Esc"},
};
// Places of the browse buttons in kButtons, counted from 1 after "save": "sz" is 2, "shz" 3, "xz"
// 4 and "mz" 5. They must move with the entries above.
enum Position { kFirst = 2, kPrevious = 3, kNext = 4, kLast = 5 };

// For browsing: the flags come as stored, for IsYes to read, and a null iday comes as 0. The text
// stops before any "where" or "order by", which Browse adds.
const char* kTypeColumns = "select id,cneedid,cneedname,brefpl,buse,cdemo,coalesce(iday,0) iday from qv_xq";

// Null and 0 are no, any other whole number is yes: a stored 2 shows as "是" in the card.
bool IsYes(const suite::FieldValue& flag) { return !flag.IsNull() && WholeNumberOf(flag.Text()) != 0; }

}  // namespace

// Turns the flags into words for the list; a value other than 0 or 1 matches no case and comes out
// null. The condition is an SQL expression without the word "where", inserted as it stands. Rows
// of equal cneedid are kept in a fixed order by id.
suite::Recordset RequirementTypeRows(const entry::Session& session, const std::string& condition) {
    std::string sql =
        "select '' selcol,id,cneedid,cneedname,case brefpl when 0 then '否' when 1 then '是' end as brefpl,"
        "case buse when 0 then '否' when 1 then '是' end as buse,cdemo,iday from qv_xq";
    if (!condition.empty()) sql += " where " + condition;
    sql += " order by cneedid,id";
    return OpenWithLogin(session, sql);
}

FrmQuerys::FrmQuerys(entry::ModuleState& m) : BaseDataForm(m) {
    AddButtons(Toolbar1, kButtons);
    Text1.MaxLength = 3;
    Text2.MaxLength = 50;
    Text3.MaxLength = 100;
    Text4.MaxLength = 3;
    Text4.KeyPress = DigitsOnly;
    for (suite::ComboBox* c : {&Combo1, &Combo2}) {
        // SaveRequirementType, ShowRow and the list window compare or set these exact words, so a
        // changed item text must change there too.
        c->AddItem("是");
        c->AddItem("否");
    }
    // Return walks the card in this order: the days and both combos come before Text3, unlike the
    // numbering of the boxes. CardItems lists the fields in the same order.
    for (const char* name : {"Text1", "Text2", "Text4", "Combo1", "Combo2", "Text3"}) Focus.Add(name);
}

// Sets the values a new type starts with: 0 days, "是" in Combo1 and "否" in Combo2. Whoever opens
// the card for an existing type must fill it after this has run.
void FrmQuerys::Form_Load() {
    BindToolbar();
    entry::OpenSharedConnection(m_.session);
    Text1.Text.clear();
    Text2.Text.clear();
    Text3.Text.clear();
    Text4.Text = "0";
    Text1.Enabled = true;
    Combo1.SetText("是");
    Combo2.SetText("否");
    for (int p = kFirst; p <= kLast; ++p) HXToolbar1.EnableButton(p, true);
    Focus.SetFocus("Text1");
}

void FrmQuerys::Form_Unload() { ReloadOwnerList(); }

void FrmQuerys::ReloadOwnerList() {
    if (!OwnerList) return;
    try {
        // Reads all types, so a filter in force when the card opened no longer narrows the list
        // after it closes.
        suite::Recordset rows = RequirementTypeRows(m_.session);
        OwnerList->ListInitMode = 1;
        OwnerList->SetRecordset(rows);
        OwnerList->SetColumnLayout(GetListColumns(m_.session, "7203", false));
        OwnerList->RefreshList();
        OwnerList->ListTitle = "需求类型";
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

// One handler covers saving and browsing, so a suite::Error that either lets through is shown here
// and goes no further.
void FrmQuerys::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    try {
        if (cButtonId == "save")
            SaveRequirementType();
        else if (cButtonId == "sz" || cButtonId == "shz" || cButtonId == "xz" || cButtonId == "mz")
            Browse(cButtonId);
        else if (cButtonId == "exit")
            Unload();
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

// Returns true when the save must stop, with the reason already told. The cheap checks on the text
// come before the query.
bool FrmQuerys::Refused(const std::string& code, const std::string& name) {
    if (code.empty() || name.empty()) {
        Tell("请检查输入信息是否完整?", suite::MsgIcon::Exclamation);
        return true;
    }
    // Refuses a code whose first byte is outside ASCII; in UTF-8 "需" starts with E9. Later bytes
    // are not looked at. The cast matters where char is signed: E9 would be -23 and the test could
    // not succeed. The emptiness check above makes code[0] a real character.
    if (static_cast<unsigned char>(code[0]) >= 0x80) {
        Tell("需求类型编号不合法!", suite::MsgIcon::Exclamation);
        return true;
    }
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const bool editing = m_.baseDataCards.typeEditing;
    const char* duplicate = editing ? "需求类型名称有重复!" : "需求类型编码或需求类型名称有重复!";
    bool found = true;  // a check that cannot be made refuses the save
    try {
        // When editing, the type's own code is left out, or its unchanged name would count as a
        // duplicate. When adding, a match of either code or name is enough: with A1 named X
        // stored, A1 named Y and B1 named X are both refused.
        auto count = editing ? conn.Scalar("select count(*) from qv_xq where cneedid<>? and cneedname=?", {code, name})
                             : conn.Scalar("select count(*) from qv_xq where cneedid=? or cneedname=?", {code, name});
        found = !count || count->Int() > 0;
    } catch (const suite::Error&) {
        // `found` stays true: a check that cannot be made refuses the save
    }
    if (found) Tell(duplicate);
    return found;
}

void FrmQuerys::SaveRequirementType() {
    // Codes and names are stored without surrounding blanks: a box of blanks counts as empty.
    const std::string code = entry::Trim(Text1.Text), name = entry::Trim(Text2.Text);
    if (Refused(code, name)) return;
    // Whatever is not "否" is stored as 1, the same reading as a double click in the list uses.
    const long long brefpl = Combo1.Text() == "否" ? 0 : 1;
    const long long buse = Combo2.Text() == "否" ? 0 : 1;
    const long long days = WholeNumberOf(Text4.Text);

    // The replaced row and its successor go together: a failed insert keeps the old type.
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    // From here a suite::Error is rolled back and told as translated text. One thrown before this
    // point, such as a failing connection, goes to the caller, which shows it.
    try {
        conn.BeginTrans(suite::TransactionLocks::Keys);
        // Taken inside the transaction and before the first change to the table.
        conn.LockKeys({suite::TableLockKey("qv_xq")});
        if (m_.baseDataCards.typeEditing) conn.Execute("delete from qv_xq where cneedid=?", {code});
        conn.Execute("insert into qv_xq (cneedid,cneedname,brefpl,buse,cdemo,iday) values (?,?,?,?,?,?)",
                     {code, name, brefpl, buse, Text3.Text, days});
        conn.CommitTrans();
    } catch (const suite::Error& e) {
        // The rollback has a try of its own, so its failure cannot replace the error that is to be
        // told.
        try {
            if (conn.InTransaction()) conn.RollbackTrans();
        } catch (const suite::Error&) {
            // the error that led here is the one told below
        }
        Tell(entry::TranslateDbError(m_.errorTexts, e.Description()));
        return;
    }
    Tell("需求类型保存完成！");
    // After an addition the text boxes are reset for the next type, while both combos keep their
    // choice. After an edit the saved type stays on screen.
    if (!m_.baseDataCards.typeEditing) {
        Focus.SetFocus("Text1");
        Text1.Text.clear();
        Text2.Text.clear();
        Text3.Text.clear();
        Text4.Text = "0";
    }
}

// Expects rows selected with kTypeColumns; those of RequirementTypeRows hold words where IsYes
// needs numbers.
void FrmQuerys::ShowRow(const suite::Recordset& rows) {
    Text1.Text = rows.Text("cneedid");
    Text2.Text = rows.Text("cneedname");
    Combo1.SetText(IsYes(rows.Field("brefpl")) ? "是" : "否");
    Combo2.SetText(IsYes(rows.Field("buse")) ? "是" : "否");
    Text3.Text = rows.Text("cdemo");
    Text4.Text = rows.Text("iday");
}

// Moves to another type by code and leaves the card in edit mode with the code locked. A move that
// finds no row keeps the type shown and disables the two buttons of that direction.
void FrmQuerys::Browse(const std::string& key) {
    Text1.Enabled = false;
    m_.baseDataCards.typeEditing = true;
    const std::string shown = Text1.Text;
    auto enable = [this](int a, int b, bool flag) {
        HXToolbar1.EnableButton(a, flag);
        HXToolbar1.EnableButton(b, flag);
    };
    if (key == "sz" || key == "mz") {
        suite::Recordset rows = OpenWithLogin(m_.session, std::string(kTypeColumns) + " order by cneedid,id");
        if (rows.Eof()) return;
        if (key == "mz") rows.MoveLast();
        ShowRow(rows);
        // For "sz" this enables next and last and the line below disables first and previous; "mz"
        // does the opposite.
        enable(kNext, kLast, key == "sz");
        enable(kFirst, kPrevious, key == "mz");
    } else if (key == "xz") {
        suite::Recordset rows =
            OpenWithLogin(m_.session, std::string(kTypeColumns) + " where cneedid>? order by cneedid asc limit 1", {shown});
        if (rows.Eof()) return enable(kNext, kLast, false);
        enable(kFirst, kPrevious, true);
        ShowRow(rows);
    } else {
        suite::Recordset rows =
            OpenWithLogin(m_.session, std::string(kTypeColumns) + " where cneedid<? order by cneedid desc limit 1", {shown});
        if (rows.Eof()) return enable(kFirst, kPrevious, false);
        enable(kNext, kLast, true);
        ShowRow(rows);
    }
}

void FrmQuerys::Form_KeyDown(int KeyCode, int Shift) {
    switch (KeyCode) {
        case kKeyF6:  // whatever the state of the button
            // This call does not pass through HXToolbar1_OnCommand, so it needs the same error
            // handling here.
            try {
                SaveRequirementType();
            } catch (const suite::Error& e) {
                ShowSystemError(e);
            }
            break;
        case suite::kKeyEscape: RefreshListAndClose(); break;
        // Ctrl alone with the paging key jumps to the first or last type; otherwise the card moves
        // by one.
        case suite::kKeyPageUp: HXToolbar1_OnCommand(0, CtrlAlone(Shift) ? "sz" : "shz", ""); break;
        case suite::kKeyPageDown: HXToolbar1_OnCommand(0, CtrlAlone(Shift) ? "mz" : "xz", ""); break;
        case suite::kKeyReturn: Focus.SendTab(); break;
        default: break;
    }
}

std::vector<CardItem> FrmQuerys::CardItems() const {
    return {{"cneedid", "Text1", "需求类型编码", Text1.Enabled ? "" : "修改时编码不可改", Text1.Text},
            {"cneedname", "Text2", "需求类型名称", "", Text2.Text},
            {"iday", "Text4", "超期天数", "", Text4.Text},
            {"brefpl", "Combo1", "平衡库存", "", Combo1.Text()},
            {"buse", "Combo2", "停用", "", Combo2.Text()},
            {"cdemo", "Text3", "备注", "", Text3.Text}};
}

// Takes the verb "head" with a field name and a value, and returns false for any other verb. Boxes
// are typed into and combos choose among their items; a value that is not accepted throws, so the
// caller learns that nothing was entered.
bool FrmQuerys::ActOwn(const suite::FormAction& a) {
    if (a.verb != "head") return false;
    const std::string control = NamedControl(a.Arg(0)), value = a.Rest(1);
    auto box = [&](suite::TextBox& b) {
        // The focus moves first, as it would for a user who enters the field before typing.
        Focus.SetFocus(control);
        if (!TypeInto(b, value)) throw suite::Error(-1, "不可编辑: " + a.Arg(0));
    };
    auto combo = [&](suite::ComboBox& c) {
        Focus.SetFocus(control);
        if (!c.UserChoose(value)) throw suite::Error(-1, "没有这一项: " + value);
    };
    if (control == "Text1")
        box(Text1);
    else if (control == "Text2")
        box(Text2);
    else if (control == "Text3")
        box(Text3);
    else if (control == "Text4")
        box(Text4);
    else if (control == "Combo1")
        combo(Combo1);
    else
        combo(Combo2);
    return true;
}

std::string FrmQuerys::Draw() const {
    std::ostringstream out;
    // The mode word reads the flag that decides how a save is done, so it also changes to "修改"
    // after browsing.
    out << "[" << Caption() << "] " << (m_.baseDataCards.typeEditing ? "修改" : "增加") << "\n" << HXToolbar1.Draw();
    out << DrawCardItems();
    return out.str();
}

}  // namespace basedata
