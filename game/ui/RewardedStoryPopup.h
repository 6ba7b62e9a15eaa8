#pragma once
// Offers a story that starts only after a rewarded video. Playing asks for
// the video and starts the story once it was watched; declining skips the
// story (the index moves past it) and reloads the game scene. Taps are
// ignored while a video request is pending; an unwatched video leaves the
// pop-up open and usable.
#include <memory>

#include "engine/core/Object.h"
#include "game/ui/BasePopup.h"

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

namespace game {

class StoryData;

class RewardedStoryPopup : public BasePopup {
public:
  ENG_TYPE(RewardedStoryPopup)

  eng::Ref<eng::Text> storyNameText;
  eng::Ref<eng::Image> storyPreviewImage;
  eng::Ref<eng::Text> storyDescription;
  eng::Ref<eng::Button> playButtonRewarded;
  eng::Ref<eng::Button> noThanksButton;

  void Init(std::shared_ptr<const StoryData> story);
  void SetInfo(const StoryData& story);
  void OnPlayButtonPressed();
  void OnRewardedComplete();
  void OnNoThanksButtonPressed();
  bool IsClicked() const { return isClicked; }

private:
  std::shared_ptr<const StoryData> storyData;
  bool isClicked = false;
};

} // namespace game
