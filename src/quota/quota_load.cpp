// Loading a quota voucher into the voucher control: by the module-wide id and opening mode, by id
// under the department data rights, again after a change, or empty for a new voucher. Each load
// reads through a connection of its own, so it never sees the shared connection's open
// transaction.
#include <exception>

#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/voucher_read.h"
#include "entry/xml_rows.h"
#include "quota/department_rights.h"
#include "quota/quota_voucher.h"
#include "suite/console/interaction.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace quota {
namespace {

using entry::IdParam;

constexpr const char* kHeadById = "select *, '' as editprop from v_qv_informationh where id = ? limit 1";
// The lines carry the header's columns too; only the line view has cdepcode, so the department
// condition needs no view name. Lines come in the order they were added: a server keeps no order
// of its own (an edited line would move to the end).
std::string BodyByIdSql(const std::string& depWhere) {
    return "select *, '' as editprop from v_qv_informationb, v_qv_informationh"
           " where v_qv_informationh.id = v_qv_informationb.id and v_qv_informationh.id = ?" +
           depWhere + " order by v_qv_informationb.autoid limit 5000";
}
constexpr const char* kHeadColumnsOnly = "select *, '' as editprop from v_qv_informationh limit 0";
constexpr const char* kBodyColumnsOnly =
    "select *, '' as editprop from v_qv_informationb, v_qv_informationh"
    " where v_qv_informationh.id = v_qv_informationb.id limit 0";
constexpr const char* kNewBodyColumns = "select *, '' as editprop from v_qv_informationb limit 0";

}  // namespace

QuotaVoucher::QuotaVoucher(entry::ModuleState& m, QuotaWindowHooks& hooks) : m_(m), hooks_(hooks) {
    if (m_.session.login) {
        m_strConn = m_.session.login->HxDbName();
        ctlVoucher1.SetLoginObj(m_.session.login);
    }
}

std::string QuotaVoucher::ConnectionText() const {
    if (!m_strConn.empty() || !m_.session.login) return m_strConn;
    return m_.session.login->HxDbName();
}

std::string QuotaVoucher::ShownId() const {
    const pugi::xml_document& head = ctlVoucher1.HeaderDom();
    return suite::RowAt(head, 0) ? entry::Trim(entry::GetRowValue(head, "id")) : std::string();
}

void QuotaVoucher::LoadInto(pugi::xml_document& head, pugi::xml_document& body, const suite::Params& headParams,
                            const suite::Params& bodyParams) {
    entry::ReadAndShowVoucher(m_, {ConnectionText(), m_strHeadSql, headParams, m_strBodySql, bodyParams}, ctlVoucher1,
                              head, body, m_rsHead, m_rsBody);
}

DepartmentGrant QuotaVoucher::WindowDepartments() {
    if (!m_objDataRights && m_.session.services) m_objDataRights = m_.session.services->NewDataRights();
    if (!m_objDataRights) return QuotaDepartmentGrant(m_.session);
    DepartmentGrant grant = QuotaDepartmentGrant(m_.session, *m_objDataRights);
    m_strDepCodes = grant.answer;
    return grant;
}

// Every load of a stored voucher shows only the lines of the user's departments; the header is
// always read.
suite::Params QuotaVoucher::SelectByIdUnderRights(const std::string& id) {
    m_depParams.clear();
    m_strDepWhere = QuotaDepartmentGrant(m_.session).Where(m_depParams);
    m_strHeadSql = kHeadById;
    m_strBodySql = BodyByIdSql(m_strDepWhere);
    suite::Params bodyParams{IdParam(id)};
    bodyParams.insert(bodyParams.end(), m_depParams.begin(), m_depParams.end());
    return bodyParams;
}

void QuotaVoucher::SetVoucherData(const entry::VoucherOpening& opening) {
    pugi::xml_document head, body;
    if (!opening.ById()) {
        m_strHeadSql = kHeadColumnsOnly;
        m_strBodySql = kBodyColumnsOnly;
        LoadInto(head, body, {}, {});
        return;
    }
    const suite::Params bodyParams = SelectByIdUnderRights(opening.voucherId);
    LoadInto(head, body, {IdParam(opening.voucherId)}, bodyParams);
}

void QuotaVoucher::LoadVoucherById(const std::string& id) {
    const suite::Params bodyParams = SelectByIdUnderRights(id);
    LoadInto(m_domHead, m_domBody, {IdParam(id)}, bodyParams);
}

void QuotaVoucher::ReloadVoucher() {
    std::string id;
    try {
        id = entry::GetRowValue(ctlVoucher1.HeaderDom(), "id");
    } catch (const std::exception&) {
        // no header shown: the id stays empty and an empty voucher is read
    }
    pugi::xml_document head, body;
    const suite::Params bodyParams = SelectByIdUnderRights(id);
    LoadInto(head, body, {IdParam(id)}, bodyParams);
}

void QuotaVoucher::LoadEmptyVoucher() {
    m_strHeadSql = kHeadColumnsOnly;
    m_strBodySql = kNewBodyColumns;
    std::unique_ptr<suite::Connection> conn = suite::OpenConnection(ConnectionText());
    m_rsHead = conn->Query(m_strHeadSql);
    m_rsBody = conn->Query(m_strBodySql);
    suite::SaveRecordset(m_rsHead, m_domHead);
    suite::SaveRecordset(m_rsBody, m_domBody);
    ctlVoucher1.LoadVoucher(0, m_domHead, m_domBody);
}

}  // namespace quota
