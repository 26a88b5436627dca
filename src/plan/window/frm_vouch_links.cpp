// Linked documents of the shown plan: the purchase requisition made for the current line, the
// work plan the line came from, and the material requisitions or outbound documents made from
// the plan. Each opens in its own module through a portal command line; a look-up that finds
// nothing, or fails, opens nothing.
#include <vector>

#include "db/option_registry.h"
#include "db/right_ids.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/rules_support.h"
#include "entry/text.h"
#include "plan/window/frm_vouch.h"
#include "suite/base/error.h"
#include "suite/host/portal.h"

namespace plan {
namespace {

struct LinkTarget {
    const char* menu;
    const char* name;
    const char* subSystem;
    const char* right;
};

const LinkTarget kRequisition{"PUM030101", "请购单", "PU", db::right::kOpenPurchaseRequisition};
const LinkTarget kWorkPlan{"EQ00305", "作业计划", "EQ", db::right::kOpenWorkPlan};
const LinkTarget kMaterialRequisition{"ST0215", "领料申请", "ST", db::right::kOpenMaterialRequisition};
const LinkTarget kOutbound{"ST020202", "材料出库单", "ST", db::right::kOpenMaterialOutbound};

// The first column of every row; empty when the statement fails.
std::vector<std::string> Ids(suite::Connection& conn, const std::string& sql, const suite::Params& params) {
    std::vector<std::string> ids;
    try {
        suite::Recordset rows = conn.Query(sql, params);
        for (const auto& row : rows.Rows()) ids.push_back(row[0].Text());
    } catch (const suite::Error&) {
        ids.clear();
    }
    return ids;
}

}  // namespace

void FrmVouch::LinkQuery(const std::string& key) {
    if (ctlVoucher1.VoucherState() != suite::kVoucherBrowsing) return;
    const std::string planCode = HeadOrEmpty("ccode");
    if (planCode.empty()) return;
    if (key != "per" && key != "plan" && key != "next") return;
    suite::Connection& conn = entry::OpenSharedConnection(m_.session);

    auto open = [this](const LinkTarget& target, const std::string& id) {
        std::string cmd = suite::BuildPortalCommandLine(target.menu, target.name, target.subSystem, target.right, id);
        if (m_.session.business) m_.session.business->RunCommand(cmd);
    };
    const int line = ctlVoucher1.row();

    if (key == "plan") {
        const std::string code = line > 0 ? ctlVoucher1.bodyText(line, "cplancode") : std::string();
        std::vector<std::string> found =
            code.empty() ? std::vector<std::string>()
                         : Ids(conn, "select cplancode from EQ_QWorkPlan where cplancode=?", {code});
        if (found.empty()) {
            Tell("不存在作业计划!");
            return;
        }
        open(kWorkPlan, found.front());
    } else if (key == "per") {
        const std::string code = line > 0 ? ctlVoucher1.bodyText(line, "cpcode") : std::string();
        const std::string lower = entry::Lower(code);
        if (code.empty() || lower == "bsuscess" || lower == "参与平衡不需采购") {
            Tell("不存在采购请购单!");
            return;
        }
        const std::string lineId = ctlVoucher1.bodyText(line, "cpautoid");
        std::vector<std::string> ids =
            !lineId.empty()
                ? Ids(conn, "select distinct ID from PU_AppVouchs where AutoID=? order by ID",
                      {entry::rules::CellNumber(lineId).Truncate()})
                : Ids(conn, "select distinct ID from PU_AppVouch where cCode=? order by ID", {code});
        if (ids.empty()) {
            Tell("不存在采购请购单!");
            return;
        }
        open(kRequisition, ids.front());
    } else {
        bool outbound = false;  // an option that cannot be read searches the requisitions
        try {
            outbound = entry::ReadOptions(m_.session).outbound;
        } catch (const suite::Error&) {
            // `outbound` stays false: the requisitions are searched
        }
        std::vector<std::string> ids =
            outbound ? Ids(conn, "select distinct id from rdrecords where cdefine29=? order by id", {planCode})
                     : Ids(conn,
                           "select distinct id from kcmaterialapplist where ccode is not null and cdefine29=?"
                           " order by id",
                           {planCode});
        const LinkTarget& target = outbound ? kOutbound : kMaterialRequisition;
        if (ids.empty()) {
            Tell(outbound ? "不存在材料出单!" : "不存在领料申请单!");
            return;
        }
        if (ids.size() > 1 &&
            !entry::AskYesNo(m_.session, outbound ? "有多张材料出库单,全部打开吗?" : "有多张领料申请单,全部打开吗?"))
            return;
        for (const std::string& id : ids) open(target, id);
    }
}

}  // namespace plan
