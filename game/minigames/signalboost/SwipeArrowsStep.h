#pragma once
// Signal boost, second step: route the signal. An arrow points up, down,
// left or right; a quick swipe that way routes it and the next arrow comes
// with a little less time to answer. A swipe the wrong way, or none in
// time, is a dropped packet; `mistakes` of them lose, `goal` routed win.
#include "engine/core/Object.h"
#include "engine/input/Gestures.h"
#include "game/minigames/MiniGameStep.h"

namespace eng {
class Image;
}

namespace game {

class SwipeArrowsStep : public MiniGameStep {
public:
  ENG_TYPE(SwipeArrowsStep)

  int goal = 8;               ///< arrows to route. [>= 1]
  int mistakes = 3;           ///< wrong or late swipes that lose. [>= 1]
  float answerTime = 1.8f;    ///< seconds for the first arrow. [> 0]
  float speedUp = 0.92f;      ///< each routed arrow leaves this share of the time. [0.5, 1]
  eng::Ref<eng::Image> arrow; ///< turned to point the way; its picture points right

  eng::SwipeDirection wanted() const { return wanted_; }
  void Autoplay(eng::ScriptedFingers& fingers, bool win) override;

protected:
  void Begin() override;
  void Tick(float dt) override;

private:
  void NextArrow();
  void Show();

  eng::FingerGesture gesture_;
  eng::SwipeDirection wanted_ = eng::SwipeDirection::Right;
  int routed_ = 0, missed_ = 0;
  float left_ = 0, window_ = 0;
};

} // namespace game
