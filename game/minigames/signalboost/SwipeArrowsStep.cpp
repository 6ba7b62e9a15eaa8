/*
 * Shows one arrow at a time and judges the first swipe or the timeout against it. Each Tick either
 * returns early, because there is no swipe and time is left, or settles the arrow as routed or
 * missed. Settling ends the step when a limit is reached, and otherwise goes on to NextArrow,
 * which picks a new direction and restarts the countdown from `window_`.
 */
#include "game/minigames/signalboost/SwipeArrowsStep.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedFingers.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

namespace game {
namespace {
// Counterclockwise from the right, matching VectorOf: Up is 90 here and {0, 1} there. None would
// be treated as Right.
float DegreesOf(eng::SwipeDirection d) {
  switch (d) {
    case eng::SwipeDirection::Up:
      return 90;
    case eng::SwipeDirection::Left:
      return 180;
    case eng::SwipeDirection::Down:
      return 270;
    default:
      return 0;
  }
}
glm::vec2 VectorOf(eng::SwipeDirection d) {
  switch (d) {
    case eng::SwipeDirection::Up:
      return {0, 1};
    case eng::SwipeDirection::Left:
      return {-1, 0};
    case eng::SwipeDirection::Down:
      return {0, -1};
    default:
      return {1, 0};
  }
}
eng::SwipeDirection Opposite(eng::SwipeDirection d) {
  switch (d) {
    case eng::SwipeDirection::Up:
      return eng::SwipeDirection::Down;
    case eng::SwipeDirection::Left:
      return eng::SwipeDirection::Right;
    case eng::SwipeDirection::Down:
      return eng::SwipeDirection::Up;
    default:
      return eng::SwipeDirection::Left;
  }
}
} // namespace

ENG_REFLECT(SwipeArrowsStep, MiniGameStep) {
  f("goal", &SwipeArrowsStep::goal)("mistakes", &SwipeArrowsStep::mistakes)("answerTime", &SwipeArrowsStep::answerTime)(
      "speedUp", &SwipeArrowsStep::speedUp)("arrow", &SwipeArrowsStep::arrow);
}

void SwipeArrowsStep::Begin() {
  gesture_ = PlayGesture();
  routed_ = missed_ = 0;
  window_ = answerTime;
  NextArrow();
}

void SwipeArrowsStep::NextArrow() {
  // Never the same way twice running: a new arrow must look new.
  const eng::SwipeDirection before = wanted_;
  // Needs the four directions to have the values 1 to 4. `wanted_` starts as Right and Begin
  // leaves it alone, so a fresh step does not open with Right.
  do wanted_ = static_cast<eng::SwipeDirection>(eng::Random::Range(1, 5));
  while (wanted_ == before);
  left_ = window_;
  Show();
}

void SwipeArrowsStep::Show() {
  SetProgress(fmt::format("Routed {} / {}   Dropped {} / {}", routed_, goal, missed_, mistakes));
  if (!arrow) return;
  arrow->transform().SetLocalEulerAngles({0, 0, -DegreesOf(wanted_)}); // turns clockwise on screen
  arrow->transform().localScale = glm::vec3(0.5f);
  eng::Tweens::Scale(arrow->transform(), 1.0f, 0.15f);
}

void SwipeArrowsStep::Tick(float dt) {
  gesture_.Update(Input());
  if (gesture_.began()) HideTutorial();
  left_ -= dt;
  const eng::SwipeDirection swiped = gesture_.swiped();
  const bool late = left_ <= 0;
  if (swiped == eng::SwipeDirection::None && !late) return;
  // Checked before lateness, so a right swipe in the very frame time runs out still counts.
  if (swiped == wanted_) {
    if (++routed_ >= goal) {
      Show();
      return Win();
    }
    Good("Routed!");
    // Misses leave the window alone. From 1.8 s it goes to 1.656, then 1.524, and is about 1.0 s
    // after seven routed arrows.
    window_ *= speedUp;
  } else {
    if (++missed_ >= mistakes) {
      Show();
      return Lose("Packets lost!");
    }
    Bad(late ? "Too slow!" : "Wrong way!");
  }
  NextArrow();
}

// A winner swipes the way the arrow points; a loser the other way.
void SwipeArrowsStep::Autoplay(eng::ScriptedFingers& fingers, bool win) {
  const glm::vec2 from = HudToScreen({0, -250});
  const glm::vec2 way = VectorOf(win ? wanted_ : Opposite(wanted_));
  // 320 pixels on a screen 1080 wide, so 160 on one 540 wide.
  const float reach = 320 * Input().screenSize().x / 1080.0f;
  fingers.Wait(12).Drag(from, from + way * reach, 6).Wait(4);
}

} // namespace game
