// Bill-format service: the display conventions the voucher control applies (dates "YYYY-MM-DD",
// "." as decimal symbol, no digit grouping). One instance per window.
#pragma once

#include <string>

#include "suite/base/session.h"

namespace suite {

class BillComponent {
public:
    virtual ~BillComponent() = default;
    virtual bool InitBill(const std::string& connString, const std::string& reserved) = 0;
    virtual std::string GetBillFormat() = 0;
};

class LocalBillComponent : public BillComponent {
public:
    explicit LocalBillComponent(CallLog& log) : log_(log) {}
    bool InitBill(const std::string& connString, const std::string& reserved) override;
    std::string GetBillFormat() override;

    static const char* const kFormat;

private:
    CallLog& log_;
};

}  // namespace suite
