#pragma once
// A rewarded answer button that opens up to show the answer's preview
// picture: it starts with no height and grows back to its authored size
// (0.5 s after a 0.25 s pause, overshooting a little), laying the pop-up
// out again on every step. The growth is tagged with the button and stops
// when the button is destroyed.
#include <glm/vec2.hpp>

#include "game/dialogs/DialogAnswerButton.h"

namespace eng {
class Image;
class RectTransform;
} // namespace eng

namespace game {

class DialogAnswerButtonRewardedTypeTwo : public DialogAnswerButton {
public:
  ENG_TYPE(DialogAnswerButtonRewardedTypeTwo)

  eng::Ref<eng::Image> rewardedPreviewImage;
  eng::Ref<eng::RectTransform> rectTransform; ///< none = this object's rectangle
  glm::vec2 initialSize{0, 0};                ///< the authored size, taken at Init

  static constexpr float kGrowDelay = 0.25f;   ///< seconds, unscaled
  static constexpr float kGrowDuration = 0.5f; ///< seconds, unscaled

  void Init(const Answer& shownAnswer, ClickHandler onClick) override;

protected:
  void OnDestroy() override;
};

} // namespace game
