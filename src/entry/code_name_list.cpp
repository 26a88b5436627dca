/*
 * Builds two strings side by side from a query's rows and turns a standard exception on the way
 * into a notice and an empty result.
 */
#include "entry/code_name_list.h"

#include <exception>

#include "entry/notify.h"

namespace entry {

std::string BuildCodeNameList(Session& session, const std::string& sql, const suite::Params& params) {
    try {
        suite::Recordset rs = OpenSharedConnection(session).Query(sql, params);
        if (rs.FieldCount() < 2)
            throw suite::Error(3265, "在对应所需名称或序数的集合中，未找到项目。");
        std::string codes, names;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // The separator goes by row position, not by whether codes is empty, so codes "" and
            // "B" give "{#}B" and stay in step with their names.
            if (rs.Position() > 0) {
                codes += "{#}";
                names += "{#}";
            }
            codes += rs.Field(0).Text();
            names += rs.Field(1).Text();
        }
        return codes + "{##}" + names;
    } catch (const suite::Error& e) {
        Notify(session, e.Description());
    } catch (const std::exception& e) {
        Notify(session, e.what());
    }
    return {};
}

}  // namespace entry
