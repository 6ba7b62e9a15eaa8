#pragma once
// streamer-lint's checks of the economy's data (registered with the content
// checks from EconomyChecks.cpp) and of ChangePcScreen's arguments: the
// room must have a "computers" slot whose computers show the picture.
#include <string>
#include <vector>

#include "game/story/FunctionParam.h"

namespace game {

// What is wrong with a bound ChangePcScreen call, or "".
std::string CheckChangePcScreen(const std::vector<ParamValue>& args);

} // namespace game
