#include "suite/db/typed_item.h"

namespace suite {
namespace {

constexpr long long kListed = 5;  // the items a refusal names; the rest are counted

}  // namespace

ItemsFound ItemsWhere(Connection& conn, const std::string& condition, const Params& params) {
    Params limited = params;
    limited.push_back(kListed + 1);
    Recordset rs = conn.Query("select cinvcode, coalesce(cinvstd,'') from inventory where " + condition +
                                  " order by cinvcode limit ?",
                              limited);
    ItemsFound found;
    found.count = static_cast<long long>(rs.Rows().size());
    if (found.count == 1) found.code = rs.Rows().front()[0].Text();
    if (found.count > kListed)
        found.count = conn.Scalar("select count(*) from inventory where " + condition, params)->Int();
    for (size_t i = 0; i < rs.Rows().size() && static_cast<long long>(i) < kListed; ++i) {
        const std::string code = rs.Rows()[i][0].Text(), model = rs.Rows()[i][1].Text();
        found.listed += (i ? ", " : "") + code + (model.empty() ? "" : " " + model);
        found.modelsDiffer = found.modelsDiffer || model != rs.Rows().front()[1].Text();
    }
    if (found.count > kListed) found.listed += " 等";
    return found;
}

NamedItem ItemNamedBy(Connection& conn, const std::string& text) {
    if (text.empty()) return {};
    if (auto code = conn.Scalar("select cinvcode from inventory where cinvcode = ?", {text})) return {code->Text(), {}};
    const ItemsFound named = ItemsWhere(conn, "cinvname = ?", {text});
    if (named.count <= 1) return {named.code, {}};
    return {{}, "存货名称[" + text + "]有" + std::to_string(named.count) + "个存货: " + named.listed +
                    "; 请填写存货编码, 或参照选择!"};
}

}  // namespace suite
