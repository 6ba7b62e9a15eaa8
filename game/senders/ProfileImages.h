#pragma once
// The pictures a made-up viewer can wear.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

class ProfileImages : public eng::DataAsset {
public:
  ENG_TYPE(ProfileImages)
  std::vector<std::string> profileImages; ///< picture paths in the content folder
};

} // namespace game
