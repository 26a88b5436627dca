#include "issue/cls_yl.h"

#include "db/right_ids.h"
#include "entry/notify.h"
#include "issue/values.h"
#include "suite/console/interaction.h"

namespace issue {

void ClsYL::OpenPlan(const std::string& id) {
    std::string cmdLine = suite::BuildPortalCommandLine("KY15", "Tavrel单", "WT", db::right::kPlan, id);
    session_.business->RunCommand(cmdLine);
}

void ClsYL::RunCommand(std::shared_ptr<suite::Login> objLogin, suite::HostForm& objForm,
                       suite::VoucherControl& objVoucher, const std::string&, const std::string& VarentValue,
                       const std::string&) {
    try {
        if (objVoucher.headerText("id").empty()) return;
        auto conn = suite::OpenConnection(objLogin->HxDbName());
        session_.business = objForm.ctbctrl1().Business;
        if (VarentValue == "qgd") {
            std::string code = objVoucher.headerText("ccode");
            std::string line = objVoucher.bodyText(objVoucher.row(), "autoid");
            // The plan lines made into this requisition line, and those that carry only its code (a
            // line number left blank is no number: read as text, as the server keeps no blank there).
            suite::Recordset plans = conn->Query(
                "select distinct id from qv_materialappvouchs where (cpcode=? and cpautoid=?)"
                " or (cpcode=? and length(coalesce(CAST(cpautoid AS text),''))=0) order by id",
                {code, KeyParam(line), code});
            if (plans.RecordCount() == 1) {
                OpenPlan(plans.Field(0).Text());
            } else if (plans.RecordCount() > 1 && entry::AskYesNo(session_, "有多张Tavrel单,全部打开吗?")) {
                for (const auto& row : plans.Rows()) OpenPlan(row[0].Text());
            }
        } else if (VarentValue == "sqd" || VarentValue == "ckd") {
            std::string planCode = objVoucher.bodyText(objVoucher.row(), "cdefine29");
            auto plan = conn->Scalar("select distinct id from qv_materialappvouch where ccode=? order by id", {planCode});
            if (plan) OpenPlan(plan->Text());
        }
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        // A failing step ends the way back, and the person is told why.
        entry::Notify(session_, e.what(), "系统提示");
    }
}

}  // namespace issue
