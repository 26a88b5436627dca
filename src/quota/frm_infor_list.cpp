/*
 * Lists quota lines and changes or opens the quotas behind them. Each load joins the filter's
 * condition with the user's department grant, so a new condition shows only after LoadQuotaList
 * has run. The batch commands work from the marked rows, but change whole quotas: they gather the
 * ids, lock the keys, update within one transaction and then read the list again. Opening a quota
 * goes through the portal, which gets a command line carrying the quota's id.
 */
#include "quota/frm_infor_list.h"

#include <exception>
#include <set>

#include "db/right_ids.h"
#include "entry/batch_counts.h"
#include "entry/command_right.h"
#include "entry/filter_result.h"
#include "entry/notify.h"
#include "entry/right_refusal.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/voucher_list_buttons.h"
#include "quota/department_rights.h"
#include "quota/quota_locks.h"
#include "suite/base/error.h"
#include "suite/console/interaction.h"
#include "suite/db/sql_text.h"
#include "suite/services/services.h"

namespace quota {
namespace {

constexpr const char* kTitle = "部门费用定额列表";

}  // namespace

FrmInforList::FrmInforList(entry::ModuleState& m)
    : entry::ListWindow(m,
                        entry::ListSettings{.windowKey = "FrmInforList_key",
                                            .caption = kTitle,
                                            .layoutKey = "7701",
                                            .helpTopic = "部门费用定额列表.htm",
                                            .unloadRight = db::right::kQuotaList,
                                            .listDataMode = 2,
                                            .failuresTranslated = true,
                                            .fileStem = "quota-list"},
                        entry::VoucherListButtons(false)) {
    // A double click and the command "lc" share one procedure, so both make the same right check.
    VL1.events.RowDblClick = [this] { VL1_RowDblClick(); };
}

void FrmInforList::Form_Load() {
    HXToolbar1.PortalObject = m_.session.business;
    initHXToolbar();
    LoadQuotaList();
}

// Only the lines of the user's departments are listed.
void FrmInforList::LoadQuotaList() {
    // The brackets keep an "or" in the filter from reaching past the department condition appended
    // next: "a or b" becomes "(a or b)" before the grant is added. A blank filter becomes "1=1",
    // which leaves the grant something to follow.
    std::string where = entry::Trim(m_strWhere).empty() ? std::string("1=1") : suite::Bracket(entry::Trim(m_strWhere));
    LoadRows(where + QuotaDepartmentGrant(m_.session).WhereText(), "autoid", "v_qv_informationlist");
    SetColumnFormats();
}

void FrmInforList::SetColumnFormats() {
    VL1.SetColumnLayout(GetColumnSetting(false));
    VL1.SetColumnFormat("imoney", "0.00");
    VL1.RefreshList();
    VL1.ListTitle = kTitle;
}

bool FrmInforList::RunOwnCommand(const std::string& cButtonId) {
    if (cButtonId == "refresh") {
        LoadQuotaList();
        SetColumnFormats();
    } else if (cButtonId == "filter") {
        Filter();
    } else if (cButtonId == "filterconfig") {
        FilterSetup();
    } else if (cButtonId == "lc") {
        VL1_RowDblClick();
    } else if (cButtonId == "pcheck") {
        BatchVerify(true);
    } else if (cButtonId == "puncheck") {
        BatchVerify(false);
    } else {
        // False reports that the command is none of this window's own.
        return false;
    }
    return true;
}

void FrmInforList::Filter() {
    m_.session.Require({entry::SessionMember::Login, entry::SessionMember::Services});
    auto filter = m_.session.services->NewGeneralFilter();
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, "部门费用定额");
    // A cancelled filter leaves the earlier condition, its summary and the listed rows as they
    // were.
    if (!chosen.confirmed) return;
    m_strFilterText = chosen.text;
    m_strWhere = chosen.where;
    LoadQuotaList();
}

void FrmInforList::FilterSetup() {
    m_.session.Require({entry::SessionMember::Login, entry::SessionMember::Services});
    auto filter = m_.session.services->NewGeneralFilter();
    entry::ShowGeneralFilterSetup(*filter, *m_.session.login, "部门费用定额", "ST", m_strFilterText);
}

