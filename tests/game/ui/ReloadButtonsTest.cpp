/*
 * Checks that the retry button and the closing of a failed stream reload the game scene, and that
 * a double tap asks for it only once. The fixture makes a small scene the game scene, in both the
 * build list and the settings, so the reload runs through the real scene service without the full
 * game.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "game/core/SceneService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/ui/LevelFailPopup.h"
#include "game/ui/PopupService.h"
#include "game/ui/RetryButtonHandler.h"

namespace {

// Buttons that leave a story through a reload of the game scene.
class ReloadButtonsTest : public game_tests::UiTest {
protected:
  static constexpr const char* kGame = "ui/game/scenes/Meta.json";

  ReloadButtonsTest() {
    engine.scenes().SetBuildList({kGame});
    auto settings = std::make_shared<game::PelnoSettings>();
    settings->gameScene = kGame;
    // Set before the scene service is created, so the service already sees these settings when it
    // starts.
    game::Pelno::SetSettings(settings);
    scenes = Make("Scenes")->AddComponent<game::SceneService>();
  }

  int AlreadyLoading() const {
    int n = 0;
    // The comparison counts as 0 or 1, so n ends up as the number of matching lines.
    for (const auto& line : log.Lines()) n += line.text == std::string(kGame) + " is already loading!";
    return n;
  }

  game::SceneService* scenes = nullptr;
};

TEST_F(ReloadButtonsTest, RetryReloadsOncePerInstance) {
  eng::SceneObject* o = Node("Retry");
  auto* button = o->AddComponent<eng::Button>();
  auto* retry = o->AddComponent<game::RetryButtonHandler>();
  Activate(o);
  button->Click();
  // The first tap marks the handler as clicked, and from then on it ignores further taps.
  button->Click();
  EXPECT_TRUE(retry->IsClicked());
  EXPECT_EQ(AlreadyLoading(), 0); // the second tap asked for nothing
  RunFor(1);
  EXPECT_TRUE(scenes->IsSceneOpen(kGame));
}

TEST_F(ReloadButtonsTest, ClosingTheFailedStreamReloadsAndHides) {
  ui->SetActive(false);
  auto* popups = ui->AddComponent<game::PopupService>();
  popups->popupTemplates.emplace_back("ui/game/LevelFailPopup.json",
                                      engine.assets().LoadTemplate("ui/game/LevelFailPopup.json"));
  ui->SetActive(true);
  auto* popup = popups->Show<game::LevelFailPopup>();
  RunFor(0.5);
  popup->CloseTheStream();
  // Checked before another frame runs: the one call has to start both the hiding and the load.
  EXPECT_TRUE(popup->IsDisappearing());
  EXPECT_TRUE(scenes->IsSceneLoading(kGame));
  RunFor(1);
  // After the load the game scene is the only active one.
  EXPECT_EQ(scenes->ActiveScenes(), std::vector<std::string>{kGame});
}

} // namespace
