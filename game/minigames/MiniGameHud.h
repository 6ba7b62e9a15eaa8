#pragma once
// The play screen of a mini-game scene, over its 3-D view: the header (what
// to do), the progress ("3 / 10"), the time left as a shrinking bar, a
// short flash over the play area ("Nice!", "Missed!") and the banner that
// tells the result. Steps write to it; every part is optional.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace game {

class MiniGameHud : public eng::Component {
public:
  ENG_TYPE(MiniGameHud)

  eng::Ref<eng::Text> header;
  eng::Ref<eng::RectTransform> headerPanel; ///< the header's backdrop, moved and shown with it
  eng::Ref<eng::Text> progress;
  eng::Ref<eng::Image> timerFill; ///< filled share = time left
  eng::Ref<eng::Text> flash;
  eng::Ref<eng::Text> banner;
  eng::Ref<eng::RectTransform> bannerPanel; ///< the banner's backdrop, shown with it
  float flashTime = 0.6f;                   ///< seconds a flash stays. [> 0]

  // Anchored from the screen's centre, reference pixels.
  void ShowHeader(const std::string& text, glm::vec2 position);
  void SetProgress(const std::string& text);
  // Share of the time left, 0..1; below 0 hides the bar.
  void SetTimeLeft(float share);
  void Flash(const std::string& text, const eng::Color& color);
  void ShowBanner(const std::string& text, const eng::Color& color);
  void HideBanner();

  void OnUpdate() override;

private:
  float flashLeft_ = 0;
};

} // namespace game
