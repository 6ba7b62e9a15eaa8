/*
 * An engine hook runs the update, which walks a list of animator pointers that Join and Leave
 * edit. Stepping an animator can change that same list, so a removal during the walk blanks its
 * slot and an addition lands past the counted end. The list doesn't own its animators: each must
 * leave before it is destroyed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/model/RenderWorld.h"

namespace eng {

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Late, [this] { Update(Time::deltaTime()); });
}

AnimatorSystem::~AnimatorSystem() { engine_.RemoveHook(hook_); }

void AnimatorSystem::Join(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::Leave(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  // Erasing here would shift the later animators down a slot, and the running loop would skip one.
  if (updating_) *it = nullptr; // compacted after the update
  else animators_.erase(it);
}

void AnimatorSystem::Update(float deltaTime) {
  const bool drawn = engine_.Module<RenderWorld>().drawn;
  updating_ = true;
  // Animators that join during the update (an event enabling a figure) wait for the next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Animator* animator = animators_[i]) animator->Step(deltaTime);
    // Read again, since Step may have made this animator leave and blanked its slot.
    if (Animator* animator = animators_[i]; animator && drawn) animator->ApplyPose();
  }
  updating_ = false;
  std::erase(animators_, nullptr);
}

} // namespace eng
