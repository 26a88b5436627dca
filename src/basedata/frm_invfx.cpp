/*
 * Implements the card for one row of qv_invfx and the query and display functions that the list
 * window shares with it. The card is filled from a list row by EditRow, from the database by
 * Browse, or by the user after Form_Load has emptied it. SaveIndicator first lets Refused check
 * the input, then writes in one transaction. The indicatorEditing flag decides both which
 * duplicates are looked for and whether an old row is deleted first. Closing the card puts a
 * fresh, unfiltered set of rows into OwnerList.
 */
#include "basedata/frm_invfx.h"

#include <sstream>

#include "entry/record_checks.h"
#include "entry/text.h"
#include "suite/base/error.h"
#include "suite/db/table_lock_key.h"

namespace basedata {
namespace {

const std::vector<ButtonSpec> kButtons = {
    {"save", "保存"},
    {"first", "首张"},
    {"preview", "上张"},
    {"next", "下张"},
    {"last", "末张"},
    {},
    {"deletearow", "删行", "", "", false},
    {},
    {"exit", "退出"},
};
// Places of the browse buttons in kButtons, counted from 1: "save" is 1, "first" 2, "last" 5.
// Moving an entry in that list means changing these numbers, or EnableButton will switch the wrong
// button.
enum Position { kFirst = 2, kPrevious = 3, kNext = 4, kLast = 5 };

// Called from a catch block, so it lets no suite::Error out. The transaction is tested first
// because the failure may have come before one was begun.
void RollBack(suite::Connection& conn) {
    try {
        if (conn.InTransaction()) conn.RollbackTrans();
    } catch (const suite::Error&) {
        // the error that led here is the one told; a failed rollback undoes the same
    }
}

}  // namespace

// The condition is an SQL expression without the word "where": cfxcode>'05' becomes "... where
// cfxcode>'05' order by cfxcode". It is inserted as it stands, and an empty one selects every row.
suite::Recordset IndicatorRows(const entry::Session& session, suite::Connection* conn, const std::string& condition) {
    std::string sql = "select '' selcol,* from qv_invfx";
    if (!condition.empty()) sql += " where " + condition;
    sql += " order by cfxcode";
    return conn ? conn->Query(sql) : OpenWithLogin(session, sql);
}

void ShowIndicatorRows(const entry::Session& session, suite::ListControl& list, suite::Recordset& rows) {
    list.ListInitMode = 1;
    list.SetRecordset(rows);
    // The same layout key as in the list window's settings; if the two differ, the columns change
    // when the card closes.
    list.SetColumnLayout(GetListColumns(session, "qv11", false));
    list.RefreshList();
    list.ListTitle = "材料分项指标";
}

FrmInvFx::FrmInvFx(entry::ModuleState& m) : BaseDataForm(m) {
    AddButtons(Toolbar1, kButtons);
    TxtCode.MaxLength = 10;
    TxtName.MaxLength = 50;
    RefMemo.SetRefKind(suite::refKindPlainText);
    RefMemo.MaxLength = 100;
    RefMemo.badstr = suite::kRefusedCharacters;
    RefMemo.ButtonVisible = false;
    RefMemo.events.RefKeyDown = [this](int& keyCode, int) {
        // Return moves on from the memo as it does elsewhere in the card through Form_KeyDown.
        if (keyCode == suite::kKeyReturn) Focus.SendTab();
    };
    for (const char* name : {"TxtCode", "TxtName", "RefMemo"}) Focus.Add(name);
}

// Puts the card into the state for a new indicator, with the code open for typing and all four
// browse buttons enabled. It does not touch indicatorEditing; that is left to whoever opens the
// card.
void FrmInvFx::Form_Load() {
    BindToolbar();
    RefMemo.SetSite(SiteOf(m_.session));
    TxtCode.Text.clear();
    TxtName.Text.clear();
    RefMemo.SetText("");
    TxtCode.Enabled = true;
    for (int p = kFirst; p <= kLast; ++p) HXToolbar1.EnableButton(p, true);
    Focus.SetFocus("TxtCode");
}

void FrmInvFx::Form_Unload() {
    if (!OwnerList) return;
    try {
        // No condition is passed, so a list that was filtered when the card opened shows all
        // indicators afterwards.
        suite::Recordset rows = IndicatorRows(m_.session, &entry::OpenSharedConnection(m_.session));
        ShowIndicatorRows(m_.session, *OwnerList, rows);
    } catch (const suite::Error& e) {
        ShowSystemError(e);
    }
}

void FrmInvFx::HXToolbar1_OnCommand(int, const std::string& cButtonId, const std::string&) {
    if (cButtonId == "exit") {
        Unload();
    } else if (cButtonId == "first" || cButtonId == "preview" || cButtonId == "next" || cButtonId == "last") {
        try {
            Browse(cButtonId);
        } catch (const suite::Error&) {
            // Browsing that fails leaves the card as it was.
        }
    } else if (cButtonId == "save") {
        // Needs no handler here, since SaveIndicator catches suite::Error and tells it itself.
        SaveIndicator();
    }
}

void FrmInvFx::EditRow(const suite::ListControl& list, int row) {
    auto cell = [&](const char* field) {
        int col = list.ColIndex(field);
        // A column missing from the list gives an empty text instead of a read at index -1.
        return col < 0 ? std::string() : list.CellText(row, col);
    };
    // Loading has to come before the filling: Form_Load empties the three boxes and enables the
    // code, and would undo the lines below if it ran after them.
    EnsureLoaded();
    m_.baseDataCards.indicatorEditing = true;
    TxtCode.Text = cell("cfxcode");
    TxtName.Text = cell("cfxname");
    RefMemo.SetText(cell("cmemo"));
    TxtCode.Enabled = false;
    ShowModal(m_.session, *this);
}

// Returns true when the save must stop, after telling the user why. Empty input is refused before
// any query is made; a database error is left to the caller, SaveIndicator, to catch.
bool FrmInvFx::Refused(const std::string& code, const std::string& name) {
    if (code.empty()) {
        Tell("材料分项指标编码不能为空，请输入完整!", suite::MsgIcon::Exclamation);
        return true;
    }
    if (name.empty()) {
        Tell("材料分项指标名称不能为空，请输入完整!", suite::MsgIcon::Exclamation);
        return true;
    }
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    if (m_.baseDataCards.indicatorEditing) {
        // The row's own code is left out: with 01 named A, saving 01 again as A passes, while
        // saving 02 as A is refused. Without cfxcode<>? no unchanged name could be saved.
        auto count = conn.Scalar("select count(*) from qv_invfx where cfxcode<>? and cfxname=?", {code, name});
        if (count && count->Int() > 0) {
            Tell("档案名称有重复!");
            return true;
        }
    } else {
        // A new indicator may repeat neither: with 01 named A stored, both 01 named B and 02 named
        // A are refused.
        auto count = conn.Scalar("select count(*) from qv_invfx where cfxcode=? or cfxname=?", {code, name});
        if (count && count->Int() > 0) {
            Tell("档案编码或名称有重复!");
            return true;
        }
    }
    return false;
}

void FrmInvFx::SaveIndicator() {
    // Codes and names are stored without surrounding blanks: a box of blanks counts as empty.
    const std::string code = entry::Trim(TxtCode.Text), name = entry::Trim(TxtName.Text);
    // Stays null until the checks have passed, so a failure inside Refused is told without a
    // rollback.
    suite::Connection* conn = nullptr;
    try {
        if (Refused(code, name)) return;
        conn = &entry::OpenSharedConnection(m_.session);
        conn->BeginTrans(suite::TransactionLocks::Keys);
        conn->LockKeys({suite::TableLockKey("qv_invfx")});
        // Editing replaces the row. The code box is disabled in that mode, so the code deleted
        // here is the one inserted next; if the insert fails, the rollback brings the old row
        // back.
        if (m_.baseDataCards.indicatorEditing) conn->Execute("delete from qv_invfx where cfxcode=?", {code});
        conn->Execute("insert into qv_invfx (cfxcode,cfxname,cmemo,cfxreserve) values (?,?,?,null)",
                      {code, name, RefMemo.Text()});
        conn->CommitTrans();
    } catch (const suite::Error& e) {
        // The rollback comes before the message, so no transaction stays open while the user reads
        // it.
        if (conn) RollBack(*conn);
        Tell(entry::TranslateDbError(m_.errorTexts, e.Description()));
        return;
    }
    Tell("数据保存完成！");
    // After an addition the card is emptied for the next indicator; after an edit it keeps showing
    // the saved one.
    if (!m_.baseDataCards.indicatorEditing) {
        Focus.SetFocus("TxtCode");
        TxtCode.Text.clear();
        TxtName.Text.clear();
        RefMemo.SetText("");
    }
}

// Shows another indicator and puts the card into edit mode, so a following save replaces the row
// shown. The two neighbour queries start from the code in the box.
void FrmInvFx::Browse(const std::string& key) {
    TxtCode.Enabled = false;
    m_.baseDataCards.indicatorEditing = true;
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    auto enable = [this](int a, int b, bool flag) {
        HXToolbar1.EnableButton(a, flag);
        HXToolbar1.EnableButton(b, flag);
    };
    suite::Recordset rows;
    if (key == "first" || key == "last") {
        rows = conn.Query("select * from qv_invfx order by cfxcode");
        if (rows.Eof()) return;
        if (key == "last") rows.MoveLast();
        // For "first" this enables next and last, and the line below disables first and previous;
        // for "last" it is the reverse.
        enable(kNext, kLast, key == "first");
        enable(kFirst, kPrevious, key == "last");
    } else if (key == "next") {
        // The nearest higher code: from 03 among 01, 03 and 07 this finds 07, and the query for
        // "preview" finds 01. Reaching 07 leaves "next" enabled; the press after that finds no
        // row, disables it and keeps 07 shown.
        rows = conn.Query("select * from qv_invfx where cfxcode>? order by cfxcode asc limit 1", {TxtCode.Text});
        if (rows.Eof()) return enable(kNext, kLast, false);
        enable(kFirst, kPrevious, true);
    } else {
        rows = conn.Query("select * from qv_invfx where cfxcode<? order by cfxcode desc limit 1", {TxtCode.Text});
        if (rows.Eof()) return enable(kFirst, kPrevious, false);
        enable(kNext, kLast, true);
    }
    TxtCode.Text = rows.Text("cfxcode");
    TxtName.Text = rows.Text("cfxname");
    RefMemo.SetText(rows.Text("cmemo"));
}

void FrmInvFx::Form_KeyDown(int KeyCode, int Shift) {
    switch (KeyCode) {
        case kKeyF6: SaveIndicator(); break;
        case suite::kKeyEscape: RefreshListAndClose(); break;
        // The paging keys go through the toolbar handler, so they share its treatment of failed
        // browsing.
        case suite::kKeyPageUp: HXToolbar1_OnCommand(0, CtrlAlone(Shift) ? "first" : "preview", ""); break;
        case suite::kKeyPageDown: HXToolbar1_OnCommand(0, CtrlAlone(Shift) ? "last" : "next", ""); break;
        case suite::kKeyReturn: Focus.SendTab(); break;
        default: break;
    }
}

std::vector<CardItem> FrmInvFx::CardItems() const {
    // The hint follows the box's Enabled state, not the editing flag.
    return {{"cfxcode", "TxtCode", "材料分项指标编码", TxtCode.Enabled ? "" : "修改时编码不可改", TxtCode.Text},
            {"cfxname", "TxtName", "材料分项指标名称", "", TxtName.Text},
            {"cmemo", "RefMemo", "备注", "", RefMemo.Text()}};
}

// Handles the verb "head": the first argument names the field, the rest is the text to type. Other
// verbs return false for the caller to deal with. A name that is neither TxtCode nor TxtName ends
// at the memo.
bool FrmInvFx::ActOwn(const suite::FormAction& a) {
    if (a.verb != "head") return false;
    const std::string control = NamedControl(a.Arg(0)), value = a.Rest(1);
    Focus.SetFocus(control);
    const bool typed = control == "TxtCode"   ? TypeInto(TxtCode, value)
                       : control == "TxtName" ? TypeInto(TxtName, value)
                                              : RefMemo.UserType(value);
    if (!typed) throw suite::Error(-1, "不可编辑: " + a.Arg(0));
    return true;
}

std::string FrmInvFx::Draw() const {
    std::ostringstream out;
    // The mode word comes from the same flag that SaveIndicator reads, so it tells what a save
    // would do.
    out << "[" << Caption() << "] " << (m_.baseDataCards.indicatorEditing ? "修改" : "增加") << "\n" << HXToolbar1.Draw();
    out << DrawCardItems();
    return out.str();
}

}  // namespace basedata
