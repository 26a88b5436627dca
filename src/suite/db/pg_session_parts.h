// What the parts of a server session share (pg_session.h): the numbers its failures carry, the
// failure's sentence, whether a statement only reads, and a result freed however the code leaves.
#pragma once

#include <libpq-fe.h>

#include <string>

namespace suite::pg_session_parts {

inline constexpr int kStatementFailed = -2147217900;  // the client's "statement failed" number
inline constexpr int kUniqueViolation = 2067;         // as the embedded engine numbers it
inline constexpr int kConnectionLost = -2147467259;
inline constexpr int kStalePlan = -2147217899;  // a kept statement whose table changed since it was prepared
inline constexpr int kBusy = 5;  // as the embedded engine numbers it: DbError::IsBusy
inline constexpr int kDiskFull = 13;  // as the embedded engine numbers it: DbError::IsDiskFull
inline constexpr const char* kConnectTimeoutSeconds = "10";

// A text of the client library's without the line end and blanks it closes with.
std::string FirstLine(const char* text);

// What the server or its client library reports reaches the person as our sentence first, the
// library's own text after it for whoever looks closer.
std::string ServerMessage(const std::string& sentence, const std::string& libraryText);

// The same where we can say what happened and what to do: "数据库语句失败: 文字超出栏目的长度, …
// (value too long for type character varying(20))".
std::string ServerMessage(const std::string& sentence, const char* ourWords, const std::string& libraryText);

// A statement that only reads: it begins with SELECT or WITH.
bool Reads(const std::string& serverSql);

struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

}  // namespace suite::pg_session_parts
