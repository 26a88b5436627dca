#include "balance/balance_options.h"

#include "entry/options.h"
#include "suite/base/error.h"

namespace balance {

std::string GetAccValue(entry::ModuleState& m, const std::string& cid, const std::string& csysid) {
    try {
        auto conn = suite::OpenConnection(entry::OpenSharedConnection(m).ConnectionString());
        auto value = conn->Scalar("select cvalue from accinformation where csysid = ? and cid = ?", {csysid, cid});
        return value ? value->Text() : std::string();
    } catch (const suite::Error&) {
        return {};
    }
}

void LoadBalanceOptions(entry::ModuleState& m) {
    auto flag = [&](const char* cid) { return std::to_string(entry::GetStOption(m, cid)); };
    m.gOptOpenSupply = flag("7233");
    m.gOptSafeStock = flag("7201");
    m.gOptTotalByInv = flag("7205");
    m.gOptExeDep = flag("7218");
    m.gOptPurType = flag("7219");
    m.gOptBusType = flag("7240");
    m.gPurTypeCode = GetAccValue(m, "7207", "ST");
    m.gPurAppLines = GetAccValue(m, "7217", "ST");
    m.gSumDepCode = GetAccValue(m, "7209", "ST");
}

}  // namespace balance
