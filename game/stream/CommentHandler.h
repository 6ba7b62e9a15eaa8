#pragma once
// The chat line view: the viewer's name in light blue and bold, then the
// comment in white, on a background sized to the text (20 units wider).
//
// A line shown for the first time by this live stream service (an index
// above its preIndex) slides in from 60 units to the left in 0.26 s; lines
// scrolled back into sight do not. Starting a slide completes any other
// still running, so backgrounds never stop part-way.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stream/BaseComment.h"

namespace game {

class LSService;
class CommentSpawner;

class CommentHandler : public BaseComment {
public:
  ENG_TYPE(CommentHandler)
  static constexpr float kSlideDistance = 60;    ///< reference pixels
  static constexpr float kSlideDuration = 0.26f; ///< seconds
  static constexpr float kTextPadding =
      40; ///< background width beyond the text: its 10-pixel inset and the pill's round end, reference pixels

  eng::Ref<eng::Text> comment;
  eng::Ref<eng::RectTransform> bgRectTransform;
  eng::Ref<eng::Image> bgImage;
  eng::Ref<LSService> lSService;

  void onUpdateItem(int index) override;
  void SetComment(const std::string& username, const std::string& comment) override;
  static std::string Format(const std::string& username, const std::string& comment);

private:
  eng::Routine CRFitBackground();
  void SlideIn();
  CommentSpawner* Chat();
  eng::Ref<CommentSpawner> chat_;
};

} // namespace game
