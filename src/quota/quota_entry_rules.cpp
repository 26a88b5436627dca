// The frame of the quota entry rules: attaching to the control, the two checks and the
// renumbering of a new voucher as its header changes.
#include "quota/quota_entry_rules.h"

#include "entry/numbering.h"
#include "entry/rules_support.h"
#include "suite/services.h"

namespace quota {

using entry::rules::IsUserDefinedKey;
using entry::rules::LowerKey;
using entry::rules::Step;

QuotaEntryRules::QuotaEntryRules(entry::ModuleState& m, QuotaVoucher& voucher)
    : m_(m), voucher_(voucher), ctl_(voucher.ctlVoucher1) {}

QuotaEntryRules::~QuotaEntryRules() { Detach(); }

void QuotaEntryRules::Attach() {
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
    attached_ = true;
}

void QuotaEntryRules::Detach() {
    if (!attached_) return;
    suite::VoucherEvents& e = ctl_.events;
    e.BodyBeforeRefer = nullptr;
    e.HeadBeforeRefer = nullptr;
    e.BodyCellCheck = nullptr;
    e.HeadCellCheck = nullptr;
    attached_ = false;
}

suite::Login& QuotaEntryRules::Login() {
    if (!m_.gLogin) throw suite::Error(91, "未登录");
    return *m_.gLogin;
}

// The day against which departments count as ended: the session's clock, else the business date.
std::string QuotaEntryRules::Today() {
    if (m_.gSuite) return m_.gSuite->Time().Today();
    return Login().curdate();
}

std::unique_ptr<suite::UserDefineRefService> QuotaEntryRules::NewUserDefineService() {
    if (!m_.gUi) throw suite::Error(91, "没有交互服务");
    return std::make_unique<suite::LocalUserDefineService>(*m_.gUi, m_.gSuite ? &m_.gSuite->Log() : nullptr);
}

suite::GeneralRefService& QuotaEntryRules::RefService() {
    if (!gRefService) {
        if (!m_.gUi) throw suite::Error(91, "没有交互服务");
        gRefService =
            std::make_shared<suite::LocalGeneralRefService>(*m_.gUi, m_.gSuite ? &m_.gSuite->Log() : nullptr);
    }
    return *gRefService;
}

void QuotaEntryRules::BodyCellCheck(std::string& value, int& result, int row, int col, suite::ReferArgs& args) {
    // The service is made for every check, whatever the column; its readiness is not asked.
    std::unique_ptr<suite::UserDefineRefService> service;
    Step([&] {
        service = NewUserDefineService();
        int16_t flag = 0;
        service->InitService(Login(), flag);
    });
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(col, 1); });
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName)) {
        UserDefinedCheck(service.get(), *item, false, row, value, result);
        return;
    }
    const std::string key = LowerKey(item->FieldName);
    if (key == "cdepcode")
        DepartmentLookUp(row, value);
    else if (key == "cfxcode" || key == "cfxname")
        IndicatorLookUp(row, key, value);
    else if (key == "imoney")
        AmountTest(row, value, args);
}

void QuotaEntryRules::HeadCellCheck(std::string& key, std::string& value, int& result, suite::ReferArgs& args) {
    std::unique_ptr<suite::UserDefineRefService> service;
    Step([&] {
        service = NewUserDefineService();
        int16_t flag = 0;
        service->InitService(Login(), flag);
    });
    const suite::ItemDescriptor* item = nullptr;
    Step([&] { item = &ctl_.GetItem(key, 0); });
    if (!item) return;
    if (IsUserDefinedKey(item->FieldName)) {
        if (!UserDefinedCheck(service.get(), *item, true, 0, value, result)) Renumber();
        return;
    }
    const std::string name = LowerKey(item->FieldName);
    if (name == "cyear") {
        if (!YearTest(value, args)) return;
    } else if (name == "cmonth") {
        MonthTest(value, args);
    }
    Renumber();
}

void QuotaEntryRules::Renumber() {
    if (ctl_.VoucherState() != 2 || m_.gNumberFlags[0] != 0) return;
    bool numbered = false;
    Step([&] {
        ctl_.GetVoucherDom(voucher_.m_domHead, voucher_.m_domBody);
        numbered = entry::GetNewVoucherNO(m_, voucher_.m_domHead, kQuotaCard, voucher_.m_strMsg,
                                          voucher_.m_strVoucherNo, false);
    });
    if (numbered) Step([&] { ctl_.SetHeaderText("ccode", voucher_.m_strVoucherNo); });
}

}  // namespace quota
