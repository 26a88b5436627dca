// The windows of the plan list and of plan tracking, registered under their keys: the plan list,
// plan tracking, the older tracking window and its filter dialog. The occupied on-hand card and
// the batch message window belong to the plan list and have no key of their own.
#pragma once

#include "entry/module_form.h"
#include "planlist/frm_filter.h"
#include "planlist/frm_follow.h"
#include "planlist/frm_track.h"
#include "planlist/frm_vouch_list.h"

namespace planlist {

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace planlist
