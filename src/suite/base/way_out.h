// The way out a refusal names: the steps that get a person past it, each shown as the command he
// types only where he holds its function right; a step he lacks the right for says who can take it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace suite {

struct WayOutStep {
    std::string rightId;  // the function right the step needs
    std::string command;  // the step as the user takes it: "弃审 (press uncheck)"
    std::string byOthers;  // the step as somebody else must take it: "由有弃审权限的用户弃审"
};

// Whether the user holds a function right (may run it, whoever holds it at the moment).
using RightHeld = std::function<bool(const std::string& rightId)>;

// The steps in order, the first after "先" and each later one after ", 再": "先打开 (press open),
// 再弃审 (press uncheck)", "先弃审 (press uncheck)", "由有弃审权限的用户弃审" (a single step the
// user lacks stands alone). Empty without steps.
std::string WayOut(const RightHeld& held, const std::vector<WayOutStep>& steps);

}  // namespace suite
