#pragma once
// A gum bubble: starts blowing when shown (its animator's "bubble" trigger)
// and comes off the character's mouth; when removed it pops in a spray of
// gum shaped by its mesh and goes a moment later.
#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/MeshRenderer.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class GumObject : public BaseObject {
public:
  ENG_TYPE(GumObject)
  static constexpr const char* kBubbleTrigger = "bubble";

  float destroyDelay = 0.1f;                       ///< seconds between the pop and the prop going [>= 0]
  eng::Ref<eng::MeshRenderer> skinnedMeshRenderer; ///< the bubble's mesh: the pop's shape
  eng::Ref<eng::Animator> gumAnimator;

  GumObject() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;

private:
  eng::Routine CRDestroyLater(float seconds);
};

} // namespace game
