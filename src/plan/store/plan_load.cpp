// Loading a plan into the voucher control: by the module-wide id and opening mode, again after
// a change, or by id within the user's departments. Each load reads through a connection of its
// own, so it sees what is committed and never the shared connection's open transaction.
#include <exception>
#include <vector>

#include "entry/notify.h"
#include "entry/shared_lookups.h"
#include "entry/store_support.h"
#include "entry/voucher_read.h"
#include "entry/xml_rows.h"
#include "plan/store/department_rights.h"
#include "plan/store/plan_voucher.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

using entry::IdParam;

// The plan lines carry the header's columns too; only the header view has cdepcode, so the
// department condition needs no table name. Lines come in the order they were added: a server keeps no order
// of its own (an edited line would move to the end).
std::string HeadByIdSql(const std::string& rightWhere) {
    return "select *, '' as editprop from qv_materialappm where id = ?" + rightWhere + " limit 1";
}
std::string BodyByIdSql(const std::string& rightWhere) {
    return "select *, '' as editprop from qv_materialappd, qv_materialappm"
           " where qv_materialappm.id = qv_materialappd.id and qv_materialappm.id = ?" +
           rightWhere + " order by qv_materialappd.autoid limit 5000";
}
constexpr const char* kHeadColumnsOnly = "select *, '' as editprop from qv_materialappm limit 0";
constexpr const char* kBodyColumnsOnly =
    "select *, '' as editprop from qv_materialappd, qv_materialappm"
    " where qv_materialappm.id = qv_materialappd.id limit 0";

}  // namespace

PlanVoucher::PlanVoucher(entry::ModuleState& m, PlanWindowHooks& hooks) : m_(m), hooks_(hooks) {
    if (m_.session.login) {
        m_strConn = m_.session.login->HxDbName();
        ctlVoucher1.SetLoginObj(m_.session.login);
    }
}

std::string PlanVoucher::ConnectionText() const {
    if (!m_strConn.empty() || !m_.session.login) return m_strConn;
    return m_.session.login->HxDbName();
}

bool PlanVoucher::LoadInto(pugi::xml_document& head, pugi::xml_document& body, const suite::Params& headParams,
                           const suite::Params& bodyParams) {
    if (!entry::ReadAndShowVoucher(m_, {ConnectionText(), m_strHeadSql, headParams, m_strBodySql, bodyParams},
                                   ctlVoucher1, head, body, m_rsHead, m_rsBody,
                                   [this](pugi::xml_document& lines) { RefreshCurrentStock(lines); }))
        return false;
    ShowFlagsAsText();
    return true;
}

// A line's current stock is the stock of now whenever the plan is read, not of when it was typed.
void PlanVoucher::RefreshCurrentStock(pugi::xml_document& body) {
    try {
        std::vector<std::string> codes;
        for (pugi::xml_node row : suite::SelectRows(body))
            if (std::string code = suite::AttributeText(row, "cinvcode"); !code.empty()) codes.push_back(code);
        if (codes.empty()) return;
        const auto stocks = entry::CurrentStocksOf(*suite::OpenConnection(ConnectionText()), codes);
        for (pugi::xml_node row : suite::SelectRows(body)) {
            const std::string code = suite::AttributeText(row, "cinvcode");
            if (!code.empty()) suite::SetAttribute(row, "icurreq", stocks.at(code).ToString());
        }
    } catch (const std::exception& e) {
        entry::NotifyFailure(m_, "现存量", e);  // the lines keep the stock they were saved with
    }
}

// The flag bappend reaches the control as "True"/"False"; the plan shows it as 是/否, which the
// builders turn back into 1/0.
void PlanVoucher::ShowFlagsAsText() {
    try {
        std::string flag = ctlVoucher1.headerText("bappend");
        if (flag == "False") {
            ctlVoucher1.SetHeaderText("bappend", "否");
        } else if (flag == "True") {
            ctlVoucher1.SetHeaderText("bappend", "是");
        }
    } catch (const std::exception&) {
        // the flag keeps the text it came with
    }
}

// Every load of a stored plan keeps to the user's departments. Without readable rights the
// selects give the columns only and the user is told why.
bool PlanVoucher::SelectByIdUnderRights(const std::string& id, suite::Params& params) {
    m_strRightWhere.clear();
    m_rightParams.clear();
    params.clear();
    std::string why;
    std::optional<DepartmentCondition> condition = PlanDepartmentCondition(m_.session, why);
    if (!condition) {
        m_strHeadSql = kHeadColumnsOnly;
        m_strBodySql = kBodyColumnsOnly;
        entry::Notify(m_.session, RightsUnreadableText(why));
        return false;
    }
    m_strRightWhere = condition->where;
    m_rightParams = condition->params;
    m_strHeadSql = HeadByIdSql(m_strRightWhere);
    m_strBodySql = BodyByIdSql(m_strRightWhere);
    params = {IdParam(id)};
    params.insert(params.end(), m_rightParams.begin(), m_rightParams.end());
    return true;
}

bool PlanVoucher::StoredButHidden(const std::string& id) {
    if (suite::RowAt(ctlVoucher1.HeaderDom(), 0)) return false;
    try {
        auto stored = suite::OpenConnection(ConnectionText())
                          ->Scalar("select count(*) from qv_MaterialAppVouch where id = ?", {IdParam(id)});
        return stored && stored->Int() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void PlanVoucher::SetVoucherData(const entry::VoucherOpening& opening) {
    suite::Params params;
    pugi::xml_document head, body;
    if (!opening.ById()) {
        m_strHeadSql = kHeadColumnsOnly;
        m_strBodySql = kBodyColumnsOnly;
        LoadInto(head, body, params, params);
        return;
    }
    const bool readable = SelectByIdUnderRights(opening.voucherId, params);
    // Opened by id (command line, list, tracking, another module): say why nothing is shown. A read
    // that failed has said so, and nothing more is known.
    if (LoadInto(head, body, params, params) && readable && !suite::RowAt(ctlVoucher1.HeaderDom(), 0)) entry::Notify(m_.session, kPlanNotFoundOrNotPermitted);
}

void PlanVoucher::ReloadVoucher() {
    std::string id;
    try {
        id = entry::GetRowValue(ctlVoucher1.HeaderDom(), "id");
    } catch (const std::exception&) {
        // no header shown: the id stays empty and an empty voucher is read
    }
    pugi::xml_document head, body;
    suite::Params params;
    const bool readable = SelectByIdUnderRights(id, params);
    const bool read = LoadInto(head, body, params, params);
    // A plan deleted meanwhile goes without a word; one moved out of reach is explained.
    if (read && readable && !id.empty() && StoredButHidden(id)) entry::Notify(m_.session, kPlanNotFoundOrNotPermitted);
}

void PlanVoucher::LoadVoucherById(const std::string& id) {
    m_domHead.reset();
    m_domBody.reset();
    suite::Params params;
    SelectByIdUnderRights(id, params);
    LoadInto(m_domHead, m_domBody, params, params);
    try {
        ctlVoucher1.GetVoucherDom(m_domHead, m_domBody);
        ctlVoucher1.GetVoucherDom(m_domMsgHead, m_domMsgBody);
        SendMessgeToPortal("DocQueryAuditHistory");
    } catch (const suite::Error&) {
        // An empty voucher has no audit history to show.
    }
}

}  // namespace plan
