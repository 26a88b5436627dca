#include "plan/window/import_code_match.h"

#include "suite/base/text.h"

namespace plan {

std::string CodeLikeness(const std::string& code) {
    const std::string trimmed = suite::Trim(code);
    const size_t digits = trimmed.find_first_not_of('0');
    return suite::Upper(digits == std::string::npos ? std::string() : trimmed.substr(digits));
}

std::optional<StoredItem> ItemOfLikeCode(suite::Connection& conn, const std::string& code) {
    // The same likeness on both engines: blanks trimmed, leading zeros dropped, capitals. The
    // code's own item comes first.
    suite::Recordset rows = conn.Query(
        "select cinvcode, coalesce(cinvname,'') from inventory"
        " where upper(ltrim(trim(cinvcode),'0'))=upper(ltrim(trim(?),'0'))"
        " order by case when cinvcode=? then 0 else 1 end, cinvcode limit 1",
        {code, suite::Trim(code)});
    if (rows.Eof()) return std::nullopt;
    return StoredItem{rows.Rows()[0][0].Text(), rows.Rows()[0][1].Text()};
}

bool SameCode(const StoredItem& item, const std::string& code) {
    return suite::SameText(suite::Trim(item.code), suite::Trim(code));
}

std::string LikeCodeRefusal(const std::string& code, const StoredItem& item) {
    return "存货编码[" + code + "]与存货[" + item.code + " " + item.name +
           "]只差前导零、空格或大小写, 不能另建存货; 请在工作表中改用 " + item.code;
}

}  // namespace plan
