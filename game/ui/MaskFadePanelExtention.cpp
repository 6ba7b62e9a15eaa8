/*
 * Scales two pictures and fades the tinted one and the background through overlapping tweens
 * placed at fixed offsets. Appear and Disappear both start from Begin, which raises the flag for
 * their direction and returns a sequence whose kill callback lowers it.
 */
#include "game/ui/MaskFadePanelExtention.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(MaskFadePanelExtention, BasePanelExtension) {
  f("loadingImage", &MaskFadePanelExtention::loadingImage)(
      "coloredLoadingImage", &MaskFadePanelExtention::coloredLoadingImage)("backgroundImage",
                                                                           &MaskFadePanelExtention::backgroundImage);
}

namespace {
eng::Tween ScaleOf(const eng::Ref<eng::Image>& image, float scale, float duration, eng::Ease ease) {
  if (!image) return {};
  return eng::Tweens::Scale(image->transform(), scale, duration).SetEase(ease);
}
eng::Tween AlphaOf(const eng::Ref<eng::Image>& image, float alpha, float duration) {
  eng::Image* img = image.Get();
  if (!img) return {};
  return eng::Tweens::To(
             eng::Ref<eng::Object>(img), [img] { return img->alpha(); }, [img](float a) { img->SetAlpha(a); }, alpha,
             duration)
      .SetEase(eng::Ease::Linear);
}
} // namespace

// The pictures start at scale 1, so an Appear that comes before any Disappear scales from 1 to 1
// and changes only alpha.
void MaskFadePanelExtention::OnInitialize() {
  for (auto* image : {loadingImage.Get(), coloredLoadingImage.Get()})
    if (image) image->transform().localScale = glm::vec3(kCoverScale);
  if (auto* rect = RectTransform()) rect->SetAnchoredPosition({0, 0});
}

eng::Sequence MaskFadePanelExtention::Begin(bool appearing) {
  (appearing ? isAppearing : isDisappearing) = true;
  eng::Ref<MaskFadePanelExtention> self(this);
  return eng::Tweens::NewSequence().SetUpdate(true).SetTarget(eng::Ref<eng::Object>(this)).OnKill([self, appearing] {
    // The reference is tested because the panel may be destroyed before the sequence is killed.
    if (self) (appearing ? self->isAppearing : self->isDisappearing) = false;
  });
}

void MaskFadePanelExtention::Appear(Seconds, Seconds) {
  Begin(true)
      .Insert(0, ScaleOf(loadingImage, kCoverScale, 0.4f, eng::Ease::OutSine))
      .Insert(0, ScaleOf(coloredLoadingImage, kCoverScale, 0.4f, eng::Ease::OutSine))
      .Insert(0, AlphaOf(backgroundImage, 1, 0.2f))
      .Insert(0.3f, AlphaOf(coloredLoadingImage, 1, 0.25f));
}

// The tinted copy grows from 0 to 0.6 s and the other picture from 0.2 to 0.8 s. The background is
// gone at 0.4 + 0.2 = 0.6 s, which leaves the last 0.2 s to the growing picture alone.
void MaskFadePanelExtention::Disappear(Seconds, Seconds) {
  Begin(false)
      .Insert(0.2f, ScaleOf(loadingImage, kUncoverScale, 0.6f, eng::Ease::InSine))
      .Insert(0, ScaleOf(coloredLoadingImage, kUncoverScale, 0.6f, eng::Ease::InSine))
      .Insert(0.1f, AlphaOf(coloredLoadingImage, 0, 0.25f))
      .Insert(0.4f, AlphaOf(backgroundImage, 0, 0.2f));
}

} // namespace game
