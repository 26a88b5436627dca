/*
 * Builds the key clause and the clearing statements for work tables, each varying with the one
 * server flag.
 */
#include "balance/work_tables.h"

namespace balance {

std::string WorkTables::ItemCodeKey() const { return server_ ? "" : " primary key"; }

std::string WorkTables::Empty(const std::string& name) const {
    return (server_ ? "truncate temp." : "delete from temp.") + name + ";";
}

void WorkTables::DeleteUserRows(suite::Connection& conn, const std::string& table, const std::string& user) const {
    // On a server the test stops at server_ and no probe runs. The two ranges and the null test
    // find rows of other users or of none.
    const bool othersMayHaveRows =
        server_ ||
        conn.Scalar("select 1 from " + table + " where cuser is null or cuser < ? or cuser > ? limit 1", {user, user});
    conn.Execute("delete from " + table + (othersMayHaveRows ? " where cuser = ?" : ""),
                 othersMayHaveRows ? suite::Params{user} : suite::Params{});
}

}  // namespace balance
