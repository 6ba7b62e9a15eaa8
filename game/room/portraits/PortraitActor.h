#pragma once
// The portrait model of a character (CharacterDetails.portraitActor): a
// figure with an animator, played by a render set-up. Init fires the named
// trigger at once; a name containing "walk" also walks the model to
// (0, 0, 1.5) in its parent at a steady 1 unit a second, and fires
// "walkend" when it arrives.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Animator;
}

namespace game {

class PortraitActor : public eng::Component {
public:
  ENG_TYPE(PortraitActor)

  eng::Ref<eng::Animator> characterAnimator; ///< none: the first animator below

  static constexpr float kWalkDistance = 1.5f; ///< world units, along the model's parent's z
  static constexpr float kWalkSpeed = 1;       ///< world units a second

  void Init(const std::string& animationName);
  void Walk();
  bool walking() const { return walking_; }

  void OnUpdate() override;

private:
  eng::Animator* Animator();
  bool walking_ = false;
};

} // namespace game
