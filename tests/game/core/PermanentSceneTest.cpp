// The shipped permanent scene and settings: every core service registers
// from them, in one save table, with nothing logged as missing.
#include <gtest/gtest.h>

#include "CoreTest.h"
#include "game/core/AppService.h"
#include "game/core/DataService.h"
#include "game/core/GameService.h"
#include "game/core/ScoreService.h"
#include "game/senders/SenderDataService.h"

namespace {

// Adds no services of its own: they must all come from the shipped scene. The base class gives the
// private data folder and the log helpers.
class PermanentSceneTest : public game_tests::CoreTest {};

} // namespace

TEST_F(PermanentSceneTest, ShippedSceneRegistersEveryCoreService) {
  eng::Engine shipped(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
  // Keeps the shipped services' save file inside the folder that the fixture deletes.
  game::SaveService::SetDataFolder(dataDir.string());
  // The build list comes first, as the scenes below are checked and loaded by their paths.
  ASSERT_TRUE(shipped.scenes().LoadBuildList());
  const game::PelnoSettings* settings = game::Pelno::Settings();
  ASSERT_NE(settings, nullptr);
  // Stops the test on a mismatch, because element 0 is read further down.
  ASSERT_EQ(settings->PermanentScenes(), std::vector<std::string>{"scenes/Permanent.json"});
  for (const std::string& scene : {settings->MainScene(), settings->InitialScene(), settings->GameScene(),
                                   settings->MetaScene(), settings->CharacterScene()})
    EXPECT_TRUE(shipped.scenes().IsValid(scene)) << scene;

  shipped.scenes().LoadScene(settings->PermanentScenes()[0]);
  // One frame lets the loaded scene's services start before they are looked up.
  shipped.RunFrames(1);
  EXPECT_TRUE(game::Pelno::HasInstance());
  EXPECT_NE(game::Pelno::TryGetService<game::SaveService>(), nullptr);
  EXPECT_NE(game::Pelno::TryGetService<game::GameService>(), nullptr);
  EXPECT_NE(game::Pelno::TryGetService<game::DataService>(), nullptr);
  EXPECT_NE(game::Pelno::TryGetService<game::ScoreService>(), nullptr);
  EXPECT_NE(game::Pelno::TryGetService<game::AppService>(), nullptr);
  EXPECT_NE(game::Pelno::TryGetService<game::SenderDataService>(), nullptr);
  EXPECT_FALSE(log.Contains("There is no service like"));
  // Looks for the word anywhere in the log, so a harmless message that contains it would fail too.
  EXPECT_FALSE(log.Contains("error"));
  EXPECT_EQ(game::Pelno::GetService<game::SaveService>()->Get("Pelno.DataService.UserDetails.UserName", ""), "Dizavo");
  EXPECT_EQ(game::Pelno::GetService<game::GameService>()->CurrentGameState(), game::GameState::Ready);
}
