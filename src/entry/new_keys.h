// Keys for the new rows of a table whose key is the largest plus one.
//
// On a file account the one writer takes the next after the largest inside its transaction. On a
// server account stations write at the same time, so the keys are reserved before the transaction
// from the table's row of the key counter (qv_keycounter), each reservation committed at once:
// two stations never take the same key, and neither waits for the other's transaction. Keys of a
// save that fails are not given back.
#pragma once

#include <string>

#include "suite/db/database.h"

namespace entry {

class NewKeys {
public:
    // `count`: the keys the transaction will take; on a server account reserved now, so no
    // transaction may be open yet on `conn`. `table` and `field` are names of the code.
    NewKeys(suite::Connection& conn, std::string table, std::string field, long long count);

    // Inside the transaction: the next key. More than were reserved are reserved then, the
    // counter's row then held by the transaction until it ends.
    long long Next();

private:
    long long Reserve(long long count);

    suite::Connection& conn_;
    std::string table_, field_;
    long long next_ = 0, end_ = 0;  // reserved: [next_, end_)
    bool reserves_;
};

}  // namespace entry
