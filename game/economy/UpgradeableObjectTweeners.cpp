// The three ways an object comes into and leaves its slot.
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/economy/UpgradeableObjectTweenerBase.h"

namespace game {

ENG_REFLECT(UpgradeableObjectTweenerBase, eng::Component) {}
ENG_REFLECT(UpgradeableObjectTweenerDrop, UpgradeableObjectTweenerBase) {}
ENG_REFLECT(UpgradeableObjectTweenerInstant, UpgradeableObjectTweenerBase) {}
ENG_REFLECT(UpgradeableObjectTweenerScale, UpgradeableObjectTweenerBase) {
  f("disappearSCale", &UpgradeableObjectTweenerScale::disappearSCale);
}

namespace {
constexpr float kDropHeight = 0.25f; // world units above and below its place
}

// Must run while the object stands in its place, since every target is derived from the position
// found here. With y = 1 the object is lifted to 1.25 and a disappearance ends at 0.75. A second
// call would take the lifted position as the original.
void UpgradeableObjectTweenerDrop::Init() {
  originalScale = transform().localScale;
  originalPosition = transform().position();
  appearPosition = originalPosition + glm::vec3(0, kDropHeight, 0);
  disappearPosition = originalPosition - glm::vec3(0, kDropHeight, 0);
  transform().SetPosition(appearPosition);
  eng::Log::Info("INIT");
}

eng::Tween UpgradeableObjectTweenerDrop::Appear(float duration) {
  eng::Log::Info("APPEAR");
  // Both directions share one tag, so starting either stops the other; otherwise two moves would
  // write the same position.
  eng::Tweens::Kill(Tag());
  // The callback runs later, so it holds a Ref it can test instead of a bare this.
  eng::Ref<UpgradeableObjectTweenerDrop> self(this);
  return eng::Tweens::Move(transform(), originalPosition, duration)
      .SetEase(eng::Ease::InBack)
      .SetId(Tag())
      .OnStart([self] {
        // A finished Disappear leaves the scale at zero, so it is restored before the move can be
        // seen.
        if (self) self->transform().localScale = self->originalScale;
      });
}

eng::Tween UpgradeableObjectTweenerDrop::Disappear(float duration) {
  eng::Tweens::Kill(Tag());
  eng::Ref<UpgradeableObjectTweenerDrop> self(this);
  return eng::Tweens::Move(transform(), disappearPosition, duration)
      .SetEase(eng::Ease::InBack)
      .SetId(Tag())
      .OnComplete([self] {
        if (self) self->transform().localScale = glm::vec3(0);
      });
}

void UpgradeableObjectTweenerInstant::Init() { object().SetActive(false); }

// The switch happens within the call and the duration is ignored. The empty sequence gives callers
// a tween to handle, as the other kinds do.
eng::Tween UpgradeableObjectTweenerInstant::Appear(float) {
  object().SetActive(true);
  return eng::Tweens::NewSequence();
}

eng::Tween UpgradeableObjectTweenerInstant::Disappear(float) {
  object().SetActive(false);
  return eng::Tweens::NewSequence();
}

// The scale is read before it is zeroed, because Appear grows back to it; running this twice would
// store zero as the target.
void UpgradeableObjectTweenerScale::Init() {
  originalScale = transform().localScale;
  transform().localScale = glm::vec3(0);
}

eng::Tween UpgradeableObjectTweenerScale::Appear(float duration) {
  eng::Tweens::Kill(Tag());
  return eng::Tweens::Scale(transform(), originalScale, duration).SetEase(eng::Ease::OutBack).SetId(Tag());
}

eng::Tween UpgradeableObjectTweenerScale::Disappear(float duration) {
  eng::Tweens::Kill(Tag());
  return eng::Tweens::Scale(transform(), disappearSCale, duration).SetEase(eng::Ease::OutBack).SetId(Tag());
}

} // namespace game
