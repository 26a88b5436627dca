// One read of a voucher's header and lines, for the plan and the quota windows: both selects run
// on a connection of their own (they see what is committed, never the shared connection's open
// transaction), and either the whole voucher is read or the person is told why not.
#pragma once

#include <functional>
#include <string>

#include <pugixml.hpp>

#include "entry/module_state.h"
#include "suite/controls/voucher_control.h"
#include "suite/db/database.h"

namespace entry {

struct VoucherSelects {
    std::string connection;  // the loads' own connection text
    std::string headSql;
    suite::Params headParams;
    std::string bodySql;
    suite::Params bodyParams;
};

// Fills the two documents and keeps the row sets they came from. When the connection or either
// select fails the person is told, both documents are left empty and false comes back: the
// caller then keeps showing what it showed rather than a header without its lines.
bool ReadVoucher(ModuleState& m, const VoucherSelects& selects, pugi::xml_document& head, pugi::xml_document& body,
                 suite::Recordset& rsHead, suite::Recordset& rsBody);

// Reads the voucher and shows it in the control, the lines first passed to `beforeShow` when
// given; a display that fails is told. False when the read or the display failed (told): after a
// failed read the control keeps the voucher it showed.
bool ReadAndShowVoucher(ModuleState& m, const VoucherSelects& selects, suite::VoucherControl& control,
                        pugi::xml_document& head, pugi::xml_document& body, suite::Recordset& rsHead,
                        suite::Recordset& rsBody,
                        const std::function<void(pugi::xml_document& lines)>& beforeShow = {});

}  // namespace entry
