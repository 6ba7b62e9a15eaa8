#pragma once
// A floating emoji: it pops up from scale 0 at its spawner, rises 500 units
// in 1.8 s, drifts 20..99 units to one side in 1 s and fades out from 0.3 s
// to 1.8 s; then it returns to the pool. A reused view starts opaque, at
// scale 0 and at its spawner, with nothing of its last flight running.
#include <string>

#include "engine/ui/Image.h"
#include "game/stream/BasePool.h"

namespace game {

class EmojiHandler : public BasePool {
public:
  ENG_TYPE(EmojiHandler)
  static constexpr float kRise = 500; ///< reference pixels

  eng::Ref<eng::Image> content;

  void Init(const std::string& sprite);
  // xDirection: 1 drifts right, -1 left.
  void PlayTween(int xDirection);

protected:
  void HandleSpawned() override {}
  void HandleDespawned() override;
};

} // namespace game
