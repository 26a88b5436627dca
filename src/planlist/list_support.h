// Small helpers the plan list and the tracking windows share: number formats, keys bound as
// numbers, the session's services, help topics and department rights.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "entry/session.h"
#include "entry/store_support.h"
#include "suite/services/data_rights.h"
#include "suite/db/database.h"
#include "suite/console/interaction.h"

namespace suite {
class Services;
}

namespace planlist {

// The first d + 2 characters of "0.000000": "0." for 0 decimals, at most six.
std::string QuantityFormat(int decimals);
// A key as the database compares it: a whole number when the text is one, else the text.
suite::Param KeyParam(const std::string& text);
// A row key: the whole number the text holds, else nothing.
std::optional<long long> WholeKey(const std::string& text);

// The session's interaction service; suite::Error when the window has none.
suite::Ui& UiOf(const entry::Session& session);
using entry::ServicesOf;

// An error that ended a command, told under "系统提示"; it never ends the program.
void ReportError(const entry::Session& session, const std::exception& e);

// The module's help file at a topic.
void ShowHelpTopic(const entry::Session& session, const void* window, const std::string& topic);

// With department data rights on (option 7241), the departments the user may write as the text
// that stands inside "cdepcode in (" and ")"; empty when the option is off or nothing restricts.
// The service is made on first use and kept by the caller.
std::string DepartmentRights(entry::Session& session, std::unique_ptr<suite::DataRights>& service);

}  // namespace planlist
