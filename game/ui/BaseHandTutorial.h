#pragma once
// A pointing hand (with its shadow) that shows a gesture until told to go.
//
// Appearing scales and turns the hand, moves the tutorial to a random one of
// its appear positions, fades it in over 0.15 s and then loops the gesture
// (PlayHandAnimation); a blank caption hides the bubble. Disappearing fades
// it out over 0.15 s, restores the defaults and destroys it. Each loop is one
// real-time sequence tagged with the hand container, so the next loop first
// stops the last. The shared steps: press (container to 0.8 x scale, shadow
// to (-5, -5) over 0.25 s), release (back, shadow to (-10, -10)), fade in
// (hand alpha 1, shadow 0.25 over 0.15 s) and fade out (both to 0).
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"
#include "game/ui/IHandTutorial.h"
#include "game/ui/RepeatType.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class BaseHandTutorial : public BasePanel, public IHandTutorial {
public:
  ENG_TYPE(BaseHandTutorial)

  eng::Ref<eng::Image> handImage;
  eng::Ref<eng::Image> shadowImage;
  eng::Ref<eng::RectTransform> handContainer; ///< Parent of hand and shadow.
  eng::Ref<eng::Image> textArea;              ///< Caption bubble.
  eng::Ref<eng::Text> textMesh;
  float duration = 1;             ///< Seconds of the main gesture step. [> 0]
  float scale = 1;                ///< Scale of the hand container. [> 0]
  float rotation = 0;             ///< Hand turn about the screen axis, degrees.
  float delayBetweenLoops = 0.5f; ///< Seconds of the move between loops. [>= 0]
  game::RepeatType repeatType = game::RepeatType::PingPong;
  std::string text;              ///< Caption; none when blank.
  glm::vec2 textOffset{0, -150}; ///< Bubble position, reference pixels.
  eng::Ease ease = eng::Ease::InOutSine;
  std::vector<glm::vec2> appearPositions{{0, 0}}; ///< Anchored positions, reference pixels.

  static constexpr float kFadeTime = 0.15f;  ///< Seconds.
  static constexpr float kPressTime = 0.25f; ///< Seconds of the shadow's press and release.

  float Duration() const { return duration; }
  void SetDuration(float v) { duration = v; }
  float Scale() const { return scale; }
  void SetScale(float v) { scale = v; }
  float Rotation() const { return rotation; }
  void SetRotation(float v) { rotation = v; }
  float DelayBetweenLoops() const { return delayBetweenLoops; }
  void SetDelayBetweenLoops(float v) { delayBetweenLoops = v; }
  game::RepeatType RepeatType() const { return repeatType; }
  void SetRepeatType(game::RepeatType v) { repeatType = v; }
  const std::string& Text() const { return text; }
  void SetText(std::string v) { text = std::move(v); }
  glm::vec2 TextOffset() const { return textOffset; }
  void SetTextOffset(glm::vec2 v) { textOffset = v; }
  eng::Ease Ease() const { return ease; }
  void SetEase(eng::Ease v) { ease = v; }
  void SetPositionsToAppear(std::vector<glm::vec2> positions) { appearPositions = std::move(positions); }
  void SetPositionToAppear(glm::vec2 position) { appearPositions = {position}; }

  virtual void SetDefaults();
  virtual void PlayHandAnimation(bool isFirst = true) = 0;

protected:
  void Initialize() override { SetDefaults(); }
  void PreAppear() override;
  void AppearCompleted() override {}
  void DisappearStarted() override;

  // Building blocks of the gesture loops.
  eng::Sequence NewLoop();
  glm::vec2 PickPosition() const;
  eng::Tween MoveTo(glm::vec2 anchored, float seconds);
  void Press(eng::Sequence& loop, float scaleSeconds, eng::Ease scaleEase);
  void Release(eng::Sequence& loop, float scaleSeconds, eng::Ease scaleEase);
  void FadeHand(eng::Sequence& loop, bool in);
  void ShowHandAtOnce();
  eng::Tween MoveShadow(glm::vec2 to, float seconds);
  void StopLoop();

private:
  void UpdateImage();
  void ShowCaption();
};

} // namespace game
