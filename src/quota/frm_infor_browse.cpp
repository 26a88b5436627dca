// Stepping through the quota vouchers by id, and locating one through the filter "部门费用定额".
// The locate condition narrows the stepping until the next locate; under department data rights
// only vouchers with a line of a granted department are reached (the rights are asked again at
// every step).
#include "db/right_ids.h"
#include "entry/filter_result.h"
#include "entry/menu_map.h"
#include "entry/notify.h"
#include "entry/store_support.h"
#include "quota/frm_infor.h"
#include "suite/base/error.h"
#include "suite/services/right_refusal.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace quota {

void FrmInfor::Browse(const std::string& key) {
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);
    const bool toEnd = key == "firstpage" || key == "lastpage";
    std::string shown;
    if (!toEnd) {
        voucher.m_domHead.reset(ctlVoucher1.HeaderDom());
        shown = voucher.ShownId();
        if (shown.empty()) return;
    }
    suite::Params params;
    std::string sql;
    if (toEnd) {
        sql = std::string("select coalesce(") + (key == "firstpage" ? "min" : "max") +
              "(id), 0) from v_qv_informationlist where 1=1";
    } else {
        sql = std::string("select id from v_qv_informationlist where id ") + (key == "prepage" ? "<" : ">") + " ?";
        params.push_back(entry::IdParam(shown));
    }
    sql += voucher.WindowDepartments().Where(params) + m_strLocateWhere;
    if (!toEnd) sql += std::string(" order by id ") + (key == "prepage" ? "desc" : "asc") + " limit 1";

    std::optional<suite::FieldValue> found = conn.Scalar(sql, params);
    if (toEnd)
        voucher.LoadVoucherById(found ? found->Text() : "0");  // 0: no voucher qualifies, an empty one
    else if (found)
        voucher.LoadVoucherById(found->Text());  // at either end nothing changes

    if (key == "lastpage") SetTB("over");
    CheckSC();
}

void FrmInfor::LocateVoucher() {
    // The window's own right: claimed again, and left to the window's unload.
    m_.session.Require({entry::SessionMember::Login, entry::SessionMember::Services});
    if (!m_.session.login->TaskExec(db::right::kQuota, -1))
        return Tell(suite::RightRefusedText(*m_.session.login, entry::FunctionTitle(db::right::kQuota)));

    auto filter = m_.session.services->NewGeneralFilter();
    const entry::FilterResult chosen = entry::ShowGeneralFilter(*filter, *m_.session.login, "部门费用定额");
    if (!chosen.confirmed) return;
    m_strLocateWhere = chosen.where.empty() ? std::string() : " and " + chosen.where;

    // The first voucher meeting the condition, within the departments the user may write.
    suite::Params params;
    const std::string sql = "select id from v_qv_informationlist where 1=1" + voucher.WindowDepartments().Where(params) +
                            m_strLocateWhere + " order by id limit 1";
    std::optional<suite::FieldValue> found = entry::OpenSharedConnection(m_.session).Scalar(sql, params);
    if (found) voucher.LoadVoucherById(found->Text());
    if (!HeadOrEmpty("ccode").empty()) {
        SetTB("over");
        CheckSC();
    }
}

}  // namespace quota
