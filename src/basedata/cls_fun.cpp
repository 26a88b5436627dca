/*
 * Answers the reference box through two calls that share no state: one hands out the column
 * description, the other opens a connection of its own, checks the request and fills the grid
 * rows. Both match the reference id without regard to case. A separate command reaches the plan
 * window through the session's windows and has it refresh.
 */
#include "basedata/cls_fun.h"

#include "entry/module_form.h"
#include "entry/text.h"
#include "plan/store/plan_voucher.h"
#include "suite/base/check.h"
#include "suite/base/error.h"
#include "suite/db/xml_document.h"

namespace basedata {

const std::string& RequirementTypeRefMeta() {
    static const std::string meta =
        "<Ref name='需求类型参照'> "
        "   <RefSet cRetFld='cneedid' cCheckFlds='cneedname' cShowFld='cneedid,cneedname' iShowStyle='0' "
        "iFilterStyle='1'>"
        "   </RefSet>"
        "<DataSrc>"
        "</DataSrc>"
        "<RefColSet><Q9ColSet><Data>"
        "       <ColSet cFld='cneedid' bDisp='1' cCaption='需求类型编号' iColWidth='1500' iAlign='1'/>"
        "       <ColSet cFld='cneedName' bDisp='1' cCaption='需求类型名称' iColWidth='1500' iAlign='1'/>"
        "   </Data></Q9ColSet></RefColSet>"
        "</Ref>";
    return meta;
}

// For an id other than "cneedid" MetaXML keeps what the caller put in it.
void ClsFun::GetSrvRefMeta(std::string& sRefID, std::string&, std::string& MetaXML, std::string&, bool&) {
    if (entry::Lower(sRefID) == "cneedid") MetaXML = RequirementTypeRefMeta();
}

void ClsFun::GetSrvData(std::string& sRefID, std::string& sXML, pugi::xml_node&, std::shared_ptr<suite::Recordset>&,
                        std::shared_ptr<suite::Recordset>& RstGrid, std::shared_ptr<suite::Recordset>&,
                        std::string& sMsg, bool& bFlag) {
    // Without a login or a database name the call ends here, with bFlag and sMsg as the caller set
    // them.
    if (!m_.session.login || m_.session.login->HxDbName().empty()) return;
    try {
        std::unique_ptr<suite::Connection> conn = suite::OpenConnection(m_.session.login->HxDbName());
        // Set before the request is checked, so an id other than "cneedid" ends true with no rows
        // filled; the catch below turns it back to false.
        bFlag = true;
        if (!sXML.empty()) {
            // The request must carry its filter element; its condition is not applied: the types
            // in use are offered whatever the request asks.
            pugi::xml_document request;
            std::string error;
            if (!suite::LoadXml(request, sXML, &error)) throw suite::Error(-1, error);
            // For a pugi node empty() means that the element is absent, so a filtersql element
            // without text passes.
            suite::Require(!request.document_element().child("filtersql").empty(), "过滤请求缺少 filtersql 元素");
        }
        // A failed read is caught inside OpenRefRecordset, which fills sMsg, so the connection is
        // still closed below.
        if (entry::Lower(sRefID) == "cneedid")
            bFlag = OpenRefRecordset(*conn, "select cneedid,cneedname from qv_xq where buse=0 order by cneedid",
                                     RstGrid, sMsg);
        conn->Close();
    } catch (const suite::Error& e) {
        bFlag = false;
        sMsg = e.Description();
    }
}

bool ClsFun::OpenRefRecordset(suite::Connection& conn, const std::string& sql, std::shared_ptr<suite::Recordset>& rows,
                              std::string& err) {
    try {
        // The query runs before the assignment: if it throws, `rows` keeps its former value.
        rows = std::make_shared<suite::Recordset>(conn.Query(sql));
        return true;
    } catch (const suite::Error& e) {
        err = e.Description();
        return false;
    }
}

void ClsFun::test() {
    try {
        if (!m_.session.windows) return;
        std::shared_ptr<entry::ModuleForm> window = m_.session.Windows().Take(plan::kPlanWindowKey, m_);
        window->EnsureLoaded();
        // A window that does not implement PlanWindowHooks gives null here and is left alone.
        if (auto* hooks = dynamic_cast<plan::PlanWindowHooks*>(window.get())) hooks->RunCommand("refresh");
    } catch (const suite::Error&) {
        // only a refresh of a window that may not be open: nothing is lost
    }
}

}  // namespace basedata
