#pragma once
// Small questions about an animator.
#include <string_view>

namespace eng {
class Animator;
}

namespace game {

struct AnimatorExtensions {
  // True when the animator has a parameter named exactly `paramName`.
  static bool HasParameter(const eng::Animator* animator, std::string_view paramName);
};

} // namespace game
