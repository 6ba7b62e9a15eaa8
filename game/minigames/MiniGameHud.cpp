/*
 * Writes the steps' texts and values into whichever UI parts are set and shows or hides their
 * objects. Header, progress and timer stay as last written, and the banner stays until HideBanner.
 * A flash ends by itself: Flash loads flashLeft_, and OnUpdate counts it down and hides the text.
 */
#include "game/minigames/MiniGameHud.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

ENG_REFLECT(MiniGameHud, eng::Component) {
  f("header", &MiniGameHud::header)("headerPanel", &MiniGameHud::headerPanel)("bannerPanel", &MiniGameHud::bannerPanel)(
      "progress", &MiniGameHud::progress)("timerFill", &MiniGameHud::timerFill)("flash", &MiniGameHud::flash)(
      "banner", &MiniGameHud::banner)("flashTime", &MiniGameHud::flashTime);
}

void MiniGameHud::ShowHeader(const std::string& text, glm::vec2 position) {
  if (header) header->SetText(text);
  // The panel carries the text when there is one; else the text moves alone.
  eng::RectTransform* moved = headerPanel ? headerPanel.Get() : header ? header->rectTransform() : nullptr;
  if (!moved) return;
  // An empty text hides the panel or text, so a step with nothing to say leaves no empty backdrop.
  moved->object().SetActive(!text.empty());
  moved->SetAnchoredPosition(position);
}

void MiniGameHud::SetProgress(const std::string& text) {
  if (!progress) return;
  progress->SetText(text);
  progress->object().SetActive(!text.empty());
}

void MiniGameHud::SetTimeLeft(float share) {
  if (!timerFill) return;
  // The bar's frame is the fill's parent: both go together.
  eng::SceneObject& bar = timerFill->object().parent() ? *timerFill->object().parent() : timerFill->object();
  // A share of 0 still shows the bar, empty; a negative one hides it.
  bar.SetActive(share >= 0);
  timerFill->fillAmount = std::clamp(share, 0.0f, 1.0f);
  // Green while there is time, red in the last fifth.
  timerFill->color = share > 0.2f ? eng::Color{0.30f, 0.85f, 0.45f, 1} : eng::Color{0.95f, 0.30f, 0.25f, 1};
}

void MiniGameHud::Flash(const std::string& text, const eng::Color& color) {
  if (!flash) return;
  flash->SetText(text);
  flash->color = color;
  flash->object().SetActive(true);
  // Each flash starts again from the small size, so the pop is visible even when the previous
  // flash is still showing.
  flash->transform().localScale = glm::vec3(0.6f);
  eng::Tweens::Scale(flash->transform(), 1.0f, 0.15f).SetEase(eng::Ease::OutBack);
  // Set anew, not added to: a second flash 0.4 seconds into a 0.6 second one stays for its own
  // full 0.6.
  flashLeft_ = flashTime;
}

void MiniGameHud::ShowBanner(const std::string& text, const eng::Color& color) {
  if (!banner) return;
  banner->SetText(text);
  banner->color = color;
  banner->object().SetActive(true);
  // Only one object is scaled, the panel when there is one and otherwise the text.
  eng::Transform& grown = bannerPanel ? bannerPanel->transform() : banner->transform();
  if (bannerPanel) bannerPanel->object().SetActive(true);
  grown.localScale = glm::vec3(0.3f);
  eng::Tweens::Scale(grown, 1.0f, 0.35f).SetEase(eng::Ease::OutBack);
}

void MiniGameHud::HideBanner() {
  if (banner) banner->object().SetActive(false);
  if (bannerPanel) bannerPanel->object().SetActive(false);
}

void MiniGameHud::OnUpdate() {
  if (flashLeft_ <= 0) return;
  // Zero or less means no flash is running, so the text is hidden once, in the frame where the
  // count runs out.
  flashLeft_ -= eng::Time::deltaTime();
  if (flashLeft_ <= 0 && flash) flash->object().SetActive(false);
}

} // namespace game
