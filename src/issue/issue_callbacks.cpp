/*
 * Answers the host's voucher-window events and hands the ones that concern plans to the issuing
 * steps. Save, AfterSave, Delete, Verify and UnVerify share one path: a HostReads is built from
 * the session, the host's connection and the login, Guarded tests that the module is set up, and a
 * lambda runs the step, whose returned text becomes the refusal. Save locks and checks before the
 * host writes; AfterSave writes back once the document stands. The menu and typed-plan members
 * work outside Guarded, and the events from PrintBill down answer success without looking at their
 * documents.
 */
#include "issue/issue_callbacks.h"

#include "issue/callback_steps.h"
#include "issue/fill_host_document.h"
#include "suite/base/check.h"
#include "suite/db/xml_document.h"

namespace issue {
namespace {

// Clearing the text along with setting the flag keeps a message left over from an earlier call
// from standing beside a success.
void Success(std::string& strUserErr, bool& bSuc) {
    bSuc = true;
    strUserErr.clear();
}

// The answer convention of the guarded members: success first; outside an account in which the
// module is set up nothing else happens; a refusal or an error ends the call with false.
template <class Work>
void Guarded(HostReads& reads, std::string& strUserErr, bool& bSuc, Work work) {
    bSuc = true;
    try {
        if (!reads.IsModuleInstalled()) {
            strUserErr.clear();
            return;
        }
        // An empty text from work means success, and strUserErr then keeps what it held on entry;
        // a non-empty one is passed to the host word for word.
        std::string refusal = work();
        if (!refusal.empty()) {
            bSuc = false;
            strUserErr = refusal;
        }
    } catch (const suite::Error& e) {
        // Only suite::Error becomes an answer here; an exception of another type leaves Guarded
        // and goes on to the caller.
        bSuc = false;
        strUserErr = e.Description();
    }
}

// Lets the steps take references and do without null tests of their own. The result refers to the
// caller's document, so it is valid only as long as that document is.
const pugi::xml_document& Required(const pugi::xml_document* doc) {
    suite::Require(doc != nullptr, "回调没有传入单据文档");
    return *doc;
}

}  // namespace

// Both key arguments are ignored, so a call runs the same fill whichever button raised it.
void IssueCallbacks::ButtonClick(std::string&, std::string&, suite::HostForm& oForm,
                                 suite::VoucherControl& octlVoucher) {
    FillFromPlansByMenu(m_, oForm, octlVoucher);
}

void IssueCallbacks::Save(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                          suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) {
    HostReads reads(m_.session, cnnAccount, login);
    Guarded(reads, strUserErr, bSuc, [&]() -> std::string {
        // Without a body there are no lines to hold against plans, so the save passes, even when
        // the head is missing too.
        if (!domBody) return {};
        // The locks come before the check: checked first, a plan could still change between the
        // answer and the host's write.
        LockDocumentPlans(reads, Required(domHead), *domBody);
        return CheckSave(reads, Required(domHead), *domBody);
    });
}

// Returns the refusal itself, empty when the plan may be used. That includes department rights
// being switched off, a user without restrictions and a code for which no department is found.
// Rights that cannot be read give a refusal, not a pass.
std::string IssueCallbacks::RefuseTypedPlan(const std::string& planCode, suite::Connection& cnnAccount,
                                            suite::Login* login) {
    HostReads reads(m_.session, cnnAccount, login);
    return CheckPlanDepartment(reads, planCode);
}

// Plans are issued on one kind of stock document, the one option 7245 names; the plug-in entry
// stands on that one only. A press on the other says so instead of a state the document is in.
std::string IssueCallbacks::PluginMenuAbsent(const std::string& card, suite::Connection& cnnAccount,
                                             suite::Login* login) {
    const bool requisition = card == "0413";
    // Only these two cards can be the downstream document; for another card the empty answer adds
    // nothing to what the host says.
    if (!requisition && card != "0412") return {};
    try {
        HostReads reads(m_.session, cnnAccount, login);
        if (!reads.IsModuleInstalled()) return {};
        const bool outbound = reads.Options().outbound;
        const std::string here = requisition ? "领料申请单" : "材料出库单";
        const std::string named = outbound ? "材料出库单" : "领料申请单";
        // True when the pressed document is the one the option names, so only its registration is
        // lacking. With outbound set, card 0412 gives false == false and gets this message; card
        // 0413 gives true == false and falls through to the text naming the other document.
        if (requisition == !outbound)
            return "Tavrel单生单还没有登记在" + here + "上: 重新登录或打开Tavrel选项 (KY12) 按确定后登记";
        return here + "不是Tavrel单的下游单据: 选项7245“Tavrel下游单据”为" + named + ", Tavrel单由" + named +
               "生单 (在" + named + "上按 tlbMakeVouch); 要由" + here + "生单, 请在Tavrel选项 (KY12) 中把Tavrel下游单据改为" +
               here;
    } catch (const suite::Error&) {
        return {};  // the host says what it knows
    }
}

// Receipts reach plan lines through the receipt procedure, which finds them by the purchase
// chain: their save locks the account. Every other document's plans are locked by Save.
suite::TransactionLocks IssueCallbacks::SaveLocks(const pugi::xml_document* domHead) {
    // Without a head the document type cannot be read, so the save takes the same account lock as
    // a receipt.
    if (!domHead || suite::AttributeText(suite::RowAt(*domHead, 0), "cvouchtype") == kReceiptVouchType)
        return suite::TransactionLocks::Account;
    return suite::TransactionLocks::Keys;
}

void IssueCallbacks::AfterSave(const suite::Recordset* domHead, const suite::Recordset* domBody,
                               suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                               bool& bSuc) {
    HostReads reads(m_.session, cnnAccount, login);
    Guarded(reads, strUserErr, bSuc, [&]() -> std::string {
        suite::Require(domHead != nullptr && domBody != nullptr, "回调缺少表头或表体文档");
        // The copies are ours: what the write-back changes in them never reaches the host.
        pugi::xml_document head, body;
        // Recordsets are turned into XML here because the write-back step, like the other steps,
        // works on XML rows.
        suite::SaveRecordset(*domBody, body);
        suite::SaveRecordset(*domHead, head);
        return WriteBackAfterSave(reads, head, body);
    });
}

void IssueCallbacks::Delete(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                            suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) {
    HostReads reads(m_.session, cnnAccount, login);
    Guarded(reads, strUserErr, bSuc, [&]() -> std::string {
        // No body means no lines whose quantities could be taken back, so the deletion goes ahead.
        if (!domBody) return {};
        return UndoAtDelete(reads, Required(domHead), *domBody);
    });
}

void IssueCallbacks::Verify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                            suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr, bool& bSuc) {
    // Guarded leaves the text alone when the work succeeds, so old text has to be removed
    // beforehand.
    strUserErr.clear();
    HostReads reads(m_.session, cnnAccount, login);
    Guarded(reads, strUserErr, bSuc, [&]() -> std::string {
        // Direction 1 applies the receipt's lines, passing over those with a blank quantity. Both
        // documents are required before the step looks at the type, so a missing one fails for
        // other documents as well, whereas Save lets a missing body pass.
        ReceiptAtVerify(reads, Required(domHead), Required(domBody), 1);
        return {};
    });
}

