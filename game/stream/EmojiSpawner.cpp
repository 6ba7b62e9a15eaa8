#include "game/stream/EmojiSpawner.h"

#include "game/stream/EmojiHandler.h"

namespace game {

ENG_REFLECT(EmojiSpawner, BaseSpawner) { f("emojiData", &EmojiSpawner::emojiData); }

void EmojiSpawner::Spawn(bool isAngryVolume, float value) {
  auto* emoji = BasePool::SpawnView<EmojiHandler>(emojiData ? emojiData->emojiHandler : eng::TemplateRef(), object(), name());
  if (!emoji) return;
  emoji->Init(isAngryVolume ? emojiData->GetEmojiByAngryVolume(value) : emojiData->GetEmojiByHappinessRate(value));
  emoji->PlayTween(xDirection);
  xDirection = -xDirection;
}

} // namespace game
