#pragma once
// Gift rain, first step: the chat showers the stream with gifts. Drag the
// basket left and right under them; spam bombs fall among them. A caught
// gift counts, a gift that hits the floor or a caught bomb costs a heart;
// `goal` gifts win, no hearts left loses. Gifts fall faster as the rain
// goes on. Gifts and bombs are made from the two templates, on the plane
// z = 0 (x across, y up), and fall from `dropHeight` to the floor.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/input/Gestures.h"
#include "game/minigames/MiniGameStep.h"

namespace eng {
class SceneObject;
}

namespace game {

class CatchGiftsStep : public MiniGameStep {
public:
  ENG_TYPE(CatchGiftsStep)

  int goal = 8;                  ///< gifts to catch. [>= 1]
  int hearts = 3;                ///< misses and bombs the player survives, less one. [>= 1]
  float spawnEvery = 1.1f;       ///< seconds between drops at first. [> 0]
  float fallSpeed = 2.4f;        ///< world units a second at first. [> 0]
  float speedUp = 0.06f;         ///< added to the fall speed a second. [>= 0]
  float bombChance = 0.22f;      ///< share of drops that are bombs. [0, 1]
  float halfWidth = 1.5f;        ///< drops land within this far of the middle, world units. [> 0]
  float dropHeight = 6.5f;       ///< where drops start, world units. [> 0]
  float catchHeight = 0.7f;      ///< the basket's rim, world units. [>= 0]
  float basketHalfWidth = 0.55f; ///< half the basket's catching width, world units. [> 0]
  eng::Ref<eng::SceneObject> basket;
  eng::Ref<eng::SceneObject> dropParent; ///< drops are made under it
  eng::TemplateRef giftTemplate;
  eng::TemplateRef bombTemplate;

  float basketX() const;
  void Autoplay(eng::ScriptedFingers& fingers, bool win) override;

protected:
  void Begin() override;
  void Tick(float dt) override;
  void StepCompleted(bool isFail) override;

private:
  struct Drop {
    eng::Ref<eng::SceneObject> object;
    bool bomb = false;
  };
  void Spawn();
  void ClearDrops();
  void Show();
  // Where the basket should go to take the lowest gift and dodge bombs (a bot's aim).
  float Aim(bool win) const;

  eng::FingerGesture gesture_;
  std::vector<Drop> drops_;
  float nextDrop_ = 0, speed_ = 0;
  int caught_ = 0, heartsLeft_ = 0;
};

} // namespace game