// Passes through the marked rows once, in either direction. Refusals concern single quotas and are
// collected for the closing notice, while an exception abandons the whole batch.
void FrmInforList::BatchVerify(bool verify) {
    // The list changes quotas as the quota voucher does, under the voucher's rights.
    entry::CommandRight right(m_.session, verify ? db::right::kQuotaVerify : db::right::kQuotaUnverify);
    if (!right.Claim()) return;
    const std::vector<int> marked = MarkedRows();
    if (marked.empty()) return entry::Notify(m_.session, "没有选择记录!");
    if (!verify && !entry::AskYesNo(m_.session, "确认要弃审选择的记录吗?")) return;
    m_.session.Require({entry::SessionMember::Login});
    const std::string user = m_.session.login->cUserName();
    const std::string date = suite::CanonicalDateText(m_.session.login->curdate());
    suite::Connection& conn = Conn();
    // All marked quotas or none. A quota another station moved to the other state (or deleted)
    // after the list was read, or one that also holds lines of departments the user may not write
    // (the list shows only his), is left as it stands and named in the closing notice, which
    // says "完成" only when the batch changed quotas and refused none.
    entry::BatchRefusals refusals(verify ? "已审核" : "已弃审", verify ? "选择记录已批量审核完成!" : "选择记录已批量弃审完成!");
    try {
        // The grant is read once, before the transaction, so every quota of the batch is judged by
        // the same departments.
        const DepartmentGrant grant = QuotaDepartmentGrant(m_.session);
        entry::Transaction tx(conn, suite::TransactionLocks::Keys);
        // The ids of all marked rows are gathered first, so that the keys are locked in one call
        // before any quota is changed. An id may occur several times here, once for each marked
        // line.
        std::vector<long long> ids;
        for (int row : marked)
            if (auto id = entry::WholeNumber(Cell(row, "id"))) ids.push_back(*id);
        LockQuotaKeys(conn, StoredQuotaKeys(conn, ids));
        std::set<std::string> done;  // a quota's lines share its header: one change per quota
        for (int row : marked) {
            VL1.SetCurrentRow(row);
            // This is the state as the list last read it; the update below tests the stored state
            // again.
            const bool verified = !entry::Trim(Cell(row, "verify")).empty();
            const std::string id = entry::Trim(Cell(row, "id"));
            // With marked rows of the quotas 7, 7 and 9, all unverified, verifying runs two
            // updates: the second 7 is already in `done`. The id is entered before the grant is
            // tested, so a refused quota is named once too.
            if (verified == verify || !done.insert(id).second) continue;
            if (!QuotaWithinGrant(conn, grant, entry::IdParam(id))) {
                refusals.Refuse(Cell(row, "ccode"), "]含有其他部门的定额,没有该部门的数据权限, 未作修改!");
                continue;
            }
            // The state test in the "where" makes check and change one statement. A quota that is
            // already in the wanted state keeps its verifier and date, and the count comes back as
            // 0.
            const long long changed =
                verify ? conn.Execute("update qv_information set verify = ?, verifydate = ?"
                                      " where id = ? and coalesce(trim(verify), '') = ''",
                                      {user, date, entry::IdParam(id)})
                       : conn.Execute("update qv_information set verify = null, verifydate = null"
                                      " where id = ? and coalesce(trim(verify), '') <> ''",
                                      {entry::IdParam(id)});
            if (changed == 0)
                refusals.Refuse(Cell(row, "ccode"), verify ? "]已被他人审核或删除, 未作修改!" : "]已被他人弃审或删除, 未作修改!");
            else
                refusals.Done();
        }
        // Refused quotas do not hold back the others: what was changed is stored together here. An
        // exception leaves the block before this line, so the transaction ends without a commit.
        tx.Commit();
    } catch (const std::exception& e) {
        // Nothing was changed; the marks stay for another try.
        return entry::NotifyFailure(m_, verify ? "批量审核" : "批量弃审", e);
    }
    // The notice must not end in blank lines, so every trailing line break is cut, two characters
    // at a time.
    std::string text = refusals.Text();
    while (text.ends_with("\r\n")) text.resize(text.size() - 2);
    entry::Notify(m_.session, text);
    // The reload brings in the new states, on which the next batch relies when it passes over
    // rows.
    LoadQuotaList();
    SetColumnFormats();
}

void FrmInforList::VL1_RowDblClick() {
    if (VL1.RowCount() < 2) return;
    const std::string id = entry::Trim(Cell(VL1.CurrentRow(), "id"));
    // Without an id there is no quota to open, and without the portal nothing to open it with;
    // both end silently.
    if (id.empty() || !m_.session.business) return;
    // The right is asked for before the portal is called, so a refusal is told in the list and no
    // window is opened. A missing login is answered the same way.
    if (!m_.session.login || !m_.session.login->TaskExec(db::right::kQuota, -1))
        return entry::TellRightRefused(m_.session, db::right::kQuota);
    std::string command = suite::BuildPortalCommandLine("KY33", "部门费用定额", "WT", db::right::kQuota, id);
    m_.session.business->RunCommand(command);
}

}  // namespace quota
