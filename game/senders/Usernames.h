#pragma once
// One list of names for made-up viewers.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

class Usernames : public eng::DataAsset {
public:
  ENG_TYPE(Usernames)
  std::vector<std::string> Names;
};

} // namespace game
