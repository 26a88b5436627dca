// Messages the plan window sends the portal through its toolbar subject: a view message opens a
// view part of the workflow, a voucher message tells the view which plan it is about.
#include "db/right_ids.h"
#include "entry/store_support.h"
#include "entry/text.h"
#include "entry/xml_rows.h"
#include "plan/store/plan_voucher.h"

namespace plan {
namespace {

// Values go into attributes between apostrophes: escaped so that a code or a name with an
// apostrophe, "<" or "&" cannot break the message.
std::string AttributeValue(const std::string& value) {
    // The text is built character by character in one pass, so the ampersand that begins a
    // replacement is never escaped a second time. Bytes of multi-byte characters fall to the
    // default case and pass unchanged.
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\'': out += "&apos;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Without a business object or a subject for the key the message is dropped silently, and callers
// get no sign of it. The key both finds the subject and goes along with the message.
void Send(const entry::Session& session, const std::string& key, const std::string& message) {
    if (!session.business) return;
    suite::ToolbarSubject* subject = session.business->GetToolbarSubjectEx(key);
    if (subject) subject->TransMessage(key, message);
}

}  // namespace

// This message is sent under the plan window's own key, while SendPortalMessage lets its caller
// choose the key.
void PlanVoucher::SendShowViewMessage(const std::string& sViewID, const std::string& strMessageType) {
    std::string message = "<Message type='" + AttributeValue(strMessageType) + "'>" +
                          "   <Selection context='ST:7201'>" +
                          "      <Element typeName = 'ViewPart' viewID = '" + AttributeValue(sViewID) +
                          "'  isFirstElement = 'true'/> " + "   </Selection>" + "</Message>";
    Send(m_.session, kPlanWindowKey, message);
}

// strFormGuid only selects the receiving subject and does not appear in the message. All nine
// parameters are strings, so the compiler will not notice two arguments in the wrong order.
void PlanVoucher::SendPortalMessage(const std::string& strFormGuid, const std::string& strCardNumber,
                                    const std::string& strID, const std::string& strMessageType,
                                    const std::string& strmaker, const std::string& hxts,
                                    const std::string& VoucherCode, const std::string& strAuditAuthId,
                                    const std::string& strAbandonAuthId) {
    // The first literal is wrapped in std::string because two string literals cannot be joined
    // with +.
    std::string message = std::string("<?xml version='1.0' encoding='UTF-8'?>") + "<Message type='" +
                          AttributeValue(strMessageType) + "'>" + "<Selection context='ST:7201'>" +
                          "<Element typeName='Voucher' cVoucherId='" + AttributeValue(strID) + "' cMaker='" +
                          AttributeValue(strmaker) + "' cCardNum='" + AttributeValue(entry::Upper(strCardNumber)) +
                          "' cVoucherCode='" + AttributeValue(VoucherCode) + "' Hxts='" + AttributeValue(hxts) +
                          "' AuditAuthId='" + AttributeValue(strAuditAuthId) + "' AbandonAuthId='" +
                          AttributeValue(strAbandonAuthId) + "'/>" + "</Selection>" + "</Message>";
    Send(m_.session, strFormGuid, message);
}

// Reads m_domMsgHead as it stands and does not refresh it, so the message tells of the plan last
// loaded there, for example by RequestAudit. The current user's name goes out as the maker, "0" as
// the version, and both right ids stay empty.
void PlanVoucher::SendMessgeToPortal(const std::string& strMessageType) {
    std::string id = entry::GetRowValue(m_domMsgHead, "id");
    std::string code = entry::GetRowValue(m_domMsgHead, "ccode");
    SendPortalMessage(kPlanWindowKey, kPlanCard, id, strMessageType, entry::LoginOf(m_.session).cUserName(), "0", code,
                      "", "");
}

// The window's voucher is read first, because the id, version and code in the second message come
// from it. The view is opened before the voucher message, which tells that view which plan to
// treat. The maker is left empty, and one right id serves for both auditing and abandoning.
void PlanVoucher::RequestAudit() {
    ctlVoucher1.GetVoucherDom(m_domMsgHead, m_domMsgBody);
    SendShowViewMessage("KELVO.Q9.Audit.AuditViews.TreatTaskViewPart", "SHOWVIEW");
    SendPortalMessage(kPlanWindowKey, kPlanCard, entry::GetRowValue(m_domMsgHead, "id"), "DocRequestAudit", "",
                      entry::GetRowValue(m_domMsgHead, "hxts"), entry::GetRowValue(m_domMsgHead, "ccode"),
                      db::right::kPlan, db::right::kPlan);
}

}  // namespace plan
