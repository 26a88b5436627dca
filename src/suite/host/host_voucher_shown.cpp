#include "suite/host/host_voucher_shown.h"

#include <strings.h>

#include <exception>

#include "suite/base/text.h"

namespace suite {
namespace {

struct NamedColumn {
    const char* key;
    const char* sql;
};
constexpr NamedColumn kNamedLineCodes[] = {
    {"cdepcodeexec", "select cdepname from department where cdepcode=?"},
    {"cpersoncodeexec", "select cpersonname from person where cpersoncode=?"},
};

// The plan line's place among its plan's lines, in the order the plan shows them.
std::string PlanLineNumber(Connection& conn, const std::string& stored) {
    const std::string id = Trim(stored, " ");
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return {};
    const long long autoid = std::stoll(id);
    auto number = conn.Scalar(
        "select count(*) from qv_MaterialAppVouchs l where l.autoid <= ?"
        " and l.id = (select p.id from qv_MaterialAppVouchs p where p.autoid = ?)",
        {autoid, autoid});
    return number && number->Int() > 0 ? std::to_string(number->Int()) : std::string();
}

}  // namespace

std::string ShownHostValue(Connection& conn, int section, const std::string& key, const std::string& stored) {
    if (section != 1) return {};
    try {
        if (strcasecmp(key.c_str(), "cdefine30") == 0) return PlanLineNumber(conn, stored);
        for (const NamedColumn& c : kNamedLineCodes) {
            if (strcasecmp(key.c_str(), c.key) != 0) continue;
            const std::string code = Trim(stored, " ");
            auto name = conn.Scalar(c.sql, {code});
            return name && !name->Text().empty() ? code + " " + name->Text() : std::string();
        }
    } catch (const std::exception&) {
        // what cannot be looked up now is shown as stored
    }
    return {};
}

}  // namespace suite
