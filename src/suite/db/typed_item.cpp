#include "suite/db/typed_item.h"

namespace suite {
namespace {

constexpr long long kListed = 5;  // the items a refusal names; the rest are counted

}  // namespace

NamedItem ItemNamedBy(Connection& conn, const std::string& text) {
    if (text.empty()) return {};
    if (auto code = conn.Scalar("select cinvcode from inventory where cinvcode = ?", {text})) return {code->Text(), {}};
    Recordset rs = conn.Query("select cinvcode, cinvstd from inventory where cinvname = ? order by cinvcode limit ?",
                              {text, kListed + 1});
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& row : rs.Rows()) items.emplace_back(row[0].Text(), row[1].Text());
    if (items.empty()) return {};
    if (items.size() == 1) return {items.front().first, {}};
    const long long count = conn.Scalar("select count(*) from inventory where cinvname = ?", {text})->Int();
    std::string listed;
    for (size_t i = 0; i < items.size() && static_cast<long long>(i) < kListed; ++i)
        listed += (i ? ", " : "") + items[i].first + (items[i].second.empty() ? "" : " " + items[i].second);
    if (count > kListed) listed += " 等";
    return {{}, "存货名称[" + text + "]有" + std::to_string(count) + "个存货: " + listed + "; 请填写存货编码, 或参照选择!"};
}

}  // namespace suite
