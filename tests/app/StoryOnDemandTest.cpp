// The story a game scene plays loads on the loader thread when loads are not
// waited for, as in a window: the meta scene, which builds the room and its
// characters from the story, is asked for only once the story is there, and
// the loading panel stays up meanwhile. Past the first pass, when the choice
// reads which stories repeat, it is the same.
#include <fmt/format.h>

#include "AppTest.h"
#include "game/core/ILoadingScreen.h"
#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"

namespace {

class StoryOnDemandTest : public app_tests::AppTest {};

TEST_F(StoryOnDemandTest, TheStoryIsThereBeforeTheMetaSceneIsAskedFor) {
  for (const int storyIndex : {0, 20}) { // in the first pass; past it
    SCOPED_TRACE(storyIndex);
    WriteFile("Save.dat",
              fmt::format(R"({{"Pelno.LevelService.CurrentStoryIndex": {{"int": {}}},
                                         "Pelno.GameService.ChracterSelected": {{"bool": true}}}})",
                          storyIndex));
    eng::EngineConfig config = Config();
    config.waitForLoads = false;
    eng::Engine engine(config);
    game::PelnoFramework::AnswerConsent(false);
    Boot(engine);
    int metaAskedEarly = 0, panelDownEarly = 0;
    bool metaOpen = false;
    for (int frame = 0; frame < 100000 && !metaOpen; ++frame) {
      engine.Frame(eng::Engine::kFixedStep);
      const auto* levels = game::Pelno::FindService<game::LevelService>();
      if (levels && levels->IsPreparingStory()) {
        metaAskedEarly += engine.scenes().GetScene("scenes/Meta.json") != nullptr;
        const auto* panel = eng::FindObjectOfType<game::ILoadingScreen>();
        panelDownEarly += panel && !panel->IsVisible();
      }
      metaOpen = engine.scenes().IsOpen("scenes/Meta.json");
    }
    ASSERT_TRUE(metaOpen);
    EXPECT_EQ(metaAskedEarly, 0) << "frames with the meta scene asked for while the story was on its way";
    EXPECT_EQ(panelDownEarly, 0) << "frames without the loading panel while the story was on its way";
    const auto* levels = game::Pelno::FindService<game::LevelService>();
    ASSERT_TRUE(levels && levels->HasCurrentStory());
    EXPECT_EQ(levels->CurrentStoryIndex(), storyIndex);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
}

} // namespace
