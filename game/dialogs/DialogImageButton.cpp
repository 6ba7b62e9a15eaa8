/*
 * Passes a press on one picture to its strip, which then stops paging.
 */
#include "game/dialogs/DialogImageButton.h"

#include "engine/ui/Image.h"
#include "game/dialogs/DialogImageSetHandler.h"

namespace game {

ENG_REFLECT(DialogImageButton, BaseButton) {
  f("image", &DialogImageButton::image)("dialogImageSetHandler", &DialogImageButton::dialogImageSetHandler);
}

void DialogImageButton::Init(DialogImageSetHandler& handler) {
  dialogImageSetHandler = &handler;
  pointerDown_.Disconnect();
  // The callback reads the member when the press comes, so it reaches whichever strip was linked
  // last.
  pointerDown_ = onPointerDownEvent.Subscribe([this] {
    if (dialogImageSetHandler) dialogImageSetHandler->SetCycleState(false);
  });
}

void DialogImageButton::SetSprite(std::string sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

} // namespace game
