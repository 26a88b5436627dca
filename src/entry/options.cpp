#include "entry/options.h"

#include "db/option_registry.h"
#include "entry/notify.h"
#include "entry/text.h"

namespace entry {
namespace {

const char* kOptionSql = "select cvalue from accinformation where csysid=? and cid=?";

// The first value of an option query; a missing row is an error for the readers that need one.
suite::FieldValue RequiredValue(suite::Connection& conn, const std::string& sql, const suite::Params& params) {
    auto value = conn.Scalar(sql, params);
    if (!value) throw suite::Error(3021, "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除");
    return *value;
}

int FlagOf(const suite::FieldValue& value) { return !value.IsNull() && value.Text() == "0" ? 0 : 1; }

}  // namespace

int OptionToInt(const suite::FieldValue& value) {
    if (value.IsNull()) throw suite::Error(94, "无效使用 Null");
    auto d = suite::Decimal::Parse(value.Text());
    if (!d) throw suite::Error(13, "类型不匹配");
    return static_cast<int>(d->Round(0).Truncate());
}

std::string GetAccOption(ModuleState& m, const std::string& cid, const std::string& csysid) {
    auto value = OpenSharedConnection(m).Scalar("select coalesce(cvalue,'') from accinformation where csysid=? and cid=?",
                                                {csysid, cid});
    return value ? value->Text() : std::string();
}

int GetStOption(ModuleState& m, const std::string& cid) {
    return FlagOf(RequiredValue(OpenSharedConnection(m), kOptionSql, {std::string(db::sys::kStock), cid}));
}

int GetStOptionFlag(const std::string& cid, suite::Connection& conn, const suite::Login* login) {
    EnsureOpen(conn, login);
    return FlagOf(RequiredValue(conn, kOptionSql, {std::string(db::sys::kStock), cid}));
}

int GetStOptionValue(ModuleState& m, const std::string& cid) {
    return OptionToInt(RequiredValue(OpenSharedConnection(m), kOptionSql, {std::string(db::sys::kStock), cid}));
}

int GetQtyDecimals(ModuleState& m) {
    return OptionToInt(RequiredValue(OpenSharedConnection(m), kOptionSql, {std::string(db::sys::kAccount), std::string(db::option::kQuantityDecimals)}));
}

int GetPriceDecimals(ModuleState& m) {
    return OptionToInt(RequiredValue(OpenSharedConnection(m), kOptionSql, {std::string(db::sys::kAccount), std::string(db::option::kPriceDecimals)}));
}

int GetAaOption(ModuleState& m, const std::string& cid) {
    try {
        return OptionToInt(
            RequiredValue(OpenSharedConnection(m), kOptionSql, {std::string(db::sys::kAccount), cid}));
    } catch (const suite::Error& e) {
        Notify(m, e.Description());
        return 2;
    }
}

std::string GetFloatRateRule(ModuleState& m) {
    auto value = RequiredValue(OpenSharedConnection(m), "select cvalue from accinformation where csysid=? and cname=?",
                               {std::string(db::sys::kAccount), std::string(db::option::kFloatRateRule)});
    return value.Text();
}

std::string GetSysVersion(ModuleState& m) {
    return RequiredValue(OpenSharedConnection(m), "select iver from hxsystem.ky_version limit 1", {}).Text();
}

bool OverPlanHeld(const suite::FieldValue& value) {
    if (value.IsNull()) return false;
    const std::string text = Upper(Trim(value.Text()));
    return text == "0" || text == "FALSE";
}

}  // namespace entry
