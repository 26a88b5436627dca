/*
 * Checks one stored cell of a plan for a script: the column is matched to the table's fields, the
 * line text parsed, the plan's rows read in autoid order, and the first step that fails throws
 * suite::Error.
 */
#include "app/stored_rows.h"

#include <strings.h>

#include "suite/base/error.h"

namespace app {

void ExpectPlanLine(Station& station, const std::string& planCode, const std::string& line,
                    const std::string& column, const std::string& want) {
    auto conn = suite::OpenConnection(station.Config().connectionText);
    // Only a column the table has may be named in the statement.
    std::string name;
    const suite::Recordset columns = conn->Query("select * from qv_MaterialAppVouchs where 0=1");
    // Case is ignored, and the statement gets the table's own spelling: a column name can't be
    // bound as the plan code is.
    for (const suite::FieldInfo& f : columns.Fields())
        if (strcasecmp(f.name.c_str(), column.c_str()) == 0) name = f.name;
    if (name.empty()) throw suite::Error(-1, "Tavrel单表体没有字段: " + column);
    long long n = 0;
    try {
        n = std::stoll(line);
    } catch (const std::exception&) {
        throw suite::Error(-1, "行号应为数字: " + line);
    }
    suite::Recordset rows = conn->Query(
        "select s." + name + " from qv_MaterialAppVouchs s join qv_MaterialAppVouch h on h.id = s.id"
        " where h.ccode = ? order by s.autoid",
        {planCode});
    if (n < 1 || n > static_cast<long long>(rows.RecordCount()))
        throw suite::Error(-1, "Tavrel单 " + planCode + " 没有第 " + line + " 行");
    const suite::FieldValue& value = rows.Rows()[static_cast<size_t>(n - 1)][0];
    const std::string got = value.IsNull() ? std::string() : value.Text();
    if (got != want)
        throw suite::Error(-1, "expect 失败: Tavrel单 " + planCode + " 第 " + line + " 行 " + column + " 期望 \"" + want +
                                   "\", 实际 \"" + got + "\"");
}

}  // namespace app
