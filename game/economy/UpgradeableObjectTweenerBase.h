#pragma once
// How an object standing in a slot comes and goes: the tweener on the root
// of an object's template. Init puts the object in its "away" state, Appear
// brings it in over `duration` seconds and Disappear takes it away; both
// return the tween, which a caller may wait for. An object without a
// tweener comes and goes at once.
//
//   UpgradeableObjectTweenerDrop     drops 0.25 up -> in place (ease in-back); leaves 0.25 down, then shrinks to 0
//   UpgradeableObjectTweenerInstant  switches its object on and off
//   UpgradeableObjectTweenerScale    grows from 0 to its scale and shrinks to disappearSCale (ease out-back)
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace game {

class UpgradeableObjectTweenerBase : public eng::Component {
public:
  ENG_TYPE(UpgradeableObjectTweenerBase)

  virtual void Init() {}
  virtual eng::Tween Appear(float duration) = 0;
  virtual eng::Tween Disappear(float duration) = 0;

protected:
  // Tweens of this tweener carry its identity, so a new one stops the last.
  eng::TweenId Tag() const { return eng::TweenId(*this); }
};

class UpgradeableObjectTweenerDrop : public UpgradeableObjectTweenerBase {
public:
  ENG_TYPE(UpgradeableObjectTweenerDrop)

  glm::vec3 originalScale{1}, appearPosition{0}, originalPosition{0}, disappearPosition{0};

  void Init() override;
  eng::Tween Appear(float duration) override;
  eng::Tween Disappear(float duration) override;
};

class UpgradeableObjectTweenerInstant : public UpgradeableObjectTweenerBase {
public:
  ENG_TYPE(UpgradeableObjectTweenerInstant)

  void Init() override;
  eng::Tween Appear(float duration) override;
  eng::Tween Disappear(float duration) override;
};

class UpgradeableObjectTweenerScale : public UpgradeableObjectTweenerBase {
public:
  ENG_TYPE(UpgradeableObjectTweenerScale)

  glm::vec3 appearScale{0};
  glm::vec3 originalScale{1};
  glm::vec3 disappearSCale{0}; ///< The scale it shrinks to when it leaves.

  void Init() override;
  eng::Tween Appear(float duration) override;
  eng::Tween Disappear(float duration) override;
};

} // namespace game
