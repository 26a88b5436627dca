#include "entry/option_snapshot.h"

#include <map>

#include "db/option_registry.h"
#include "entry/session.h"
#include "entry/options.h"
#include "entry/text.h"

namespace entry {

OptionSnapshot ReadOptionSnapshot(suite::Connection& conn) {
    std::map<std::string, suite::FieldValue> stored;
    for (suite::Recordset rs =
             conn.Query("select cid, cvalue from accinformation where csysid=?", {std::string(db::sys::kStock)});
         !rs.Eof(); rs.MoveNext())
        stored[Upper(rs.Field(0).Text())] = rs.Field(1);
    auto value = [&](const char* id) {
        auto it = stored.find(Upper(id));
        if (it != stored.end()) return it->second;
        const db::OptionSpec* known = db::FindOption(db::sys::kStock, id);
        return suite::FieldValue(suite::FieldValue::Kind::Text, known ? known->value : "");
    };
    auto flag = [&](const char* id) {
        const suite::FieldValue v = value(id);
        return v.IsNull() || v.Text() != "0";
    };
    auto text = [&](const char* id) { return value(id).Text(); };

    namespace o = db::option;
    OptionSnapshot s;
    s.safeStock = flag(o::kSafeStock);
    s.totalByItem = flag(o::kTotalByItem);
    s.purchaseType = text(o::kPurchaseType);
    s.summaryDepartment = text(o::kSummaryDepartment);
    s.overPlan = !OverPlanHeld(value(o::kOverPlan));
    s.linesPerRequisition = text(o::kLinesPerRequisition);
    s.askExecutingDepartment = flag(o::kAskExecutingDepartment);
    s.askPurchaseType = flag(o::kAskPurchaseType);
    s.openSupply = flag(o::kOpenSupply);
    s.autoApprove = flag(o::kAutoApprove);
    s.mustFromPlan = flag(o::kMustFromPlan);
    s.costQuota = flag(o::kCostQuota);
    s.demandDepartmentField = text(o::kDemandDepartmentField);
    s.costControlAtVerify = flag(o::kCostControlPoint);
    s.askBusinessType = flag(o::kAskBusinessType);
    // An account that lost the rights row keeps its rights checked: the safe side.
    s.departmentRights = stored.count(o::kDepartmentRights) == 0 || flag(o::kDepartmentRights);
    s.showAvailable = flag(o::kShowAvailable);
    s.outbound = flag(o::kOutbound);
    s.outboundLimit = flag(o::kOutboundLimit);
    s.byWarehouse = flag(o::kByWarehouse);
    s.outboundOnHand = flag(o::kOutboundOnHand);
    s.refuseOverdue = text(o::kRefuseOverdue) == "1";
    s.openOnLast = text(o::kVouchViewMode) == "Last";
    const std::string receipts = Upper(text(o::kReceiptUpdatesPlans));
    s.receiptProcedureAtSave = receipts == "FALSE";
    s.receiptProcedureAtVerify = receipts == "TRUE";
    return s;
}

OptionSnapshot ReadOptions(Session& session) { return ReadOptionSnapshot(OpenSharedConnection(session)); }

}  // namespace entry
