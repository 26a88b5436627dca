// Whether an approval flow is released for the plan voucher or for purchase requisitions, and the
// removal of a voucher's blank lines before it is saved.
#pragma once

#include <exception>

#include "entry/session.h"
#include "entry/notify.h"
#include "suite/base/error.h"

namespace entry {

// True when the workflow database holds a released flow (status 0) of business object "7201" for
// the login's account and year. Database errors reach the caller.
bool IsPlanWorkflowOn(Session& session);
// The same for purchase requisitions (business object "27").
bool IsPurAppWorkflowOn(Session& session);

// Removes every line the control calls blank, from the last line up, so that the numbers of the
// lines still to be asked do not move. A refused removal stops with false (lines removed before
// stay removed); an error is shown under "系统提示" and gives false.
// Any control with BodyRowCount(), IsBlankLine(line) and RemoveLine(line) will do.
template <class VoucherControl>
bool RemoveBlankRows(const Session& session, VoucherControl& ctl) {
    try {
        for (int line = static_cast<int>(ctl.BodyRowCount()); line >= 1; --line) {
            int asked = line;  // the control takes the line by reference
            if (ctl.IsBlankLine(asked) && !ctl.RemoveLine(asked)) return false;
        }
        return true;
    } catch (const suite::Error& e) {
        Notify(session, e.Description(), "系统提示");
    } catch (const std::exception& e) {
        Notify(session, e.what(), "系统提示");
    }
    return false;
}

}  // namespace entry
