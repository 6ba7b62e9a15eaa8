#pragma once
// The floating emojis of a stream: each spawn takes an emoji view from the
// pool (under this spawner), shows a picture chosen by happiness or watcher
// pleasure and sends it up; successive emojis drift to alternate sides. A
// value no group covers shows nothing and warns.
#include "engine/core/Assets.h"
#include "game/stream/BaseSpawner.h"
#include "game/stream/EmojiData.h"

namespace game {

class EmojiSpawner : public BaseSpawner {
public:
  ENG_TYPE(EmojiSpawner)
  eng::AssetRef<EmojiData> emojiData;

  void Spawn(bool isAngryVolume, float value) override;
  int XDirection() const { return xDirection; }

private:
  int xDirection = 1; ///< 1 or -1
};

} // namespace game
