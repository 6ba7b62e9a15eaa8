#pragma once
// The censor mark over a character's body part while a story wants it
// (StartCensor ... StopCensor). Every frame while shown it puts the mark
// where the censored bone appears on screen, so it follows a walking
// character; when the bone is gone the mark stays where it was last put.
// The mark is no raycast target: the story's dialogs stay tappable through it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/ui/BasePopup.h"

namespace eng {
class Canvas;
class RectTransform;
class SceneObject;
} // namespace eng

namespace game {

class CensorPopup : public BasePopup {
public:
  ENG_TYPE(CensorPopup)

  eng::Ref<eng::RectTransform> censor; ///< the mark, anchored at the pop-up's bottom-left corner
  eng::Ref<eng::SceneObject> target;   ///< the bone covered (the character service's CensorObject)

  // Where a world point shows in the pop-up: canvas pixels from its
  // bottom-left corner (the main camera's picture, scaled to the canvas).
  glm::vec2 WorldToUISpace(const glm::vec3& worldPos);

protected:
  void Initialize() override;
  void DisappearStarted() override;
  void OnDisable() override;

private:
  eng::Canvas* OwnCanvas();
  eng::Routine CRFollow();
  void Place();

  eng::Ref<eng::Canvas> _canvas;
  eng::RoutineHandle follow_;
};

} // namespace game
