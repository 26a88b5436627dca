// The windows of the department expense quotas, registered under their keys: the quota voucher
// (a new window for every menu call), the quota list and the expense departments (one each).
#pragma once

#include "entry/module_form.h"
#include "quota/frm_dep_sign.h"
#include "quota/frm_infor.h"
#include "quota/frm_infor_list.h"

namespace quota {

void RegisterWindows(entry::WindowRegistry& registry);

}  // namespace quota
