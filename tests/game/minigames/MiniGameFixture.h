#pragma once
// A mini-game level of the shipped content played on its own: the story
// services of a game scene (the story handing over is already playing),
// the level service with the shipped mini-game set and its controller, the
// pop-up canvas (for the hand tutorials) and the sounds; the level's scene
// loaded the way the controller loads it, above the rest.
//
// Play(name) replays tests/data/minigames/NAME.json, touches recorded from
// a player (the autoplay bot) winning or losing, and runs until the level
// has ended. With STREAMER_RECORD_MINIGAMES=1 in the environment it
// records instead: the level's steps play themselves (as the bot plays
// them) while the touches are kept, and the file is written anew, for when
// a mini-game changes on purpose.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Loader.h"
#include "engine/input/Input.h"
#include "game/minigames/BaseStepHandler.h"
#include "game/minigames/MiniGameLevelController.h"
#include "game/minigames/MiniGameLevelHandler.h"
#include "game/story/StoryFixture.h"

namespace minigame_tests {

struct Outcome {
  bool ended = false, won = false;
  double seconds = 0;
};

class MiniGameFixture : public story_tests::StoryFixture {
protected:
  MiniGameFixture() : StoryFixture(STREAMER_SOURCE_DIR "/content") {
    StartServices({"stories/power_cut.json"}, [this](eng::SceneObject& levelsObject) {
      controller = levelsObject.CreateChild("MiniGameLevelController")->AddComponent<game::MiniGameLevelController>();
    });
    engine.scenes().LoadBuildList();
    levels->miniGamesSet = {"minigames/MiniGames.json",
                            engine.assets().Load<game::LevelSet>("minigames/MiniGames.json")};
    for (const char* path : {"ui/PopupCanvas.json", "audio/Audio.json"})
      if (auto t = engine.assets().LoadTemplate(path)) eng::Instantiate(*t, nullptr);
    Game()->StartGame();
  }

  // Loads the level `id` and runs until its first step plays.
  void Load(const std::string& id) {
    for (const auto& level : levels->miniGamesSet->Levels())
      if (level && level->ID() == id) level_ = std::dynamic_pointer_cast<const game::MiniGameLevel>(level.shared());
    ASSERT_TRUE(level_) << id;
    controller->Initialize(level_.get());
    engine.scenes().LoadScene(level_->MiniGameScene());
    RunFor(game::MiniGameLevelController::kStartDelay + 0.1);
    for (const auto& line : log.Lines())
      if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
    ASSERT_NE(Step(), nullptr) << "the level's first step plays";
  }

  game::MiniGameLevelHandler* Handler() const {
    return controller->HasLevelHandler() ? controller->GetLevelHandler<game::MiniGameLevelHandler>() : nullptr;
  }
  game::BaseStepHandler* Step() const {
    auto* handler = Handler();
    auto* miniGame = handler ? handler->currentMiniGame.Get() : nullptr;
    auto* step = miniGame ? miniGame->currentStep.Get() : nullptr;
    return step && step->isActiveAndPlaying ? step : nullptr;
  }
  eng::Input& Input() { return engine.Module<eng::Input>(); }

  // Replays (or records) the touches `name` until the level ends.
  Outcome Play(const std::string& name, bool win, double maxSeconds = 120) {
    const std::string file = std::string(STREAMER_TEST_DATA_DIR) + "/minigames/" + name + ".json";
    const bool record = std::getenv("STREAMER_RECORD_MINIGAMES") != nullptr;
    if (record) {
      Input().StartRecording();
    } else {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      auto recording = eng::TouchRecording::FromJson(text.str(), &error);
      EXPECT_TRUE(recording) << file << ": " << error;
      if (recording) Input().script().Replay(*recording, Input().screenSize());
    }
    Outcome out;
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
      if (record && Input().script().idle())
        if (game::BaseStepHandler* step = Step()) step->Autoplay(Input().script(), win);
      RunFrames(1);
      const game::GameState state = Game()->CurrentGameState();
      if (state == game::GameState::Won || state == game::GameState::Failed) {
        out = {true, state == game::GameState::Won, static_cast<double>(frame + 1) / 60};
        break;
      }
    }
    if (record) std::ofstream(file, std::ios::trunc) << Input().StopRecording().ToJson() << "\n";
    return out;
  }

  game::MiniGameLevelController* controller = nullptr;
  std::shared_ptr<const game::MiniGameLevel> level_;
};

} // namespace minigame_tests
