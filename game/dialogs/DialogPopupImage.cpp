#include "game/dialogs/DialogPopupImage.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/dialogs/DialogImageSetHandler.h"
#include "game/story/DialogEvent.h"

namespace game {

ENG_REFLECT(DialogPopupImage, DialogPopupBase) { f("dialogImageSet", &DialogPopupImage::dialogImageSet); }

void DialogPopupImage::PreparePopup(std::shared_ptr<DialogEvent> shown) {
  DialogPopupBase::PreparePopup(shown);
  if (shown && dialogImageSet) dialogImageSet->CreateImageSet(shown->sprites);
}

void DialogPopupImage::AppearStarted() {
  DialogPopupBase::AppearStarted();
  StartRoutine(CRRebuildLayouts());
}

void DialogPopupImage::AppearCompleted() {
  DialogPopupBase::AppearCompleted();
  if (dialogImageSet) dialogImageSet->CycleImageSet();
}

eng::Routine DialogPopupImage::CRRebuildLayouts() {
  for (int frame = 0; frame < kLayoutSettleFrames; ++frame) co_await eng::EndOfFrame();
  if (auto* ui = eng::UiSystem::Find()) ui->ForceUpdateCanvases();
  // Switching a group off and on marks its layout dirty, so the next layout
  // pass works from the pictures' final sizes.
  for (auto* group : object().GetComponentsInChildren<eng::LayoutGroup>(true)) {
    group->SetEnabled(false);
    group->SetEnabled(true);
  }
}

} // namespace game
