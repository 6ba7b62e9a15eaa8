#pragma once
// The picture strip of an image dialog: one picture button per page of a
// horizontal paging view.
//
// CycleImageSet pages through the pictures once, `cycleInterval` seconds of
// game time apart, then back to the first; it waits while the cycle is
// switched off. A touch on any picture switches it off for good, leaving
// the strip where the player put it. The cycle belongs to the handler and
// ends with it; starting it again replaces the running one.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"

namespace eng {
class PagingView;
class SceneObject;
} // namespace eng

namespace game {

class DialogImageButton;

class DialogImageSetHandler : public eng::Component {
public:
  ENG_TYPE(DialogImageSetHandler)

  eng::TemplateRef imageButtonTemplate;        ///< a DialogImageButton template
  eng::Ref<eng::SceneObject> contentTransform; ///< parent of the picture buttons: the pages
  eng::Ref<eng::PagingView> pageScroller;
  float cycleInterval = 1.5f; ///< seconds per picture, game time. [> 0]
  std::vector<eng::Ref<DialogImageButton>> imageButtons;
  bool isCycleActive = false;

  void CreateImageSet(const std::vector<std::string>& sprites);
  void CycleImageSet();
  void SetCycleState(bool isActive) { isCycleActive = isActive; }

private:
  eng::Routine CRCycleImageSet();
  void GoToPage(int page);

  eng::RoutineHandle cycle_;
};

} // namespace game
