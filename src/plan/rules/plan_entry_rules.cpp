// The frame of the entry rules: attaching to the control, the opening steps of the two checks and
// the dispatch of an edited item by its key.
#include "plan/rules/plan_entry_rules.h"

#include "entry/notify.h"
#include "entry/rules_support.h"
#include "suite/services.h"

namespace plan {

using namespace entry::rules;

PlanEntryRules::PlanEntryRules(entry::ModuleState& m, PlanVoucher& voucher)
    : m_(m), voucher_(voucher), ctl_(voucher.ctlVoucher1) {}

PlanEntryRules::~PlanEntryRules() { Detach(); }

void PlanEntryRules::Attach() {
    suite::VoucherEvents& e = ctl_.events;
    e.BodyBeforeRefer = [this](int row, int col, std::string& value, suite::ReferArgs& args) {
        BodyBeforeRefer(row, col, value, args);
    };
    e.HeadBeforeRefer = [this](const std::string& key, std::string& value, suite::ReferArgs& args) {
        HeadBeforeRefer(key, value, args);
    };
    e.BodyCellCheck = [this](std::string& value, int& result, int row, int col, suite::ReferArgs& args) {
        BodyCellCheck(value, result, row, col, args);
    };
    e.HeadCellCheck = [this](std::string& key, std::string& value, int& result, suite::ReferArgs& args) {
        HeadCellCheck(key, value, result, args);
    };
    e.BodyRowChange = [this] { BodyRowChange(); };
    e.GridMouseUp = [this](int section, int16_t& button) { GridMouseUp(section, button); };
    attached_ = true;
}

void PlanEntryRules::Detach() {
    if (!attached_) return;
    suite::VoucherEvents& e = ctl_.events;
    e.BodyBeforeRefer = nullptr;
    e.HeadBeforeRefer = nullptr;
    e.BodyCellCheck = nullptr;
    e.HeadCellCheck = nullptr;
    e.BodyRowChange = nullptr;
    e.GridMouseUp = nullptr;
    attached_ = false;
}

// ---- what the rules use -------------------------------------------------------------------

suite::Login& PlanEntryRules::Login() {
    if (!m_.gLogin) throw suite::Error(91, "未登录");
    return *m_.gLogin;
}

suite::Connection& PlanEntryRules::Conn() { return entry::OpenSharedConnection(m_); }

void PlanEntryRules::Notify(const std::string& text) { entry::Notify(m_, text, kTitle); }

suite::Decimal PlanEntryRules::Num(int row, const std::string& key) { return CellNumber(ctl_.bodyText(row, key)); }

bool PlanEntryRules::CellEmpty(int row, const std::string& key) { return ctl_.bodyText(row, key).empty(); }

std::unique_ptr<suite::UserDefineRefService> PlanEntryRules::NewUserDefineService() {
    if (!m_.gUi) throw suite::Error(91, "没有交互服务");
    return std::make_unique<suite::LocalUserDefineService>(*m_.gUi, m_.gSuite ? &m_.gSuite->Log() : nullptr);
}

suite::GeneralRefService& PlanEntryRules::RefService() {
    if (!gRefService) {
        if (!m_.gUi) throw suite::Error(91, "没有交互服务");
        gRefService =
            std::make_shared<suite::LocalGeneralRefService>(*m_.gUi, m_.gSuite ? &m_.gSuite->Log() : nullptr);
    }
    return *gRefService;
}

// ---- the two checks -----------------------------------------------------------------------

void PlanEntryRules::BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) {
    // The service is made for every check, whatever the item; its readiness is not asked.
    std::unique_ptr<suite::UserDefineRefService> service;
    Step([&] {
        service = NewUserDefineService();
        int16_t flag = 0;
        service->InitService(Login(), flag);
    });
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(col, 1); });
    if (!item) return;  // without its descriptor no rule can name the column
    if (IsUserDefinedKey(item->FieldName) && UserDefinedCheck(service.get(), *item, false, row, value, result))
        return;

    const std::string key = LowerKey(item->FieldName);
    if (key == "iquantity")
        QuantityEdited(row, value);
    else if (key == "iinvexchrate")
        RateEdited(row, value, args);
    else if (key == "inum")
        PiecesEdited(row, value);
    else if (key == "pfiquantity")
        ApprovedEdited(row, value);
    else if (key == "cinvcode")
        InventoryEdited(row, value, args);
    else if (key == "cwhcode" || key == "cwhname")
        WarehouseEdited(row, key, value);
}

void PlanEntryRules::HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs&) {
    std::unique_ptr<suite::UserDefineRefService> service;
    Step([&] {
        service = NewUserDefineService();
        int16_t flag = 0;
        service->InitService(Login(), flag);
    });
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(key, 0); });
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName) && UserDefinedCheck(service.get(), *item, true, 0, value, result)) return;

    const std::string name = LowerKey(item->FieldName);
    if (name == "cdepname" || name == "cdepcode")
        DepartmentEdited(name, value);
    else if (name == "cpersonname" || name == "cpersoncode")
        PersonEdited(name, value);
    else if (name == "crdname" || name == "crdcode")
        RequirementTypeEdited(name, value);
    else if (name == "citemcname" || name == "citem_class")
        ProjectClassEdited(name, value);
    else if ((name == "cname" || name == "citemcode") && !ProjectEdited(name, value))
        return;
    TakeVoucherCode();
}

}  // namespace plan
