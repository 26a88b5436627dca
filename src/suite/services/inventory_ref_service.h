// The stand-alone reference service: a standard reference by id, opened for one choice outside
// any box or voucher, with a filter of the caller's and its settings text ("<Ref><RefSet
// bMultiSel='1' /></Ref>" lets several rows be chosen). The person chooses through the
// interaction service.
#pragma once

#include <memory>
#include <string>

#include "suite/db/database.h"
#include "suite/console/interaction.h"
#include "suite/services/login.h"
#include "suite/base/session.h"

namespace suite {

class InventoryRefService {
public:
    virtual ~InventoryRefService() = default;

    std::string RefID;
    std::string FilterSQL;  // "#FN[col]" stands for the column col
    std::string MetaXML;
    bool IsEditArch = false;
    bool Web = false;

    // True with the chosen rows (an empty row set when the person cancelled); false with the
    // reason in `message` when the reference cannot be shown.
    virtual bool ShowRef(std::shared_ptr<Login>& login, std::shared_ptr<Recordset>& rows,
                         std::shared_ptr<Recordset>& chosenRows, std::string& message) = 0;
};

class LocalInventoryRefService : public InventoryRefService {
public:
    explicit LocalInventoryRefService(Ui& ui, CallLog* log = nullptr) : ui_(ui), log_(log) {}
    bool ShowRef(std::shared_ptr<Login>& login, std::shared_ptr<Recordset>& rows,
                 std::shared_ptr<Recordset>& chosenRows, std::string& message) override;

private:
    Ui& ui_;
    CallLog* log_;
};

}  // namespace suite
