/*
 * Checks and offers the values of user-defined items, using a database connection of its own.
 * SourceOf turns the source kind and the texts into a ValueSource, from which ValidateValue builds
 * the lookup of one value and ChooseValue the list shown to the user. Both need the connection
 * that InitService opens, and both record their result or their suite::Error in the call log, if
 * there is one.
 */
#include "suite/services/user_define_service.h"

#include "suite/base/check.h"
#include "suite/console/interaction.h"
#include "suite/base/session.h"
#include "suite/db/sql_text.h"

namespace suite {
namespace {

// The statement that lists an item's values (the value is its last column): select list, source
// and condition, so that a test of one value can reuse them.
struct ValueSource {
    // valueColumn must also come last in select, since ChooseValue takes the value from the end of
    // the row.
    std::string select, from, where, valueColumn;
    Params params;
    std::vector<std::string> captions;
    std::string List() const {
        return "select " + select + " from " + from + " where " + where + " order by " + valueColumn;
    }
    // The value's placeholder follows those of where, so the value must be the last parameter. For
    // kind 0 and field cdefine1 the parameters are cdefine1 for B.cdicdbname, then the value for
    // A.cValue.
    std::string Find() const {
        return "select " + valueColumn + " from " + from + " where " + where + " and " + valueColumn + " = ? limit 1";
    }
};

ValueSource SourceOf(int kind, const std::string& fieldName, const std::string& text1, const std::string& text2,
                     const std::string& text3) {
    if (kind == 0)
        return {"A.cAlias, A.cValue", "UserDefine A join UserDef B on B.cID = A.cID", "B.cdicdbname = ?", "A.cValue",
                {fieldName}, {"代码", "自定义项值"}};
    if (kind != 1 && kind != 2) throw Error(5, "无效的过程调用或参数: 来源类型 " + std::to_string(kind));
    const std::string& table = kind == 1 ? text1 : text3;
    const std::string& column = text2;
    // Both names become part of the statement text, where no parameter can stand for them, so this
    // check must come before a statement is built.
    if (!IsColumnReference(table) || !IsColumnReference(column))
        throw Error(5, "无效的过程调用或参数: 来源 " + table + "," + column);
    // With column cName and table Goods, List gives "select distinct cName from Goods where cName
    // is not null order by cName".
    return {"distinct " + column, table, column + " is not null", column, {}, {column}};
}

}  // namespace

void LocalUserDefineService::Record(const std::string& member, std::vector<std::string> args,
                                    const std::string& result) {
    if (log_) log_->Append("UserDefineRefService", member, std::move(args), result);
}

Connection& LocalUserDefineService::Conn() {
    Require(conn_ != nullptr, "自定义项服务未初始化");
    return *conn_;
}

int16_t LocalUserDefineService::InitService(Login& login, int16_t& flag) {
    int16_t result = 0;
    try {
        conn_ = OpenConnection(login.HxDbName());
        result = -1;
    } catch (const Error&) {
        // A failed second call would otherwise keep the earlier connection, and the service would
        // go on querying it after answering 0.
        conn_.reset();
    }
    Record("InitService", {std::to_string(flag)}, std::to_string(result));
    return result;
}

// An empty value answers 1 before the kind, the names or the connection are looked at. `a`, text4
// and checkOption are only recorded.
int LocalUserDefineService::ValidateValue(int kind, int a, const std::string& fieldName, const std::string& text1,
                                          const std::string& text2, std::string& value, const std::string& text3,
                                          const std::string& text4, int checkOption) {
    // Copied before the lookup, because `value` may be rewritten and the log has to show what came
    // in.
    std::vector<std::string> args{std::to_string(kind), std::to_string(a), fieldName, text1, text2, value, text3,
                                  text4, std::to_string(checkOption)};
    int status = 1;
    try {
        if (!value.empty()) {
            ValueSource source = SourceOf(kind, fieldName, text1, text2, text3);
            // Compared as the database compares the source's values.
            Params params = source.params;
            params.emplace_back(value);
            auto found = Conn().Scalar(source.Find(), params);
            status = found ? 1 : -1;
            if (found) value = found->Text();
        }
    } catch (const Error& e) {
        Record("ValidateValue", std::move(args), std::string("failed: ") + e.Description());
        throw;
    }
    Record("ValidateValue", std::move(args), std::to_string(status));
    return status;
}

void LocalUserDefineService::CheckArchive(int a, const std::string& fieldName, std::string& value, int& status) {
    // No query is made: any value gets status 0 and stays as it came.
    status = 0;
    Record("CheckArchive", {std::to_string(a), fieldName, value}, "0");
}

void LocalUserDefineService::ChooseValue(int kind, int a, const std::string& fieldName, const std::string& text1,
                                         const std::string& text2, const std::string& text3,
                                         const std::string& currentValue, int b, int c, int d, std::string& result) {
    std::vector<std::string> args{std::to_string(kind), std::to_string(a), fieldName, text1, text2, text3,
                                  currentValue, std::to_string(b), std::to_string(c), std::to_string(d)};
    // Set first, so that a closed or empty choice and a failed query all leave the current value
    // in the result.
    result = currentValue;
    Recordset rows;
    ValueSource source;
    try {
        source = SourceOf(kind, fieldName, text1, text2, text3);
        rows = Conn().Query(source.List(), source.params);
    } catch (const Error& e) {
        Record("ChooseValue", std::move(args), std::string("failed: ") + e.Description());
        throw;
    }
    std::vector<std::vector<std::string>> shown;
    for (const auto& row : rows.Rows()) {
        std::vector<std::string> texts;
        for (const FieldValue& v : row) texts.push_back(v.Text());
        shown.push_back(std::move(texts));
    }
    // The shown rows keep the order of the recordset, so the chosen index can be used on
    // rows.Rows() directly.
    std::optional<std::vector<size_t>> chosen = ui_.ChooseRows("自定义项参照", source.captions, shown, false);
    if (chosen && !chosen->empty() && chosen->front() < rows.Rows().size())
        result = rows.Rows()[chosen->front()].back().Text();
    Record("ChooseValue", std::move(args), result);
}

}  // namespace suite
