/*
 * Checks the animated hands that show the player a gesture: tapping, sliding, holding and drawing
 * a figure eight. The service creates them from templates; a test may set positions, caption or
 * scale before Appear, and the gesture then loops until Disappear fades the hand out and destroys
 * it. As the motion is a matter of time, the tests either stop at a computed moment or sample the
 * hand frame by frame and judge the path as a whole.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/EightSlideHandTutorial.h"
#include "game/ui/SlideHandTutorial.h"
#include "game/ui/TapAndHoldHandTutorial.h"
#include "game/ui/TapHandTutorial.h"
#include "game/ui/TutorialService.h"

namespace {

class TutorialServiceTest : public game_tests::UiTest {
protected:
  TutorialServiceTest() {
    // Off until the templates are in, so the service wakes up with the full list.
    ui->SetActive(false);
    tutorials = ui->AddComponent<game::TutorialService>();
    for (const char* path : {"ui/game/TapHandTutorial.json", "ui/game/SlideHandTutorial.json",
                             "ui/game/TapAndHoldHandTutorial.json", "ui/game/EightSlideHandTutorial.json"})
      tutorials->handTutorialTemplates.emplace_back(path, engine.assets().LoadTemplate(path));
    ui->SetActive(true);
  }
  static float HandScale(game::BaseHandTutorial* t) { return t->handContainer->transform().localScale.x; }

  game::TutorialService* tutorials = nullptr;
};

TEST_F(TutorialServiceTest, TapPressesReleasesAndHopsBetweenItsPositions) {
  auto* tap = tutorials->Create<game::TapHandTutorial>();
  ASSERT_NE(tap, nullptr);
  EXPECT_FLOAT_EQ(tap->Duration(), 0.3f);
  EXPECT_FLOAT_EQ(tap->DelayBetweenLoops(), 0.3f);
  tap->SetPositionsToAppear({{-300, 0}, {0, 0}, {300, 0}});
  tap->Appear();
  // 0.5 s in all, so the hand is at its smallest, 0.8. Another 0.3 s brings it back to full size.
  RunFor(0.15 + 0.05 + 0.3); // fade in, then the press
  EXPECT_NEAR(HandScale(tap), 0.8f, 0.02f);
  RunFor(0.3);
  EXPECT_NEAR(HandScale(tap), 1, 0.02f);
  EXPECT_TRUE(tap->textArea->object().activeSelf() == false); // blank caption: no bubble

  std::set<float> visited; // where the hand is whenever it presses
  // One loop is press, release and pause, 3 * 0.3 = 0.9 s or 54 frames, so this covers twelve
  // loops.
  for (int frame = 0; frame < 12 * 54; ++frame) {
    RunFrames(1);
    // Only the bottom of a press gets below 0.81, so a hand that is fading or moving between two
    // places is not recorded.
    if (HandScale(tap) < 0.81f) visited.insert(tap->RectTransform()->anchoredPosition().x);
  }
  EXPECT_GE(visited.size(), 2u);
  // The positions can be compared exactly because the hand must stand on one of them when it
  // presses, not somewhere between.
  for (float x : visited) EXPECT_TRUE(x == -300 || x == 0 || x == 300) << x;
}

TEST_F(TutorialServiceTest, SlideGoesToItsTargetAndBackWithTheCaptionHalfway) {
  auto* slide = tutorials->Create<game::SlideHandTutorial>();
  slide->SetText("Slide to start");
  slide->Appear();
  RunFor(0.2);
  auto* bubble = slide->textArea->rectTransform();
  EXPECT_TRUE(slide->textArea->object().activeSelf());
  EXPECT_EQ(bubble->anchoredPosition(), glm::vec2(100, -150));
  EXPECT_GT(bubble->size().x, 0);
  // The peak is kept because the slide may be anywhere on its way when the 120 frames, or 2 s, are
  // over. Ending below 200 then proves that it turned back.
  float furthest = 0;
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    furthest = std::max(furthest, slide->handContainer->anchoredPosition().x);
  }
  EXPECT_NEAR(furthest, 200, 1);
  EXPECT_LT(slide->handContainer->anchoredPosition().x, 200); // and back
}

TEST_F(TutorialServiceTest, HoldLastsAsLongAsTheCircleGrows) {
  auto* hold = tutorials->Create<game::TapAndHoldHandTutorial>();
  hold->Appear();
  // 3.95 s in, of which the first 0.2 s are fade-in, so the 4 s hold is not over and the hand is
  // still pressed at 0.8.
  RunFor(0.2 + 0.25 + 3.5);
  EXPECT_GT(hold->circleImage->rectTransform()->size().x, 50); // still growing towards 60
  EXPECT_NEAR(hold->handImage->transform().localScale.x, 0.8f, 1e-3);
  RunFor(0.8);
  EXPECT_NEAR(hold->handImage->transform().localScale.x, 1, 1e-3); // released after 4 s
}

TEST_F(TutorialServiceTest, FigureEightTracesBothLoopsOncePerDurationWithTheFingertipAsPivot) {
  auto* eight = tutorials->Create<game::EightSlideHandTutorial>();
  ASSERT_NE(eight, nullptr);
  EXPECT_FLOAT_EQ(eight->Duration(), 1.5f);
  EXPECT_EQ(eight->TextOffset(), glm::vec2(0, -250));
  ASSERT_TRUE(eight->handImage && eight->shadowImage && eight->handContainer);
  // A pivot is a fraction of the image's size: 46 / 120 is about 0.383 across and 158 / 170 about
  // 0.929 along the other side. The shadow needs the same one to stay in line with the hand.
  const glm::vec2 tip = eight->handImage->rectTransform()->pivot();
  EXPECT_NEAR(tip.x, 46.0f / 120, 1e-4);
  EXPECT_NEAR(tip.y, 158.0f / 170, 1e-4);
  EXPECT_EQ(eight->shadowImage->rectTransform()->pivot(), tip);

  eight->Appear();
  RunFor(0.2); // faded in; the figure eight has begun
  const glm::vec2 start = eight->handContainer->anchoredPosition();
  // Starting beyond any real position, so the first sample replaces both corners.
  glm::vec2 lo(1e9f), hi(-1e9f);
  int leftHigh = 0, leftLow = 0, rightHigh = 0, rightLow = 0; // where the hand has been, by quarter
  for (int frame = 0; frame < 90; ++frame) {                  // 1.5 s: one lap
    RunFrames(1);
    const glm::vec2 p = eight->handContainer->anchoredPosition();
    lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Samples within 60 of the middle are left out, since the loops cross there. The others are
    // sorted by side and by whether y is above 20: (-100, 50) counts as leftHigh and (100, 0) as
    // rightLow.
    if (std::abs(p.x) > 60) ++(p.x < 0 ? (p.y > 20 ? leftHigh : leftLow) : (p.y > 20 ? rightHigh : rightLow));
  }
  EXPECT_NEAR(lo.x, -150, 5);
  EXPECT_NEAR(hi.x, 150, 5);
  EXPECT_NEAR(hi.y - lo.y, 150, 10);
  EXPECT_GT(std::min({leftHigh, leftLow, rightHigh, rightLow}), 3) << "both loops, above and below";
  // A full lap ends near where it began, which ties the speed of the path to the duration of 1.5
  // s.
  EXPECT_LT(glm::distance(eight->handContainer->anchoredPosition(), start), 15) << "a lap in the duration";
}

TEST_F(TutorialServiceTest, DisappearFadesOutAndDestroysWithDefaultsBack) {
  auto* tap = tutorials->Create<game::TapHandTutorial>();
  tap->SetScale(2);
  tap->Appear();
  RunFor(0.5);
  // The ref tells whether the object still exists after it may have been destroyed: yes at 0.1 s
  // into the fade, no at 0.3 s.
  eng::Ref<game::TapHandTutorial> ref(tap);
  tap->Disappear();
  RunFor(0.1);
  EXPECT_TRUE(ref);
  RunFor(0.2);
  EXPECT_FALSE(ref);

  // With no templates left, Create has to log the error and give null.
  tutorials->handTutorialTemplates.clear();
  EXPECT_EQ(tutorials->Create<game::TapHandTutorial>(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, game::TutorialService::kMissingTemplate));
}

} // namespace
