/*
 * Writes the story number to a label once, from a routine started on creation; later index changes
 * do not reach the label.
 */
#include "game/levels/LevelIndicatorHandler.h"

#include "game/levels/LevelService.h"

namespace game {

ENG_REFLECT(LevelIndicatorHandler, eng::Component) { f("levelText", &LevelIndicatorHandler::levelText); }

void LevelIndicatorHandler::OnCreate() { StartRoutine(CRShowLevel()); }

eng::Routine LevelIndicatorHandler::CRShowLevel() {
  co_await eng::EndOfFrame();
  auto* levels = Pelno::GetService<LevelService>();
  // Index 0 reads "Level 1".
  if (levelText && levels) levelText->SetText("Level " + std::to_string(levels->CurrentStoryIndex() + 1));
}

} // namespace game
