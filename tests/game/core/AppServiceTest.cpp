/*
 * Checks what AppService does to the engine's Platform module and tween capacity. Two tests call a
 * single step on an AppService that was never registered; the other registers it and reads
 * everything it applied.
 */
#include <gtest/gtest.h>

#include "CoreTest.h"
#include "engine/render/model/Platform.h"
#include "engine/tween/TweenManager.h"
#include "game/core/AppService.h"

namespace {

class AppServiceTest : public game_tests::CoreTest {
protected:
  AppServiceTest() { Add<game::SaveService>(); }
  eng::Platform& device() { return engine.Module<eng::Platform>(); }
};

} // namespace

TEST_F(AppServiceTest, FrameRateDependsOnCoresAndScreenWidth) {
  struct Case {
    int cores, width, fps;
  };
  // With one core, 600 px is the last width that gets 30 and 601 the first that gets 60. Two cores
  // get 60 even at 320 px.
  for (const Case& c : {Case{1, 600, 30}, Case{1, 601, 60}, Case{2, 320, 60}, Case{8, 1080, 60}}) {
    SCOPED_TRACE(std::to_string(c.cores) + " cores, " + std::to_string(c.width) + " px");
    device().SetProcessorCount(c.cores);
    device().SetScreenSize({c.width, 1000});
    game::AppService app;
    app.SetFrameRate();
    EXPECT_EQ(device().targetFrameRate(), c.fps);
  }
}

TEST_F(AppServiceTest, RegistrationAppliesEverySetting) {
  // Start away from 250 and 100, so the checks below pass only if registration changed both.
  eng::TweenManager::Current().SetCapacity(10, 10);
  Add<game::AppService>(); // the test settings ask for Medium
  EXPECT_EQ(device().quality().name, "Medium");
  EXPECT_EQ(eng::TweenManager::Current().tweenCapacity(), 250);
  EXPECT_EQ(eng::TweenManager::Current().sequenceCapacity(), 100);
  EXPECT_TRUE(device().keepAwake());
  EXPECT_FALSE(device().simulateMouseWithTouches());
}

TEST_F(AppServiceTest, AQualityNameThatIsMissingOrAmbiguousKeepsTheLevel) {
  // In the second list level 1 is the other "Medium", so picking the first match would show as
  // level 0.
  for (auto names : {std::vector<std::string>{"Low", "High"}, std::vector<std::string>{"Medium", "Medium", "High"}}) {
    std::vector<eng::QualityLevel> levels;
    for (const auto& n : names) levels.push_back({n});
    device().SetQualityLevels(levels);
    device().SetQualityLevel(1);
    game::AppService app;
    app.SetQuality();
    EXPECT_EQ(device().qualityLevel(), 1);
  }
}
