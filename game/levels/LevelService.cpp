#include "game/levels/LevelService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SceneService.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

ENG_REFLECT(LevelService, eng::Component) {
  f("storySets", &LevelService::storySets)("miniGamesSet", &LevelService::miniGamesSet);
}

void LevelService::Initialize() {
  BaseService::Initialize();
  levelControllers = object().GetComponentsInChildren<ILevelController>(true);
  // Numbers are always formatted and parsed culture-independently here
  // (eng::fmtnum), so there is no culture to switch.
  SetStory();
  SetController();
  // Every game flow keeps the meta scene above the game scene; a level is
  // loaded here only where the scene service says not to (or is missing,
  // as in a level tested on its own).
  auto* scenes = Pelno::TryGetService<SceneService>();
  loadMetaScene_ = scenes && scenes->ShouldLoadMetaScene();
  if (!loadMetaScene_) LoadLevel();
  preparingStory_ = true;
  PrepareStory();
}

void LevelService::OnUpdate() {
  if (preparingStory_) PrepareStory();
}

// The meta scene builds the room and its characters from the story: it is
// asked for once the story is there.
void LevelService::PrepareStory() {
  if (storyLoad_ && !storyLoad_->Poll()) return;
  CurrentStory(); // takes it over from the load
  preparingStory_ = false;
  OnStoryPrepared.Raise();
  if (!loadMetaScene_) return;
  if (auto* scenes = Pelno::TryGetService<SceneService>()) scenes->LoadMetaScene(false);
}

const std::shared_ptr<const StoryData>& LevelService::CurrentStory() const {
  if (storyLoad_) {
    storyLoad_->Finish(); // at once when it is done already
    currentStory_ = storyLoad_->story();
    storyLoad_.reset();
  }
  return currentStory_;
}

void LevelService::DeInitialize() {
  StopAllRoutines();
  storyLoad_.reset();
  preparingStory_ = false;
  BaseService::DeInitialize();
}

const StorySetup* LevelService::CurrentStorySetup() {
  if (setupChosen_) return _currentStorySetup.get();
  if (storySets.empty()) {
    eng::Log::Error("There are no level sets!");
    return nullptr;
  }
  setupChosen_ = true;
  const std::string& wanted = PelnoFramework::Settings().activeGameSetup;
  const eng::AssetRef<StorySetup>* chosen = &storySets.front();
  for (const auto& set : storySets)
    if (set && set->ID() == wanted) {
      chosen = &set;
      break;
    }
  _currentStorySetup = chosen->shared();
  if (_currentStorySetup) eng::Log::Info("Active story set is " + _currentStorySetup->ID());
  else eng::Log::Info("There seems to be no story setup in story sets list! Did you forget to assign one?");
  return _currentStorySetup.get();
}

StoryProgress LevelService::Progress() const {
  return {currentStoryIndex, previousStoryCount, storyIndexWhenUpdateStarted, isUpdateInProgress};
}

void LevelService::Store(const StoryProgress& p) {
  currentStoryIndex = p.currentStoryIndex;
  previousStoryCount = p.previousStoryCount;
  storyIndexWhenUpdateStarted = p.storyIndexWhenUpdateStarted;
  isUpdateInProgress = p.isUpdateInProgress;
}

int LevelService::ChooseStory(const std::vector<bool>& canRepeat) {
  StoryProgress progress = Progress();
  const int chosen = StoryChoice::Choose(progress, canRepeat);
  Store(progress);
  return chosen;
}

void LevelService::SetStory() {
  const StorySetup* setup = CurrentStorySetup();
  storyLoad_.reset();
  if (!setup || setup->Stories().empty()) {
    eng::Log::Error("There are no story sets!"); // nothing to play: the authored data is at fault
    return;
  }
  currentStory_.reset();
  // Which stories repeat decides the choice only past the first pass, and
  // only then is it read. Only the chosen story loads; one that does not is
  // left out, and the next one in the list that loads plays instead.
  const bool pastFirstPass = currentStoryIndex >= static_cast<int>(setup->Stories().size());
  const bool waitedFor = eng::Engine::Current().config().waitForLoads;
  storyLoad_ = std::make_unique<StoryLoad>(
      _currentStorySetup, pastFirstPass, [this](const std::vector<bool>& canRepeat) { return ChooseStory(canRepeat); },
      waitedFor);
  if (waitedFor || storyLoad_->done()) CurrentStory();
}

void LevelService::SetController() {
  if (!currentLevel_) {
    eng::Log::Info("Current level is null. Can not load level!");
    return;
  }
  currentLevelController_ = levelControllers.empty() ? nullptr : levelControllers.front();
  if (!currentLevelController_) {
    eng::Log::Info("Current level controller is null. Can not load level!");
    return;
  }
  currentLevelController_->Initialize(currentLevel_.get());
}

void LevelService::LoadLevel() {
  if (currentLevelController_) currentLevelController_->LoadLevel();
}

void LevelService::UnloadLevel() {
  if (currentLevelController_) currentLevelController_->UnloadLevel();
}

void LevelService::LoadLevelByID(const std::string& id) {
  if (!miniGamesSet) {
    eng::Log::Info("There are no minigame set!");
    return;
  }
  currentLevel_.reset();
  for (const auto& level : miniGamesSet->Levels())
    if (level && level->ID() == id) {
      currentLevel_ = level.shared();
      break;
    }
  SetController();
  LoadLevel();
}

void LevelService::MarkLoaded(const ILevel* level, LevelRef levelRef) {
  isLevelReady_ = true;
  OnLevelLoaded.Raise(level, levelRef);
}

void LevelService::MarkUnloaded(const ILevel* level) {
  isLevelReady_ = false;
  OnLevelUnLoaded.Raise(level);
}

} // namespace game
