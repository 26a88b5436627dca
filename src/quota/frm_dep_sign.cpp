/*
 * A list window in which departments are marked as expense departments or have that mark
 * withdrawn. RunOwnCommand receives the button ids; signing and cancelling collect the ticked rows
 * through MarkedCodes, change qv_depsign in one transaction under a shared key lock, and reload
 * the list after the commit. The condition in m_strWhere is kept between commands, so each reload
 * shows the departments of the last confirmed filter.
 */
#include "quota/frm_dep_sign.h"

#include <exception>

#include <pugixml.hpp>

#include "db/right_ids.h"
#include "entry/column_layouts.h"
#include "entry/filter_result.h"
#include "entry/notify.h"
#include "entry/record_checks.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "quota/quota_locks.h"
#include "suite/base/error.h"
#include "suite/console/interaction.h"
#include "suite/db/xml_document.h"
#include "suite/services/services.h"

namespace quota {
namespace {

// RunOwnCommand compares the first text of an entry; it handles refresh, filter, sign and cancel
// and returns false for the others.
const std::vector<entry::ListButton> kButtons = {
    {"print", "打印", "", true, "print", "ICOMMON"},
    {"printview", "预览", "", true, "print preview", "ICOMMON"},
    {"export", "输出", "", true, "Submit for approve", "ICOMMON"},
    {"filter", "过滤", "F3过滤", true, "filter", "ICOMMON"},
    {"seek", "定位", "", true, "location", "ICOMMON"},
    {"selectall", "全选", "选择所有记录", true, "Select all", "IEDIT"},
    {"selectno", "全消", "取消所有记录选择", true, "Select none", "IEDIT"},
    {"sign", "指定", "指定费用部门", true, "effect", "IEDIT"},
    {"cancel", "撤消", "撤消费用部门指定", true, "only read", "IEDIT"},
    {"column", "栏目", "Ctrl+M栏目", true, "column", "ICOMMON"},
    {"refresh", "刷新", "Ctrl+R刷新", true, "refresh", "ICOMMON"},
    {"help", "帮助", "F1帮助", true, "help", "ICOMMON"},
    {"exit", "退出", "", true, nullptr, nullptr, entry::kExitButtonTag},
};

constexpr const char* kNoneMarked = "没有选择记录,请选择!";
constexpr const char* kSignCaption = "是否费用部门";

}  // namespace

// Returns an empty text when the department may be designated, else the message line. With "01"
// designated, "0102" is refused because "01" is its leading part; with "0102" designated, "01" is
// refused because the other code begins with it. A row whose ctype is null does not count as
// designated.
std::string DesignationRefusal(suite::Connection& conn, const std::string& code) {
    // Other designated departments whose code begins with this one (lower departments) or is a
    // leading part of it (upper departments).
    auto count = conn.Scalar(
        "select count(cdepcode) from QV_DepSign where coalesce(ctype,0)=1 and cdepcode<>?"
        " and (cdepcode like ? escape '\\' or cdepcode=substr(?,1,length(cdepcode)))",
        {code, entry::LikePrefix(code), code});
    if (!count || count->Int() == 0) return {};
    // The message starts with a line break because SignDepartments joins the refusals of several
    // departments into one text.
    return "\r\n部门[" + code + "]无法指定,不能将同一类部门的不同级次同时指定费用部门!";
}

FrmDepSign::FrmDepSign(entry::ModuleState& m)
    : entry::ListWindow(m,
                        entry::ListSettings{.windowKey = "FrmDepSign_key",
                                            .caption = "费用部门指定",
                                            .layoutKey = "7771",
                                            .helpTopic = "费用部门指定.htm",
                                            .unloadRight = db::right::kExpenseDepartments,
                                            .listDataMode = 0,
                                            .failuresTranslated = true},
                        kButtons) {}

void FrmDepSign::Form_Load() {
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    m_strWhere.clear();  // the first list shows every department
    LoadDepList();
}

void FrmDepSign::LoadDepList() {
    LoadRows(m_strWhere, "cdepcode", "v_qv_depsign");
    RedrawDepList();
}

bool FrmDepSign::RunOwnCommand(const std::string& cButtonId) {
    if (cButtonId == "refresh") {
        LoadDepList();
        RedrawDepList();
    } else if (cButtonId == "filter") {
        Filter();
    } else if (cButtonId == "sign") {
        SignDepartments();
    } else if (cButtonId == "cancel") {
        CancelDepSign();
    } else {
        return false;
    }
    return true;
}

void FrmDepSign::SetDepSignColumns() {
    pugi::xml_document layout;
    suite::LoadXml(layout, GetColumnSetting(false));
    // Both changes are made to a parsed copy of the layout and reach the list only through
    // SetColumnLayout at the end.
    entry::SetOnlyColModify(layout, kSignCaption);
    entry::SetColRefer(layout, kSignCaption, "0", 2);
    VL1.SetColumnLayout(suite::XmlText(layout));
}

void FrmDepSign::Filter() {
    m_.session.Require({entry::SessionMember::Login, entry::SessionMember::Services});
    auto filter = m_.session.services->NewGeneralFilter();
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, "费用部门");
    // Leaving the dialog unconfirmed keeps the earlier filter text and condition, and the list is
    // not read again.
    if (!chosen.confirmed) return;
    m_strFilterText = chosen.text;
    m_strWhere = chosen.where;
    LoadDepList();
}

