/*
 * Reads single option rows, as text or as whole numbers converted by OptionToInt. Unless the
 * caller gives a connection, the session's shared one is opened first. Text that is no number
 * raises suite::Error, which GetAaOption alone turns into a notice and a default.
 */
#include "entry/options.h"

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/text.h"

namespace entry {
namespace {

// The readers of the account's own options ("AA") are the text reader's.
std::string AccountOption(Session& session, const char* id) { return GetAccOption(session, id, db::sys::kAccount); }

}  // namespace

int OptionToInt(const std::string& text) {
    auto d = suite::Decimal::Parse(text);
    if (!d) throw suite::Error(13, "类型不匹配");
    // Rounding comes before truncating, so "2.6" gives 3 and not 2.
    return static_cast<int>(d->Round(0).Truncate());
}

std::string GetAccOption(Session& session, const std::string& cid, const std::string& csysid) {
    return db::ReadOptionText(OpenSharedConnection(session), csysid, cid);
}

int GetQtyDecimals(Session& session) { return OptionToInt(AccountOption(session, db::option::kQuantityDecimals)); }

int GetPriceDecimals(Session& session) { return OptionToInt(AccountOption(session, db::option::kPriceDecimals)); }

// The connection is opened outside the other overload's try, so a failure to open it reaches the
// caller instead of giving 2.
int GetAaOption(Session& session, const std::string& cid) { return GetAaOption(session, OpenSharedConnection(session), cid); }

int GetAaOption(Session& session, suite::Connection& conn, const std::string& cid) {
    try {
        return OptionToInt(db::ReadOptionText(conn, db::sys::kAccount, cid));
    } catch (const suite::Error& e) {
        Notify(session, e.Description());
        return 2;
    }
}

std::string GetFloatRateRule(Session& session) { return AccountOption(session, db::option::kFloatRateRule); }

std::string GetSysVersion(Session& session) {
    auto value = OpenSharedConnection(session).Scalar("select iver from hxsystem.ky_version limit 1", {});
    if (!value) throw suite::Error(3021, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除");
    return value->Text();
}

bool OverPlanHeld(const suite::FieldValue& value) {
    // NULL does not hold documents to the plan, nor does "0.0", since texts are compared and not
    // numbers.
    if (value.IsNull()) return false;
    const std::string text = Upper(Trim(value.Text()));
    return text == "0" || text == "FALSE";
}

}  // namespace entry
