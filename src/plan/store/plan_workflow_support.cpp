// The workflow voucher descriptor and the helpers of the workflow procedures.
#include <cctype>

#include "entry/store_support.h"
#include "entry/text.h"
#include "plan/store/plan_workflow.h"
#include "suite/base/check.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace plan {
namespace {

// Names from the descriptor go into statements as they stand, so only plain names pass.
std::string PlainName(const std::string& name) {
    // An empty name is refused as well, which covers a missing attribute, since pugixml gives an
    // empty value for it. "a_1" passes; "a.b" and "a b" throw. The cast is needed because isalnum
    // is undefined for negative char values.
    bool plain = !name.empty();
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
    if (!plain) throw suite::Error(5, "无效的过程调用或参数: " + name);
    return name;
}

}  // namespace

// A type other than 7201 gets a closing tag without its opening one. That text is not well-formed,
// and ReadWfVoucherInfo relies on this to reject the type.
std::string GetWfVoucherInfo(const std::string& voucherType) {
    std::string text;
    if (entry::Upper(voucherType) == "7201")
        text = "<Data maintbl='QV_AppVouchView' mainkey='voucherid' mainview='QV_AppVouchView' vouchtype='7201' "
               "ccode='vouchercode' >";
    return text + " </Data>";
}

WfVoucherInfo ReadWfVoucherInfo(const std::string& voucherType) {
    pugi::xml_document doc;
    if (!suite::LoadXml(doc, GetWfVoucherInfo(voucherType)) || !doc.document_element())
        suite::Broken("工作流不认识单据类型 " + voucherType);
    pugi::xml_node data = doc.document_element();
    WfVoucherInfo info;
    info.maintbl = PlainName(data.attribute("maintbl").value());
    info.mainkey = PlainName(data.attribute("mainkey").value());
    info.mainview = PlainName(data.attribute("mainview").value());
    // This is a value and not the name of a table or column, so it skips the name check.
    info.vouchtype = data.attribute("vouchtype").value();
    info.ccode = PlainName(data.attribute("ccode").value());
    // The workflow's view of the plan takes no updates; they go to the plan header.
    if (entry::Lower(info.maintbl) != "qv_appvouchview" || entry::Lower(info.mainkey) != "voucherid")
        throw suite::Error(5, "无效的过程调用或参数: " + info.maintbl);
    // The header's id is the view's voucherid, so one key parameter serves both: reads pair
    // maintbl with mainkey, updates pair basetbl with basekey. These names are fixed here, which
    // is why the check above accepts only the one view and key.
    info.basetbl = "qv_MaterialAppVouch";
    info.basekey = "id";
    return info;
}

suite::WorkflowServices& WorkflowServicesOf(entry::Session& session) {
    // The services are made once and kept in the session, so later calls share the same object.
    if (!session.workflow) {
        suite::Services& services = entry::ServicesOf(session);
        session.workflow = std::make_shared<suite::LocalWorkflowServices>(services.Session(), services.Log());
    }
    return *session.workflow;
}

std::string WfMessage(entry::Session& session, const std::string& id) {
    if (!session.messages) session.messages = WorkflowServicesOf(session).NewMessageTexts();
    return session.messages->Text(id);
}

void WriteTrace(entry::Session& session, const std::string& text) {
    try {
        // Getting the services may itself throw, so it stands inside the try too. Connection texts
        // are redacted before anything reaches the trace.
        WorkflowServicesOf(session).Trace().WriteTrace(suite::RedactConnectionTexts(text));
    } catch (...) {
        // A trace must never change what the traced procedure does.
    }
}

std::unique_ptr<suite::LongTransaction> CreateLtmService(entry::Session& session) {
    try {
        // Only suite::Error turns into null, which the window's commands test for; other
        // exceptions pass through.
        return WorkflowServicesOf(session).NewLongTransaction();
    } catch (const suite::Error&) {
        return nullptr;
    }
}

std::string CheckPlanOpen(entry::Session& session, const std::string& voucherId, const std::string& voucherType,
                          suite::Connection& conn) {
    if (voucherType != "7201") return {};
    // A row comes back only for an open plan: a ccloser that is null, empty or all blanks trims to
    // length 0. No row therefore means closed or missing, and the message is returned.
    suite::Recordset rs = conn.Query(
        "select ccloser from qv_materialappm where length(trim(coalesce(ccloser, ''))) = 0 and id = ?",
        {entry::IdParam(voucherId)});
    return rs.Eof() ? WfMessage(session, kMsgPlanClosed) : std::string();
}

namespace workflow_detail {

std::string CurrentStamp(suite::Connection& conn, const WfVoucherInfo& info, const suite::Param& key) {
    // The cast is the same as in the version tests, so the text can be handed back and compared
    // later. VerifyVoucherAgree calls this after its update on the same connection and so gets the
    // version that the update left.
    auto stamp = conn.Scalar(
        "select CAST(hxts AS VARCHAR(20)) as hxts from " + info.basetbl + " where " + info.basekey + " = ?", {key});
    return stamp ? stamp->Text() : std::string();
}

}  // namespace workflow_detail

}  // namespace plan
