#pragma once
// Scripted chat lines an action event can put on the stream. EffectRate is
// run-time state (the chance a spawned comment is one of these, 0..1);
// -1 switches them off.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

class SpecificCommentsData : public eng::DataAsset {
public:
  ENG_TYPE(SpecificCommentsData)
  std::vector<std::string> comments;

  float EffectRate() const { return effectRate_; }
  void SetEffectRate(float rate) { effectRate_ = rate; }
  // One of the comments, uniformly at random; empty text when there are none.
  std::string GetRandomComment() const;

private:
  float effectRate_ = 0; ///< probability per comment [0..1], or -1 for off
};

} // namespace game
