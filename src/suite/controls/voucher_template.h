// Voucher template service: a template's items and layout, the rule colours, a template's fixed
// print data, and the print settings a person changed. Template items live in our own table,
// suite_template_item, keyed by the template id VT_ID of VoucherTemplates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/db/database.h"
#include "suite/base/session.h"
#include "suite/controls/voucher_control.h"

namespace suite {

class VoucherTemplate {
public:
    virtual ~VoucherTemplate() = default;
    // The template's items, header then lines, each in template order. Empty for a template id
    // that names no template of the card (an empty card number takes any card).
    virtual std::vector<TemplateItem> GetTemplateData2(Connection& conn, const std::string& cardNumber,
                                                       const std::string& templateId) = 0;
    virtual void Getrulecolor(Connection& conn, long& colour1, long& colour2) = 0;
    // Fixed print data of the template: columns cname and ctext, in order; no rows when none.
    // Names the print reads: "title", "paper", "orientation", "margins", "settings" (stored print
    // settings); any other row's text prints under the lines.
    virtual Recordset GetFixedData(const std::string& connString, const std::string& templateId) = 0;
    // Stores the settings text for the template: 0 when stored, anything else when not.
    virtual int SaveDeviceCapabilities(const std::string& connString, const std::string& templateId,
                                       std::string& settings) = 0;
};

class LocalVoucherTemplate : public VoucherTemplate {
public:
    explicit LocalVoucherTemplate(CallLog& log) : log_(log) {}

    std::vector<TemplateItem> GetTemplateData2(Connection& conn, const std::string& cardNumber,
                                               const std::string& templateId) override;
    void Getrulecolor(Connection& conn, long& colour1, long& colour2) override;
    Recordset GetFixedData(const std::string& connString, const std::string& templateId) override;
    int SaveDeviceCapabilities(const std::string& connString, const std::string& templateId,
                               std::string& settings) override;

    // The settings stored for the template; nullopt when none were stored.
    std::optional<std::string> DeviceCapabilities(const std::string& connString, const std::string& templateId);

private:
    CallLog& log_;
};

}  // namespace suite
