/*
 * Shows or sets four decimal-place options of the account, all through one connection opened for
 * the call. Without arguments AccountDecimals tells the stored values; otherwise it checks the
 * user's right, looks the option up in kDecimalOptions, checks the number and writes it as text.
 * Each refusal is a notice that returns before the write.
 */
#include "app/account_decimals.h"

#include "db/option_registry.h"
#include "suite/services/function_rights.h"

namespace app {
namespace {

struct DecimalOption {
    const char* kind;
    const char* id;
};
// AllPlaces and FindKind both walk this table, so a further row is listed and can be set at once;
// the refusal of an unknown kind spells out its kinds by hand.
constexpr DecimalOption kDecimalOptions[] = {
    {"数量", db::option::kQuantityDecimals},
    {"单价", db::option::kPriceDecimals},
    {"件数", db::option::kPieceDecimals},
    {"换算率", db::option::kRateDecimals},
};
// The windows show at most six places.
constexpr int kMostPlaces = 6;

void Tell(Station& station, const std::string& text) {
    station.Ui().MessageBox(text, "提示", suite::MsgIcon::Information, suite::MsgButtons::Ok);
}

std::string Places(suite::Connection& conn, const DecimalOption& o) {
    return db::ReadOptionText(conn, db::sys::kAccount, o.id);
}

std::string AllPlaces(suite::Connection& conn) {
    std::string text = "小数位数 (账套选项 AA):";
    const char* separator = " ";
    for (const DecimalOption& o : kDecimalOptions) {
        text += separator + std::string(o.kind) + " " + Places(conn, o) + " (" + o.id + ")";
        separator = ", ";
    }
    return text + "; 改: decimals 数量 3";
}

const DecimalOption* FindKind(const std::string& typed) {
    for (const DecimalOption& o : kDecimalOptions)
        if (typed == o.kind || typed == o.id) return &o;
    return nullptr;
}

}  // namespace

void AccountDecimals(Station& station, const std::vector<std::string>& args) {
    auto conn = suite::OpenConnection(station.Config().connectionText);
    if (args.empty()) return Tell(station, AllPlaces(*conn));
    if (!suite::IsAdministrator(*conn, station.Config().userId)) return Tell(station, "操作员无此功能权限!");
    const DecimalOption* option = FindKind(args[0]);
    if (!option) return Tell(station, "没有这种小数位数: " + args[0] + " (数量 19, 单价 20, 件数 42, 换算率 43)");
    const std::string typed = args.size() > 1 ? args[1] : "";
    // The length is tested before typed[0] is read. "6" passes, "7" and "12" do not, and a third
    // argument is refused even after a good number.
    if (args.size() != 2 || typed.size() != 1 || typed[0] < '0' || typed[0] > '0' + kMostPlaces)
        return Tell(station, std::string(option->kind) + "小数位数须是 0 至 6 的整数 (窗口最多显示六位小数): " +
                                 (typed.empty() ? "没有输入" : typed) + ", 未改");
    // Read before the write, because the closing notice tells the old value.
    const std::string before = Places(*conn, *option);
    db::WriteOptionText(*conn, db::sys::kAccount, option->id, typed);
    Tell(station, std::string(option->kind) + "小数位数已设为 " + typed + " (AA " + option->id + "), 原为 " + before +
                      "; 此后打开的窗口按此显示");
}

}  // namespace app
