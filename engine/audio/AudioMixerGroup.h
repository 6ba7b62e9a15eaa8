#pragma once
// A bus that sources play through: its volume, times its parent's, scales
// every source routed to it. The authored volume is the starting point; the
// audio module holds the live value (snapshots and code change that one, the
// shared asset stays as authored). Groups are known by their asset path, or
// by `name` when made in code.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

namespace eng {

class AudioMixerGroup : public DataAsset {
public:
  ENG_TYPE(AudioMixerGroup)

  std::string name;                 ///< Key of a group made in code (asset path otherwise).
  float volume = 1;                 ///< Linear gain. [0..1]
  AssetRef<AudioMixerGroup> parent; ///< The bus this one feeds; none = the master.

  const std::string& key() const { return assetPath().empty() ? name : assetPath(); }
};

} // namespace eng
