/*
 * Number formats, row keys and department rights for the planning windows, together with access to
 * the session's services. Nothing is stored here: the caller passes the session in, and each
 * helper that uses its interaction service or login calls Require for that member first.
 */
#include "planlist/list_support.h"

#include <filesystem>

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/option_snapshot.h"
#include "suite/base/error.h"
#include "suite/services/services.h"
#include "suite/db/xml_document.h"

namespace planlist {

std::string QuantityFormat(int decimals) {
    // Clamping keeps the cut inside the eight characters of the pattern: 2 gives "0.00", 0 gives
    // "0." and 9 is treated as 6.
    if (decimals < 0) decimals = 0;
    if (decimals > 6) decimals = 6;
    return std::string("0.000000").substr(0, static_cast<size_t>(decimals) + 2);
}

suite::Param KeyParam(const std::string& text) {
    auto d = suite::Decimal::Parse(text);
    // The character test keeps a text such as "12.0" as text, although its value is whole.
    if (d && d->Round(0) == *d && text.find_first_not_of(" 0123456789-") == std::string::npos) return d->Truncate();
    return text;
}

std::optional<long long> WholeKey(const std::string& text) {
    if (auto key = KeyParam(text); auto n = std::get_if<long long>(&key)) return *n;
    return std::nullopt;
}

suite::Ui& UiOf(const entry::Session& session) {
    session.Require({entry::SessionMember::Ui});
    return *session.ui;
}

void ReportError(const entry::Session& session, const std::exception& e) { entry::Notify(session, e.what(), "系统提示"); }

void ShowHelpTopic(const entry::Session& session, const void* window, const std::string& topic) {
    session.Require({entry::SessionMember::Login});
    std::filesystem::path file = std::filesystem::path(session.login->GetIstallPath()) / "help" / "XJ.HELP.CHM";
    ServicesOf(session).Help().ShowTopic(window, file.string(), 0, topic);
}

std::string DepartmentRights(entry::Session& session, std::unique_ptr<suite::DataRights>& service) {
    // With the option off the answer is empty before a login is required.
    if (!entry::ReadOptions(session).departmentRights) return {};
    session.Require({entry::SessionMember::Login});
    if (!service) service = ServicesOf(session).NewDataRights();
    std::string err;
    service->InitDataRights(session.login->HxDbName(), session.login->cUserId(), 0, 0, err);
    return service->GetRightCodes("Department", "", "W");
}

}  // namespace planlist
