/*
 * On creation, instantiates the current story's logic as a child of this object, then asks the
 * scene service for the extra scene. The two steps are independent, so a missing story does not
 * keep the scene from opening.
 */
#include "game/levels/RoomHandler.h"

#include "engine/core/Loader.h"
#include "game/core/Pelno.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/story/StoryData.h"

namespace game {

ENG_REFLECT(RoomHandler, eng::Component) { f("sceneReference", &RoomHandler::sceneReference); }

void RoomHandler::OnCreate() {
  auto* levels = Pelno::GetService<LevelService>();
  if (levels && levels->CurrentStory() && levels->CurrentStory()->StoryLogic())
    eng::Instantiate(*levels->CurrentStory()->StoryLogic(), &object());
  if (sceneReference.empty()) return;
  auto* scenes = Pelno::FindService<SceneService>(); // a room shown outside the game's scenes opens nothing
  if (scenes && !scenes->IsSceneOpen(sceneReference)) scenes->LoadScene(sceneReference, kSceneOrderIndex, true, false);
}

} // namespace game
