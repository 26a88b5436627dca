/*
 * Tells whether two item codes mean one item, strictly (blanks and letter case aside) or loosely
 * (leading zeros aside too). Both comparisons start from TrimBlanks, and LikeCodes files stored
 * items under CodeLikeness, so Find returns loose matches as well. A caller runs Read first and
 * puts Find's result through SameCode, as MakeItem does, before taking it as the code's own item.
 */
#include "plan/window/import_code_match.h"

#include "suite/base/text.h"

namespace plan {

std::string TrimBlanks(const std::string& code) {
    static const std::string kWideBlanks[] = {"\xC2\xA0", "\xE3\x80\x80"};  // U+00A0, U+3000
    std::string text = suite::Trim(code);
    // Repeats because removing one blank can bare another: U+3000, space, U+00A0, "A1" takes two
    // passes, and a third finds nothing.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string& blank : kWideBlanks) {
            if (text.starts_with(blank)) text.erase(0, blank.size()), trimmed = true;
            if (text.ends_with(blank)) text.erase(text.size() - blank.size()), trimmed = true;
        }
        if (trimmed) text = suite::Trim(text);
    }
    return text;
}

std::string CodeLikeness(const std::string& code) {
    const std::string trimmed = TrimBlanks(code);
    // "0201" gives "201"; "0" and "000" both give the empty key.
    const size_t digits = trimmed.find_first_not_of('0');
    return suite::Upper(digits == std::string::npos ? std::string() : trimmed.substr(digits));
}

bool SameCode(const StoredItem& item, const std::string& code) {
    return suite::SameText(TrimBlanks(item.code), TrimBlanks(code));
}

std::string LikeCodeRefusal(const std::string& code, const StoredItem& item) {
    return "存货编码[" + code + "]与存货[" + item.code + (item.name.empty() ? "" : " " + item.name) +
           "]只差前导零、空格或大小写, 不能另建存货; 请在工作表中改用 " + item.code;
}

void LikeCodes::Read(suite::Connection& conn) {
    items_.clear();
    // The order decides which like item Find meets first, since equal keys keep their insertion
    // order.
    suite::Recordset rows = conn.Query("select cinvcode, coalesce(cinvname,'') from inventory order by cinvcode");
    for (const auto& r : rows.Rows()) Add(StoredItem{r[0].Text(), r[1].Text()});
}

void LikeCodes::Read(const suite::ItemIndex& items) {
    items_.clear();
    for (const suite::IndexedItem& item : items.Items()) Add(StoredItem{item.code, item.name});
}

std::optional<StoredItem> LikeCodes::Find(const std::string& code) const {
    // With "0201" and "201" stored, "201" gets its own item and "00201" gets the first, "0201".
    auto [first, last] = items_.equal_range(CodeLikeness(code));
    if (first == last) return std::nullopt;
    for (auto it = first; it != last; ++it)
        if (SameCode(it->second, code)) return it->second;
    return first->second;
}

}  // namespace plan