void IssueCallbacks::UnVerify(const pugi::xml_document* domHead, const pugi::xml_document* domBody,
                              suite::Connection& cnnAccount, suite::Login* login, std::string& strUserErr,
                              bool& bSuc) {
    strUserErr.clear();
    HostReads reads(m_.session, cnnAccount, login);
    Guarded(reads, strUserErr, bSuc, [&]() -> std::string {
        // Direction 0 takes the lines back: the quantity on the line is not read and zero is
        // passed, since the procedure undoes what was recorded.
        ReceiptAtVerify(reads, Required(domHead), Required(domBody), 0);
        return {};
    });
}

// This member and those below build no HostReads, so they answer the same in accounts without the
// module, and their reference arguments other than the answer stay as they came.
void IssueCallbacks::PrintBill(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                               suite::Login*, std::string& strUserErr, bool& bSuc, suite::Login*&) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::DeleteLine(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                                suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::ctlVoucher1_DblClick(const pugi::xml_document*, const pugi::xml_document*, int&,
                                          suite::Connection&, suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

// Nothing to undo by hand: what Verify changed went through the host's connection and falls with
// its transaction.
void IssueCallbacks::VerifyRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                                    suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::AfterVerify(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                                 suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::UnVerifyRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                                      suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::AfterUnVerify(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                                   suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::CanModifyBody(const pugi::xml_document*, const pugi::xml_document*, int&, suite::Connection&,
                                   suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::CanModifyPosition(const pugi::xml_document*, const pugi::xml_document*, int&,
                                       suite::Connection&, suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

void IssueCallbacks::DeleteRollBack(const pugi::xml_document*, const pugi::xml_document*, suite::Connection&,
                                    suite::Login*, std::string& strUserErr, bool& bSuc) {
    Success(strUserErr, bSuc);
}

}  // namespace issue
