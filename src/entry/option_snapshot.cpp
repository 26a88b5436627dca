/*
 * Reads the option rows in one query and turns them into a typed OptionSnapshot. An absent row
 * falls back to the registry's default and then to empty text, except for the department rights.
 * The on/off options run through the SnapshotFlags table, which FlagIn also uses to find a field
 * by id; the rest are set one by one afterwards, some replacing what the table loop wrote.
 */
#include "entry/option_snapshot.h"

#include <map>

#include "db/option_registry.h"
#include "entry/session.h"
#include "entry/options.h"
#include "entry/text.h"

namespace entry {

const std::vector<SnapshotFlag>& SnapshotFlags() {
    namespace o = db::option;
    using S = OptionSnapshot;
    static const std::vector<SnapshotFlag> flags = {
        {o::kSafeStock, &S::safeStock},
        {o::kTotalByItem, &S::totalByItem},
        {o::kOverPlan, &S::overPlan},
        {o::kAskExecutingDepartment, &S::askExecutingDepartment},
        {o::kAskPurchaseType, &S::askPurchaseType},
        {o::kOpenSupply, &S::openSupply},
        {o::kAutoApprove, &S::autoApprove},
        {o::kMustFromPlan, &S::mustFromPlan},
        {o::kCostQuota, &S::costQuota},
        {o::kAskBusinessType, &S::askBusinessType},
        {o::kDepartmentRights, &S::departmentRights},
        {o::kShowAvailable, &S::showAvailable},
        {o::kOutboundLimit, &S::outboundLimit},
        {o::kByWarehouse, &S::byWarehouse},
        {o::kOutboundOnHand, &S::outboundOnHand},
    };
    return flags;
}

// The pointer leads into s and is valid only as long as s lives; an id outside the table gives
// nullptr.
const bool* FlagIn(const OptionSnapshot& s, const std::string& id) {
    for (const SnapshotFlag& f : SnapshotFlags())
        if (Upper(id) == Upper(f.id)) return &(s.*f.field);
    return nullptr;
}

OptionSnapshot ReadOptionSnapshot(suite::Connection& conn) {
    namespace o = db::option;
    // Upper-casing both parts makes lookups ignore letter case, so rows differing only in case
    // share one key and the last one read wins.
    auto keyOf = [](const std::string& sysId, const std::string& id) { return Upper(sysId) + "|" + Upper(id); };
    std::map<std::string, suite::FieldValue> stored;
    for (suite::Recordset rs = conn.Query(
             "select csysid, cid, cvalue from accinformation"
             " where csysid=? or (csysid=? and cid=?) or (csysid=? and cid=?)",
             {std::string(db::sys::kStock), std::string(db::sys::kEquipment), std::string(o::kWorkPlanLink),
              std::string(db::sys::kPurchasing), std::string(o::kManagedPurchase)});
         !rs.Eof(); rs.MoveNext())
        stored[keyOf(rs.Field(0).Text(), rs.Field(1).Text())] = rs.Field(2);
    // A stored NULL is returned as it is and does not fall back to the default; only an absent row
    // does.
    auto valueOf = [&](const char* sysId, const char* id) {
        auto it = stored.find(keyOf(sysId, id));
        if (it != stored.end()) return it->second;
        const db::OptionSpec* known = db::FindOption(sysId, id);
        return suite::FieldValue(suite::FieldValue::Kind::Text, known ? known->value : "");
    };
    auto value = [&](const char* id) { return valueOf(db::sys::kStock, id); };
    // Anything but "0" is on: "1", NULL and even empty text.
    auto flag = [&](const char* id) {
        const suite::FieldValue v = value(id);
        return v.IsNull() || v.Text() != "0";
    };
    auto text = [&](const char* id) { return value(id).Text(); };

    OptionSnapshot s;
    for (const SnapshotFlag& f : SnapshotFlags()) s.*f.field = flag(f.id);
    s.purchaseType = text(o::kPurchaseType);
    s.summaryDepartment = text(o::kSummaryDepartment);
    // Must follow the loop above, which has already written overPlan by the plain "0" rule;
    // OverPlanHeld decides the final value, inverted.
    s.overPlan = !OverPlanHeld(value(o::kOverPlan));
    s.linesPerRequisition = text(o::kLinesPerRequisition);
    s.demandDepartmentField = text(o::kDemandDepartmentField);
    s.costControlAtVerify = flag(o::kCostControlPoint);
    // An account that lost the rights row keeps its rights checked: the safe side.
    s.departmentRights = stored.count(keyOf(db::sys::kStock, o::kDepartmentRights)) == 0 || flag(o::kDepartmentRights);
    s.outbound = flag(o::kOutbound);
    // Stricter than flag: only the exact "1" turns it on, so a missing row without a default
    // leaves it off.
    s.refuseOverdue = text(o::kRefuseOverdue) == "1";
    s.openOnLast = text(o::kVouchViewMode) == "Last";
    s.receiptTiming = text(o::kReceiptUpdatesPlans);
    // Any stored text counts as a link here, even "0".
    s.workPlanLink = !valueOf(db::sys::kEquipment, o::kWorkPlanLink).Text().empty();
    s.managedPurchase = Upper(valueOf(db::sys::kPurchasing, o::kManagedPurchase).Text()) == "TRUE";
    return s;
}

OptionSnapshot ReadOptions(Session& session) { return ReadOptionSnapshot(OpenSharedConnection(session)); }

}  // namespace entry
