/*
 * Turns a spawn into one flight: choose a picture, take a view, set it up, launch it. A missing
 * picture is noticed before a view is taken, so nothing has to go back to the pool.
 */
#include "game/stream/EmojiSpawner.h"

#include "engine/core/Log.h"
#include "game/stream/EmojiHandler.h"

namespace game {

ENG_REFLECT(EmojiSpawner, BaseSpawner) { f("emojiData", &EmojiSpawner::emojiData); }

void EmojiSpawner::Spawn(bool isAngryVolume, float value) {
  if (!emojiData) {
    eng::Log::Warning(std::string(name()) + ": the emoji spawner has no emoji data");
    return;
  }
  const std::string picture =
      isAngryVolume ? emojiData->GetEmojiByAngryVolume(value) : emojiData->GetEmojiByHappinessRate(value);
  if (picture.empty()) {
    eng::Log::Warning(std::string(name()) + ": no emoji for " + (isAngryVolume ? "watcher pleasure " : "happiness ") +
                      std::to_string(value) + "; none shown");
    return;
  }
  auto* emoji = BasePool::SpawnView<EmojiHandler>(emojiData->emojiHandler, object(), name());
  if (!emoji) return;
  emoji->Init(picture);
  emoji->PlayTween(xDirection);
  // Flipped only after a launch, so a skipped spawn does not break the alternation: 1, skipped,
  // -1.
  xDirection = -xDirection;
}

} // namespace game
