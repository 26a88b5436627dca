/*
 * Judges a statement by its unquoted words alone: the first must be SELECT or WITH, and one listed
 * word anywhere refuses it, even as a column name.
 */
#include "suite/db/plain_read.h"

#include <set>

#include "suite/base/text.h"
#include "suite/db/sql_tokens.h"

namespace suite {

bool IsPlainRead(const std::string& sql) {
    static const std::set<std::string> kWriting = {"insert", "update", "delete", "merge", "into",
                                                    "share",  "nextval", "setval", "lock"};
    bool first = true;
    for (const SqlToken& token : SqlTokens(sql)) {
        if (token.kind != SqlTokenKind::Word) continue;
        const std::string word = Lower(token.text);
        if (first && word != "select" && word != "with") return false;
        first = false;
        // rfind from position 0 tests the prefix only.
        if (kWriting.count(word) || word.rfind("pg_advisory", 0) == 0 || word == "set_config") return false;
    }
    // A text without words is no read.
    return !first;
}

}  // namespace suite
