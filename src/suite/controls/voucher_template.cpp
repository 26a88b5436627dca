/*
 * Reads a voucher template's items and fixed print data from the database, and stores the print
 * settings a person chose. Settings saved by SaveDeviceCapabilities come back through
 * DeviceCapabilities alone, or as the last rows of GetFixedData. The methods taking a template id
 * pass it through one number test, and the two that read or store for the control's windows, like
 * the item query, append their outcome to the shared call log.
 */
#include "suite/controls/voucher_template.h"

#include <strings.h>

#include <memory>

namespace suite {
namespace {

// Template ids are whole numbers; any other text names no template.
std::optional<long long> TemplateNumber(const std::string& templateId) {
    // Eighteen digits always fit a long long, so stoll cannot overflow. "-5" and "12a" fail the
    // digit test below.
    if (templateId.empty() || templateId.size() > 18) return std::nullopt;
    for (char c : templateId)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(templateId);
}

// Null, empty text and "0" are false; any other text counts as set, even "N".
bool Flag(const FieldValue& v) { return !v.IsNull() && v.Text() != "0" && !v.Text().empty(); }

// "table,field[,card]": the UserDefine archive is kind 0, any other table kind 1.
void ApplyUserReference(const std::string& fields, TemplateItem& item) {
    // "Customer,cCusCode,x" gives kind 1 and the source "Customer,cCusCode": the third part is
    // dropped. "Customer" alone gives "Customer,", so the source has its comma either way. Empty
    // text leaves the item's defaults.
    if (fields.empty()) return;
    size_t first = fields.find(',');
    std::string table = fields.substr(0, first);
    std::string column;
    if (first != std::string::npos) {
        size_t second = fields.find(',', first + 1);
        column = fields.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    item.refSourceKind = strcasecmp(table.c_str(), "UserDefine") == 0 ? 0 : 1;
    item.refSource = table + "," + column;
}

}  // namespace

std::vector<TemplateItem> LocalVoucherTemplate::GetTemplateData2(Connection& conn, const std::string& cardNumber,
                                                                 const std::string& templateId) {
    std::vector<TemplateItem> items;
    // An id that is no number skips the query; the empty list is still logged.
    if (auto id = TemplateNumber(templateId)) {
        // The join drops items whose template row is missing. The card number is bound twice, once
        // for the empty test and once for the comparison.
        Recordset rs = conn.Query(
            "SELECT i.csection, i.cfieldname, i.ccaption, i.iorder, i.bvisible, i.beditable, i.brequired, i.crefid, "
            "i.csecondname, i.creffields, i.cdatatype, i.btotal FROM suite_template_item i JOIN VoucherTemplates t ON t.VT_ID = i.vt_id "
            "WHERE i.vt_id = ? AND (? = '' OR t.VT_CardNumber = ?) "
            "ORDER BY CASE upper(i.csection) WHEN 'T' THEN 0 WHEN 'B' THEN 1 ELSE 2 END, i.iorder",
            {*id, cardNumber, cardNumber});
        for (; !rs.Eof(); rs.MoveNext()) {
            TemplateItem t;
            std::string section = rs.Text("csection");
            // T is section 0 and F is 2, in either case; any other code falls to the body, 1.
            t.section = strcasecmp(section.c_str(), "T") == 0 ? 0 : strcasecmp(section.c_str(), "F") == 0 ? 2 : 1;
            t.key = rs.Text("cfieldname");
            t.caption = rs.Text("ccaption");
            t.order = static_cast<int>(rs.Field("iorder").Int());
            t.visible = Flag(rs.Field("bvisible"));
            t.editable = Flag(rs.Field("beditable"));
            t.required = Flag(rs.Field("brequired"));
            t.refId = rs.Text("crefid");
            t.altName = rs.Text("csecondname");
            ApplyUserReference(rs.Text("creffields"), t);
            std::string type = rs.Text("cdatatype");
            // Only a single T, N, D or B is taken; anything else leaves the item's default type.
            if (type.size() == 1 && std::string("TNDB").find(type[0]) != std::string::npos) t.dataType = type[0];
            t.total = Flag(rs.Field("btotal"));
            items.push_back(std::move(t));
        }
    }
    log_.Append("VoucherTemplate", "GetTemplateData2", {cardNumber, templateId}, std::to_string(items.size()) + " items");
    return items;
}

// The colours are fixed here, so the connection is not used.
void LocalVoucherTemplate::Getrulecolor(Connection&, long& colour1, long& colour2) {
    colour1 = 16777215;  // white
    colour2 = 15724015;  // light grey, the control's own background
    log_.Append("VoucherTemplate", "Getrulecolor", {}, std::to_string(colour1) + "," + std::to_string(colour2));
}

// The template's stored rows, led by its card's name as "title" unless a row gives one, and
// followed by the print settings a person stored ("settings").
Recordset LocalVoucherTemplate::GetFixedData(const std::string& connString, const std::string& templateId) {
    std::unique_ptr<Connection> conn = OpenConnection(connString);
    // Text that is no number is queried as -1, which TemplateNumber itself never gives, so the
    // caller still gets a Recordset with its columns.
    long long id = TemplateNumber(templateId).value_or(-1);
    // `k` keeps the three parts apart and `o` orders the stored rows within theirs. The card's
    // name is left out when a stored row is called title in any letter case. The id is bound once
    // for each of the four marks.
    Recordset rs = conn->Query(
        "SELECT cname, ctext FROM ("
        "SELECT 0 AS k, 0 AS o, 'title' AS cname, v.cCardName AS ctext FROM VoucherTemplates t "
        "JOIN Vouchers v ON v.CardNumber = t.VT_CardNumber WHERE t.VT_ID = ? AND NOT EXISTS "
        "(SELECT 1 FROM suite_template_fixed f WHERE f.vt_id = ? AND lower(f.cname) = 'title') "
        "UNION ALL SELECT 1, iorder, cname, ctext FROM suite_template_fixed WHERE vt_id = ? "
        "UNION ALL SELECT 2, 0, 'settings', csettings FROM suite_template_print WHERE vt_id = ? "
        "AND csettings IS NOT NULL) ORDER BY k, o",
        {id, id, id, id});
    log_.Append("VoucherTemplate", "GetFixedData", {connString, templateId}, std::to_string(rs.RecordCount()) + " rows");
    return rs;
}

int LocalVoucherTemplate::SaveDeviceCapabilities(const std::string& connString, const std::string& templateId,
                                                 std::string& settings) {
    // Stays 1 until the row has been written, so a bad id, a missing template and a database error
    // give the caller the same answer.
    int result = 1;
    if (auto id = TemplateNumber(templateId)) {
        try {
            std::unique_ptr<Connection> conn = OpenConnection(connString);
            // Checked first so that no settings are stored under an id that names no template.
            if (conn->Scalar("SELECT 1 FROM VoucherTemplates WHERE VT_ID = ?", {*id})) {
                // One row is kept per template: a second save replaces the text. ON CONFLICT needs
                // a unique key on vt_id.
                conn->Execute(
                    "INSERT INTO suite_template_print (vt_id, csettings) VALUES (?, ?) "
                    "ON CONFLICT (vt_id) DO UPDATE SET csettings = excluded.csettings",
                    {*id, settings});
                result = 0;
            }
        } catch (const Error&) {
            result = 1;  // the caller tells the person the settings were not stored
        }
    }
    log_.Append("VoucherTemplate", "SaveDeviceCapabilities", {connString, templateId, settings},
                std::to_string(result));
    return result;
}

// No number, no row and a null text all give nullopt, while a stored empty text comes back as
// empty. Unlike the save, a database error reaches the caller.
std::optional<std::string> LocalVoucherTemplate::DeviceCapabilities(const std::string& connString,
                                                                    const std::string& templateId) {
    auto id = TemplateNumber(templateId);
    if (!id) return std::nullopt;
    std::unique_ptr<Connection> conn = OpenConnection(connString);
    auto v = conn->Scalar("SELECT csettings FROM suite_template_print WHERE vt_id = ?", {*id});
    if (!v || v->IsNull()) return std::nullopt;
    return v->Text();
}

}  // namespace suite
