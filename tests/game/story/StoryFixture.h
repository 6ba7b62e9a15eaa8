#pragma once
// A game scene's story services in a fresh engine: save, game state, player
// data, level service (playing the given stories), live stream, event
// service, the command runner and a headless presenter; a scripted ad back
// end with every advert switch off; a private data folder for the save file.
//
// Play(file, answers) runs a story as a transcript: the presenter's lines,
// with the scripted answers (slot numbers) given to each dialog in turn and
// every result pop-up closed as soon as it shows; from the event `startAt`
// when given, as the developer panel's jump starts it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/DataService.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/core/SaveService.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/ScriptedAdBackend.h"
#include "game/story/HeadlessStoryPresenter.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultActionCall.h"
#include "game/stream/LSService.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace story_tests {

// Like testing_support::EngineTest (fresh engine, captured log, seeded
// generator), with a content folder of the test's choice.
class StoryFixture : public ::testing::Test {
protected:
  explicit StoryFixture(const char* contentRoot = STREAMER_TEST_DATA_DIR)
      : engine(testing_support::TestConfig(contentRoot)) {
    eng::Random::InitState(12345);
    scene = engine.scenes().CreateScene("TestScene");
    dataDir = testing_support::FreshTestFolder("streamer_story_");
    game::SaveService::SetDataFolder(dataDir.string());
    eng::Log::SetConsoleEnabled(false);
    const char* settings = engine.assets().Exists("game/resources/PelnoSettings.json")
        ? "game/resources/PelnoSettings.json"
        : game::Pelno::kSettingsPath;
    game::Pelno::SetSettings(engine.assets().Load<game::PelnoSettings>(settings));
    ads = std::make_shared<game::ScriptedAdBackend>();
    game::PelnoFramework::SetAdBackend(ads);
    auto& s = game::PelnoFramework::MutableSettings();
    s.hasAdOnDialogEvent = s.hasAdOnActionEvent = s.hasAdOnResultEvent = s.hasAdOnAnswerButton = false;
  }
  ~StoryFixture() override {
    game::SaveService::FinishWrites();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  static eng::AssetRef<game::StoryData> Story(const std::string& path) {
    return {path, eng::Engine::Current().assets().Load<game::StoryData>(path)};
  }

  // The services of a game scene, with one setup holding `storyFiles`;
  // `addToLevels` may put level controllers on the level service's object
  // before it starts (it finds them then).
  void StartServices(const std::vector<std::string>& storyFiles,
                     const std::function<void(eng::SceneObject&)>& addToLevels = {}) {
    auto setup = std::make_shared<game::StorySetup>();
    setup->id = "default";
    for (const auto& file : storyFiles) setup->stories.push_back(Story(file));
    holder = Make("Services");
    holder->SetActive(false);
    holder->AddComponent<game::Pelno>();
    holder->AddComponent<game::SaveService>();
    holder->AddComponent<game::GameService>();
    holder->AddComponent<game::DataService>();
    stream = holder->AddComponent<game::LSService>();
    events = holder->AddComponent<game::LSEventService>();
    runner = holder->AddComponent<game::ResultActionCall>();
    holder->SetActive(true);
    // On its own object, so a test can destroy and re-create it alone.
    auto* levelsObject = Make("Levels");
    levelsObject->SetActive(false);
    levels = levelsObject->AddComponent<game::LevelService>();
    levels->storySets = {eng::AssetRef<game::StorySetup>(setup)};
    if (addToLevels) addToLevels(*levelsObject);
    levelsObject->SetActive(true);
    presenter = std::make_shared<game::HeadlessStoryPresenter>();
    events->SetPresenter(presenter);
  }

  // Plays the current story to its end (or until nothing more can happen).
  std::vector<std::string> Play(const std::string& file, std::vector<int> answers, double maxSeconds = 30,
                                const std::string& startAt = "") {
    StartServices({file});
    return PlayCurrent(std::move(answers), maxSeconds, startAt);
  }

  std::vector<std::string> PlayCurrent(std::vector<int> answers, double maxSeconds = 30,
                                       const std::string& startAt = "") {
    presenter->autoCloseResults = true;
    if (startAt.empty()) events->StartStory();
    else if (!events->StartStoryAt(*levels->CurrentStory(), startAt)) return {"no event '" + startAt + "'"};
    std::size_t next = 0;
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
      if (presenter->levelCompleteCount + presenter->levelFailCount > 0) break;
      if (presenter->OpenDialog() && next < answers.size() &&
          presenter->Choose(static_cast<std::size_t>(answers[next])))
        ++next;
      RunFrames(1);
    }
    return presenter->transcript;
  }

  void RunFrames(int n) { engine.RunFrames(n); }
  void RunFor(double seconds) { engine.RunFor(seconds); }
  eng::SceneObject* Make(const char* name) { return scene->CreateObject(name); }

  game::GameService* Game() { return game::Pelno::GetService<game::GameService>(); }
  game::DataService* Data() { return game::Pelno::GetService<game::DataService>(); }
  game::LiveStreamData& StreamData() { return stream->GetLiveStreamData(); }

  eng::LogCapture log;
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  std::filesystem::path dataDir;
  std::shared_ptr<game::ScriptedAdBackend> ads;
  eng::SceneObject* holder = nullptr;
  game::LevelService* levels = nullptr;
  game::LSService* stream = nullptr;
  game::LSEventService* events = nullptr;
  game::ResultActionCall* runner = nullptr;
  std::shared_ptr<game::HeadlessStoryPresenter> presenter;
};

} // namespace story_tests
