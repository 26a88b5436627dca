/*
 * Loads a voucher's header and lines as one unit and optionally shows them in the control.
 * ReadAndShowVoucher relies on ReadVoucher and touches the control only after a complete read.
 */
#include "entry/voucher_read.h"

#include <exception>
#include <memory>

#include "entry/notify.h"
#include "suite/console/interaction.h"
#include "suite/db/xml_document.h"

namespace entry {

bool ReadVoucher(ModuleState& m, const VoucherSelects& selects, pugi::xml_document& head, pugi::xml_document& body,
                 suite::Recordset& rsHead, suite::Recordset& rsBody) {
    rsHead = {};
    rsBody = {};
    try {
        std::unique_ptr<suite::Connection> conn = suite::OpenConnection(selects.connection);
        suite::Recordset headRows = conn->Query(selects.headSql, selects.headParams);
        suite::Recordset bodyRows = conn->Query(selects.bodySql, selects.bodyParams);
        // Filled aside first, so the caller's documents and row sets are replaced only once both
        // selects and both conversions have succeeded.
        pugi::xml_document headDoc, bodyDoc;
        suite::SaveRecordset(headRows, headDoc);
        suite::SaveRecordset(bodyRows, bodyDoc);
        head.reset(headDoc);
        body.reset(bodyDoc);
        rsHead = std::move(headRows);
        rsBody = std::move(bodyRows);
        return true;
    } catch (const suite::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception& e) {
        // The caller's documents may still hold an earlier voucher; clearing them keeps them in
        // step with the row sets emptied at the start.
        head.reset();
        body.reset();
        NotifyFailure(m, "单据读取", e);
        return false;
    }
}

bool ReadAndShowVoucher(ModuleState& m, const VoucherSelects& selects, suite::VoucherControl& control,
                        pugi::xml_document& head, pugi::xml_document& body, suite::Recordset& rsHead,
                        suite::Recordset& rsBody, const std::function<void(pugi::xml_document& lines)>& beforeShow) {
    if (!ReadVoucher(m, selects, head, body, rsHead, rsBody)) return false;
    // Runs outside the try below, so what it throws reaches the caller and is not told as a
    // display failure.
    if (beforeShow) beforeShow(body);
    try {
        control.LoadFlag = true;
        control.SetVoucherDom(head, body);
    } catch (const std::exception& e) {
        NotifyFailure(m, "单据显示", e);
        // The documents and row sets keep the voucher just read; only a failed read empties them.
        return false;
    }
    return true;
}

}  // namespace entry
