#pragma once
// Steps every enabled animator once a frame, in the late phase, in the order
// they were enabled, and poses their figures when a renderer draws the
// world. An engine module: Engine::Current().Module<AnimatorSystem>().
#include <vector>

namespace eng {

class Animator;
class Engine;

class AnimatorSystem {
public:
  explicit AnimatorSystem(Engine& engine);
  ~AnimatorSystem();
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void Join(Animator* animator);
  void Leave(Animator* animator);
  void Update(float deltaTime);
  std::size_t count() const { return animators_.size(); }

private:
  Engine& engine_;
  int hook_ = 0;
  std::vector<Animator*> animators_; // null = left during an update
  bool updating_ = false;
};

} // namespace eng
