/*
 * Lets callers ask without a null check: no animator simply means false.
 */
#include "game/room/characters/AnimatorExtensions.h"

#include "engine/anim/Animator.h"

namespace game {

bool AnimatorExtensions::HasParameter(const eng::Animator* animator, std::string_view paramName) {
  return animator && animator->HasParameter(paramName);
}

} // namespace game
