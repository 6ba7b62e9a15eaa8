/*
 * Builds one button per sprite path and pages through them with a routine. CreateImageSet switches
 * the cycle on and the routine waits for that switch, so it may be started before or after the
 * strip is filled. The buttons and the routine share isCycleActive: a touch clears it, and the
 * routine sees that once its current wait ends.
 */
#include "game/dialogs/DialogImageSetHandler.h"

#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/ui/PagingView.h"
#include "game/dialogs/DialogImageButton.h"

namespace game {

ENG_REFLECT(DialogImageSetHandler, eng::Component) {
  f("imageButtonTemplate", &DialogImageSetHandler::imageButtonTemplate)("contentTransform",
                                                                        &DialogImageSetHandler::contentTransform)(
      "pageScroller", &DialogImageSetHandler::pageScroller)("cycleInterval", &DialogImageSetHandler::cycleInterval)(
      "isCycleActive", &DialogImageSetHandler::isCycleActive);
}

void DialogImageSetHandler::CreateImageSet(const std::vector<std::string>& sprites) {
  for (const std::string& sprite : sprites) {
    eng::SceneObject* copy =
        imageButtonTemplate ? eng::Instantiate(*imageButtonTemplate, contentTransform.Get()) : nullptr;
    auto* button = copy ? copy->GetComponent<DialogImageButton>() : nullptr;
    if (!button) {
      eng::Log::Error("DialogImageSetHandler: picture template '" + imageButtonTemplate.path() +
                      "' is missing or has no DialogImageButton");
      return;
    }
    copy->SetActive(true);
    button->Init(*this);
    button->SetSprite(sprite);
    imageButtons.emplace_back(button);
  }
  if (pageScroller) pageScroller->UpdateLayout();
  isCycleActive = true;
}

void DialogImageSetHandler::CycleImageSet() {
  cycle_.Stop();
  cycle_ = StartRoutine(CRCycleImageSet());
}

eng::Routine DialogImageSetHandler::CRCycleImageSet() {
  co_await eng::WaitUntil([this] { return isCycleActive; });
  for (int page = 0; page < static_cast<int>(imageButtons.size()); ++page) {
    GoToPage(page);
    co_await eng::WaitSeconds(cycleInterval);
    // Leaves without going back to page 0, so the strip stays where the player has it. Untouched,
    // three pictures at 1.5 seconds show pages 0, 1 and 2, then return after about 4.5 seconds.
    if (!isCycleActive) co_return;
  }
  GoToPage(0);
}

void DialogImageSetHandler::GoToPage(int page) {
  if (pageScroller) pageScroller->GoToPage(page);
}

} // namespace game
