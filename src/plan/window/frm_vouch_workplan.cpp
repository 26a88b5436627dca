// "cworkplan": a new plan from the spare parts of work plans.
#include "entry/notify.h"
#include "plan/window/frm_vouch.h"

namespace plan {

void FrmVouch::WorkPlanCommand() { entry::Notify(m_, "作业计划生单功能尚未提供!"); }

}  // namespace plan
