// The purchase type and business type pickers: list-mode boxes over the suite's dictionaries.
#include "balance/pickers.h"
#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "entry/options.h"
#include "entry/text.h"

namespace balance {

void FrmRDtype::Form_Load() {
    entry::OpenSharedConnection(m_.session);
    m_.purchase.typeOk = -1;
    PrepareBox(RefPU);
    RefPU.Caption = "采购类型";
    RefPU.Init(m_.session.login, EntryList("select cptcode || '-' || cptname from PurchaseType order by cptcode"), false, "");
}

// The code is the entry's text before its first "-".
void FrmRDtype::Command1_Click() {
    const std::string value = RefPU.Value();
    if (value.empty()) {
        entry::Notify(m_.session, "请选择采购类型!");
        return;
    }
    m_.purchase.typeCode = value.substr(0, value.find('-'));
    Unload();
}

// Closing with an empty box, by any way, leaves no purchase type: the generation stops.
void FrmRDtype::Form_Unload() {
    if (RefPU.Value().empty()) m_.purchase.typeOk = 0;
}


void FrmObject::Form_Load() {
    entry::OpenSharedConnection(m_.session);
    m_.purchase.busType = "普通采购";
    const bool managed = entry::ReadOptions(m_.session).managedPurchase;
    PrepareBox(RefPU);
    RefPU.Caption = "业务类型";
    RefPU.Init(m_.session.login,
               EntryList(managed ? "select cbtchname from VouchTypeDic where cvtchname = '采购入库单'"
                                 : "select cbtchname from VouchTypeDic where cvtchname = '采购入库单'"
                                   " and cbtchname <> '代管采购'"),
               false, "");
}

void FrmObject::Command1_Click() {
    if (RefPU.Value().empty()) return;
    m_.purchase.busType = RefPU.Value();
    Unload();
}

}  // namespace balance
