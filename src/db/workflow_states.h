// The values of a voucher's workflow columns: the plan's `iverifystate` and `iswfcontrolled`, which
// the requisitions the balance makes carry too (`iverifystateex`, `IsWfControlled`). Statements
// built in code write them as `Text(value)`; a stored text is compared with `Is`, which keeps an
// empty column apart from a 0.
#pragma once

#include <string>

namespace db::flow {

// iverifystate; NULL reads as not submitted.
inline constexpr int kNotSubmitted = 0;
inline constexpr int kSubmitted = 1;  // with the approvers, or returned to its maker (ireturncount > 0)
inline constexpr int kApproved = 2;   // finally approved
inline constexpr int kDisapproved = -1;

// iswfcontrolled
inline constexpr int kFree = 0;
inline constexpr int kControlled = 1;  // submitted under a released flow, until it is taken back

inline std::string Text(int value) { return std::to_string(value); }
inline bool Is(const std::string& stored, int value) { return stored == Text(value); }

}  // namespace db::flow
