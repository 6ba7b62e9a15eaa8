#include <gtest/gtest.h>

#include <set>

#include "UiTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SlideHandTutorial.h"
#include "game/ui/TapAndHoldHandTutorial.h"
#include "game/ui/TapHandTutorial.h"
#include "game/ui/TutorialService.h"

namespace {

class TutorialServiceTest : public game_tests::UiTest {
protected:
  TutorialServiceTest() {
    ui->SetActive(false);
    tutorials = ui->AddComponent<game::TutorialService>();
    for (const char* path :
         {"ui/game/TapHandTutorial.json", "ui/game/SlideHandTutorial.json", "ui/game/TapAndHoldHandTutorial.json"})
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
  RunFor(0.15 + 0.05 + 0.3); // fade in, then the press
  EXPECT_NEAR(HandScale(tap), 0.8f, 0.02f);
  RunFor(0.3);
  EXPECT_NEAR(HandScale(tap), 1, 0.02f);
  EXPECT_TRUE(tap->textArea->object().activeSelf() == false); // blank caption: no bubble

  std::set<float> visited; // where the hand is whenever it presses
  for (int frame = 0; frame < 12 * 54; ++frame) {
    RunFrames(1);
    if (HandScale(tap) < 0.81f) visited.insert(tap->RectTransform()->anchoredPosition().x);
  }
  EXPECT_GE(visited.size(), 2u);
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
  RunFor(0.2 + 0.25 + 3.5);
  EXPECT_GT(hold->circleImage->rectTransform()->size().x, 50); // still growing towards 60
  EXPECT_NEAR(hold->handImage->transform().localScale.x, 0.8f, 1e-3);
  RunFor(0.8);
  EXPECT_NEAR(hold->handImage->transform().localScale.x, 1, 1e-3); // released after 4 s
}

TEST_F(TutorialServiceTest, DisappearFadesOutAndDestroysWithDefaultsBack) {
  auto* tap = tutorials->Create<game::TapHandTutorial>();
  tap->SetScale(2);
  tap->Appear();
  RunFor(0.5);
  eng::Ref<game::TapHandTutorial> ref(tap);
  tap->Disappear();
  RunFor(0.1);
  EXPECT_TRUE(ref);
  RunFor(0.2);
  EXPECT_FALSE(ref);

  tutorials->handTutorialTemplates.clear();
  EXPECT_EQ(tutorials->Create<game::TapHandTutorial>(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, game::TutorialService::kMissingTemplate));
}

} // namespace
