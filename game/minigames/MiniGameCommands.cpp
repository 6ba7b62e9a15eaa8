// The story command that hands the story over to a mini-game level.
#include <string>

#include "game/core/Pelno.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/story/CommandTable.h"
#include "game/story/LSEventService.h"

namespace game {
namespace {

// Loads the level by id and keeps (or not) the character scene through the
// load. The story's run then ends with the level, not with its own events;
// a level that is not found hands nothing over, and the story goes on.
eng::Task LoadMiniGameByID(CommandContext ctx, std::string id, bool keepCharacterScene) {
  auto* levels = Pelno::GetService<LevelService>();
  if (!levels) {
    ctx.Fail("there is no level service");
    co_return;
  }
  levels->LoadLevelByID(id);
  if (auto* scenes = Pelno::FindService<SceneService>()) scenes->KeepCharacterScene(keepCharacterScene);
  const ILevel* level = levels->CurrentLevel();
  if (!level || level->ID() != id) co_return;
  if (auto* events = Pelno::GetService<LSEventService>()) events->HandOverRun();
}

const bool miniGameCommandsAdded = [] {
  CommandTable::Get().Add(
      MakeCommand<std::string, bool>("LoadMiniGameByID", {{{"id"}, {"keepCharacterScene"}}}, &LoadMiniGameByID));
  return true;
}();

} // namespace
} // namespace game
