#include "game/stream/EmojiSpawner.h"

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "game/stream/EmojiHandler.h"

namespace game {

ENG_REFLECT(EmojiSpawner, BaseSpawner) { f("emojiData", &EmojiSpawner::emojiData); }

void EmojiSpawner::Spawn(bool isAngryVolume, float value) {
  if (!emojiData || !emojiData->emojiHandler) {
    eng::Log::Warning(std::string(name()) + ": the emoji spawner has no emoji data or view template");
    return;
  }
  eng::SceneObject* view = eng::ObjectPool::Get().Spawn(*emojiData->emojiHandler, &object());
  auto* emoji = view ? view->GetComponent<EmojiHandler>() : nullptr;
  if (!emoji) {
    eng::Log::Warning(std::string(name()) + ": the emoji template has no EmojiHandler");
    if (view) eng::ObjectPool::Get().Despawn(view);
    return;
  }
  emoji->Init(isAngryVolume ? emojiData->GetEmojiByAngryVolume(value) : emojiData->GetEmojiByHappinessRate(value));
  emoji->PlayTween(xDirection);
  xDirection = -xDirection;
}

} // namespace game
