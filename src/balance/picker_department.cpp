// The executing purchase department and its salesman: reference-mode boxes over the suite's
// departments and persons, limited to end-level departments and purchasers valid on the
// business date.
#include "balance/pickers.h"
#include "entry/notify.h"
#include "suite/db/sql_text.h"

namespace balance {

void FrmExeDep::Form_Load() {
    entry::OpenSharedConnection(m_.session);
    m_.purchase.exeDepCode.clear();
    m_.purchase.exePerson.clear();
    const std::string today = suite::QuoteSql(m_.session.login ? m_.session.login->curdate() : std::string());
    PrepareBox(RefPU);
    PrepareBox(RefPer);
    RefPU.events.RefEditExtraWhere = [today](const std::string&, const std::string&, std::string& extra) {
        extra = " bdepend=1 and (ddependdate>" + today + " or ddependdate is null) ";
    };
    RefPer.events.RefEditExtraWhere = [today](const std::string&, const std::string&, std::string& extra) {
        extra = " cpersoncode in (select cpsn_num from hr_hi_person where rPersonType=10 )  and dpvaliddate<=" +
                today + " and (dpinvaliddate>" + today + " or dpinvaliddate is null)";
    };
    RefPU.Init(m_.session.login, "department_aa", false, "<Ref><RefSet bAuth=\"0\" /></Ref>");
    RefPer.Init(m_.session.login, "person_aa", false);
}

void FrmExeDep::Command1_Click() {
    if (RefPU.Value().empty()) {
        entry::Notify(m_.session, "请选择采购执行部门!");
        return;
    }
    m_.purchase.exeDepCode = RefPU.Value();
    m_.purchase.exePerson = RefPer.Value();
    Unload();
}

}  // namespace balance
