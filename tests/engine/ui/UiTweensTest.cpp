/*
 * Starts tweens on UI and audio components, advances time and checks the values part way and after
 * the end. Time moves in whole frames, so part-way values get a tolerance, while end values must
 * match exactly.
 */
#include "ScrollFixture.h"

#include "engine/audio/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

using testing_support::ScrollFixture;

namespace {

TEST_F(ScrollFixture, UiTweensMoveTheirTargets) {
  auto* image = ImageAt("Image", nullptr, {0, 0}, {100, 100});
  auto* rt = image->rectTransform();
  auto* group = rt->object().AddComponent<eng::CanvasGroup>();
  auto* text = Rect("Text", nullptr, {0, 0}, {100, 100})->object().AddComponent<eng::Text>();
  eng::Tweens::AnchorPosY(*rt, 200, 0.5f).SetEase(eng::Ease::Linear);
  eng::Tweens::Size(*rt, {300, 50}, 0.5f);
  eng::Tweens::Fade(*image, 0, 0.5f);
  eng::Tweens::Fade(*group, 0.5f, 0.5f);
  // Shares the image's colour with the Fade above; both end at alpha 0, so the result does not
  // depend on which writes last.
  eng::Tweens::ColorTo(*image, {1, 0, 0, 0}, 0.5f);
  eng::Tweens::LetterSpacing(*text, 20, 0.5f);
  eng::Tweens::VerticalNormalizedPos(*scroll, 0, 0.5f);
  RunFor(0.25);
  EXPECT_NEAR(rt->anchoredPosition().y, 100, 2);
  // 0.25 + 0.3 passes the 0.5 duration, so the end values are in place.
  RunFor(0.3);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 200));
  EXPECT_EQ(rt->sizeDelta(), glm::vec2(300, 50));
  EXPECT_EQ(image->color, eng::Color(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(text->letterSpacing(), 20);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollFixture, ATweenDiesWithItsComponent) {
  auto* image = ImageAt("Image", nullptr, {0, 0}, {100, 100});
  eng::Tweens::Fade(*image, 0, 1);
  RunFrames(2);
  EXPECT_TRUE(eng::Tweens::IsTweeningTarget(image));
  eng::Destroy(&image->object());
  RunFor(1.2); // no setter runs on a dead image (the sanitizers would tell)
  EXPECT_EQ(eng::Tweens::KillAll(), 0);
}

TEST_F(ScrollFixture, AudioVolumeFades) {
  auto* source = Make("Music")->AddComponent<eng::AudioSource>();
  eng::Tweens::Volume(*source, 0, 1).SetEase(eng::Ease::Linear);
  RunFor(0.5);
  EXPECT_NEAR(source->volume, 0.5f, 0.02f);
  // Half of the one-second fade is left, so one tween is still there to kill.
  EXPECT_EQ(eng::Tweens::KillTarget(source), 1);
}

} // namespace
