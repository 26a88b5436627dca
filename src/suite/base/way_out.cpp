/*
 * Joins the steps into one phrase, asking `held` about each; a lone step the user lacks gets no
 * "先".
 */
#include "suite/base/way_out.h"

namespace suite {

std::string WayOut(const RightHeld& held, const std::vector<WayOutStep>& steps) {
    if (steps.size() == 1 && !held(steps.front().rightId)) return steps.front().byOthers;
    std::string text;
    for (const WayOutStep& step : steps)
        text += (text.empty() ? "先" : ", 再") + (held(step.rightId) ? step.command : step.byOthers);
    return text;
}

}  // namespace suite
