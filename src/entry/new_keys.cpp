#include "entry/new_keys.h"

#include "entry/sql_builders.h"
#include "entry/store_support.h"
#include "entry/text.h"

namespace entry {

NewKeys::NewKeys(suite::Connection& conn, std::string table, std::string field, long long count)
    : conn_(conn), table_(std::move(table)), field_(std::move(field)), reserves_(conn.Parts().IsServer()) {
    if (reserves_ && count > 0) {
        next_ = Reserve(count);
        end_ = next_ + count;
    }
}

long long NewKeys::Next() {
    if (next_ < end_) return next_++;
    if (reserves_) {
        next_ = Reserve(1);
        end_ = next_ + 1;
        return next_++;
    }
    // The file account's writer holds the account: the keys after the largest stay its own.
    if (next_ == 0) next_ = WholeNumber(GetTheLastID(conn_, table_, field_, "0")).value_or(0) + 1;
    return next_++;
}

// The counter never falls behind the table: rows written without it (an account copied in)
// move it on. Returns the first of `count` keys. The counter's row is made the first time only.
long long NewKeys::Reserve(long long count) {
    const std::string table = CheckIdentifier(table_), field = CheckIdentifier(field_);
    const std::string largest = "(select coalesce(max(" + field + "), 0) from " + table + ")";
    auto reserve = [&] {
        return conn_.Scalar("update qv_keycounter set ilastkey = case when ilastkey > " + largest +
                                " then ilastkey else " + largest + " end + ? where ctable = ? returning ilastkey",
                            {count, Lower(table)});
    };
    auto last = reserve();
    if (!last) {
        conn_.Execute("insert or ignore into qv_keycounter (ctable, ilastkey) values (?, 0)", {Lower(table)});
        last = reserve();
    }
    if (!last || last->IsNull()) throw suite::Error(-1, "未能取得新的记录号: " + table_);
    return last->Int() - count + 1;
}

}  // namespace entry