std::optional<std::vector<std::string>> FrmDepSign::MarkedCodes() {
    std::vector<std::string> codes;
    for (int row : MarkedRows()) codes.push_back(entry::Trim(Cell(row, "cdepcode")));
    if (codes.empty()) {
        entry::Notify(m_.session, kNoneMarked);
        // The user has been told by now, so callers return without a message of their own.
        return std::nullopt;
    }
    return codes;
}

void FrmDepSign::SignDepartments() {
    // Fewer than two rows means there is no data row.
    if (VL1.RowCount() < 2) return;
    std::optional<std::vector<std::string>> codes = MarkedCodes();
    if (!codes) return;
    std::string refusals;
    try {
        suite::Connection& conn = Conn();
        entry::Transaction tx(conn, suite::TransactionLocks::Keys);
        // Taken before the first check, and CancelDepSign takes the same key. Without it two
        // stations could both pass the check for "01" and "0102" and then both insert.
        conn.LockKeys({DepartmentSignLockKey()});
        for (const std::string& code : *codes) {
            // Skipping here avoids a second row and lets a mixed selection of old and new
            // departments go through.
            if (entry::RecordExistsOn(conn, code, "qv_depsign", "cdepcode")) continue;  // designated already
            // The check runs inside the transaction and sees the rows inserted earlier in this
            // loop, so ticking "01" and "0102" together is refused as well.
            const std::string refusal = DesignationRefusal(conn, code);
            if (!refusal.empty()) {
                refusals += refusal;
                // The loop goes on after a refusal so that one message can name every refused
                // department.
                continue;
            }
            conn.Execute("insert into qv_depsign (cdepcode, ctype) values (?, 1)", {code});
        }
        // One refused department and nothing of the command stays.
        if (!refusals.empty()) {
            // Rolled back before the message, so the transaction is not left open while the user
            // reads it.
            tx.Rollback();
            return entry::Notify(m_.session, refusals);
        }
        tx.Commit();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        return entry::NotifyFailure(m_, "指定费用部门", e);
    }
    LoadDepList();
}

void FrmDepSign::CancelDepSign() {
    if (VL1.RowCount() < 2) return;
    std::optional<std::vector<std::string>> codes = MarkedCodes();
    if (!codes) return;
    // Asked before the transaction begins, so no lock is held while the question waits for an
    // answer.
    if (!entry::AskYesNo(m_.session, "已使用费用部门不能撤消,确认要撤消选择的费用部门指定吗?")) return;
    try {
        suite::Connection& conn = Conn();
        entry::Transaction tx(conn, suite::TransactionLocks::Keys);
        conn.LockKeys({DepartmentSignLockKey()});
        for (const std::string& code : *codes) {
            // A department that a quota uses is passed over without a message and the rest are
            // still withdrawn; unlike signing, this command is not all or nothing.
            if (entry::RecordExistsOn(conn, code, "qv_informations", "cdepcode")) continue;  // a quota uses it
            conn.Execute("delete from qv_depsign where cdepcode = ?", {code});
        }
        tx.Commit();
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        return entry::NotifyFailure(m_, "撤消费用部门指定", e);
    }
    // Reached only after the commit; a failure returns above and leaves the list as it was shown.
    LoadDepList();
}

}  // namespace quota
