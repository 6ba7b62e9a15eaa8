// The game's screens drawn in a window (software GL under the offscreen
// driver): each mini-game's first step with its hand tutorial showing, and
// a dialog's sender filmed live in its header. The pictures are written
// beside the test's other files for a look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/render/gl/GlLeakSuppressions.h"
#include "engine/render/gl/GlTestSupport.h"
#include "engine/render/model/Light.h"
#include "engine/ui/UiSystem.h"
#include "game/minigames/MiniGameFixture.h"
#include "game/room/PortraitSetUps.h"
#include "game/story/DialogEvent.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;

class ScreenshotTest : public minigame_tests::MiniGameFixture {
protected:
  ScreenshotTest() {
    gl_test::UseHeadlessDrivers();
    if (window.Open({})) {
      renderer = &engine.Module<eng::gl::Renderer>();
      started = renderer->Start();
      if (started) renderer->SetDrawableSize(window.drawableSize());
    }
  }
  ~ScreenshotTest() override {
    if (renderer) renderer->Shutdown();
  }
  void SetUp() override { ASSERT_TRUE(started) << "no GL context under the offscreen driver"; }

  Picture Shot(const std::string& name) {
    RunFrames(1);
    Picture p;
    p.width = renderer->drawableSize().x;
    p.height = renderer->drawableSize().y;
    p.rgba = renderer->ReadPixels();
    const auto file = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()) + ".png");
    renderer->SaveScreenshot(file.string());
    return p;
  }
  // The screen rectangle (x0, y0, x1, y1, top row first) of the first drawn
  // item that `match` picks.
  template <class F> std::array<int, 4> Find(F match) {
    std::vector<eng::UiCanvasDraw> draws;
    eng::UiSystem::Find()->CollectDraws(draws);
    for (const auto& canvas : draws) {
      const float scale = static_cast<float>(renderer->drawableSize().x) / canvas.referenceSize.x;
      for (const auto& item : canvas.items)
        if (match(item))
          return {static_cast<int>(item.rect.min.x * scale), static_cast<int>(item.rect.min.y * scale),
                  static_cast<int>(item.rect.max.x * scale), static_cast<int>(item.rect.max.y * scale)};
    }
    ADD_FAILURE() << "nothing drawn matches";
    return {0, 0, 0, 0};
  }

  eng::Window window;
  eng::gl::Renderer* renderer = nullptr;
  bool started = false;
};

struct FirstStep {
  const char* level;
};

class MiniGameFirstStep : public ScreenshotTest, public ::testing::WithParamInterface<FirstStep> {};

TEST_P(MiniGameFirstStep, ShowsItsSceneWithTheHandTutorial) {
  Load(GetParam().level);
  RunFor(0.6); // the hand has faded in
  const Picture p = Shot(std::string("minigame-") + GetParam().level);
  const auto hand =
      Find([](const eng::UiDrawItem& i) { return i.sprite == "ui/tutorial/hand.png" && i.color.a > 0.9f; });
  const int area = (hand[2] - hand[0]) * (hand[3] - hand[1]);
  ASSERT_GT(area, 100);
  const int skin = p.Count(hand[0], hand[1], hand[2], hand[3],
                           [](Rgba c) { return c.r > 220 && c.g > 180 && c.g < 235 && c.b > 140 && c.b < 215; });
  EXPECT_GT(skin, area / 4) << "the drawn hand shows";
  // The level's own scene is drawn behind: neither black nor one colour.
  const int dark = p.Count(0, 0, p.width, p.height, [](Rgba c) { return c.luminance() < 12; });
  EXPECT_LT(dark, p.width * p.height / 2);
  EXPECT_GT(p.Count(0, 0, p.width, p.height, [](Rgba c) { return c.saturation() > 60; }), p.width * p.height / 50);
}

INSTANTIATE_TEST_SUITE_P(Window, MiniGameFirstStep,
                         ::testing::Values(FirstStep{"cable_fix"}, FirstStep{"signal_boost"}, FirstStep{"gift_rain"}),
                         [](const auto& info) { return std::string(info.param.level); });

// A dialog from Mom: her portrait model is filmed into the header's picture.
TEST_F(ScreenshotTest, TheSenderHeaderShowsAFigureThatMoves) {
  portrait_tests::AddShippedPortraitService(*Make("PortraitService"))->transform().localPosition = {0, -40, 0};
  auto* sun = Make("Sun");
  sun->transform().SetLocalEulerAngles({50, 30, 0});
  sun->AddComponent<eng::Light>();
  auto dialog = std::make_shared<game::DialogEvent>();
  dialog->eventId = "call";
  dialog->storyId = "portrait";
  dialog->dialogID = "call";
  dialog->dialogType = game::DialogType::Common;
  dialog->headlines = {"Mom"};
  dialog->texts = {"Dinner is ready. Five minutes!"};
  game::Answer answer;
  answer.texts = {"Coming!"};
  dialog->responses.push_back(answer);
  dialog->senderDetails = engine.assets().Load<game::CharacterDetails>("senders/Mom.json");
  RunFrames(2); // the pop-ups take over the story's presentation when they start
  events->Presenter().ShowDialog(dialog);
  RunFor(1.2);
  const Picture a = Shot("portrait-a");
  const auto box = Find([](const eng::UiDrawItem& i) { return i.renderTexture == "Portrait"; });
  const int area = (box[2] - box[0]) * (box[3] - box[1]);
  ASSERT_GT(area, 100);
  // The figure: skin and clothes over the set-up's blue backdrop.
  const int backdrop = a.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.b > c.r + 40 && c.b > 200; });
  const int figure = a.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.r > c.b + 30; });
  EXPECT_GT(backdrop, area / 10);
  EXPECT_GT(figure, area / 20) << "a figure, not a flat colour";
  RunFor(0.4); // she talks
  const Picture b = Shot("portrait-b");
  int changed = 0;
  for (int y = box[1]; y < box[3]; ++y)
    for (int x = box[0]; x < box[2]; ++x) {
      const Rgba p = a.At(x, y), q = b.At(x, y);
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
    }
  EXPECT_GT(changed, area / 100) << "the portrait animates";
  // Outside the portrait the pop-up stays as it was.
  EXPECT_EQ(a.At(5, a.height - 5).r, b.At(5, b.height - 5).r);
}

} // namespace
