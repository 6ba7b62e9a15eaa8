#pragma once
// A set of mixer-group volumes to move to together, e.g. "paused" turning the
// music down. Groups are named by their key (asset path, or name for groups
// made in code); groups it does not name keep their volume.
#include <map>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

namespace eng {

class AudioMixerSnapshot : public DataAsset {
public:
  ENG_TYPE(AudioMixerSnapshot)

  std::map<std::string, float> volumes; ///< Group key -> linear gain. [0..1]
  float transitionTime = 0.5f;          ///< Default seconds of a transition. [>= 0]
};

} // namespace eng
