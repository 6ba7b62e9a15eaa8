#pragma once
// The dialog pop-up of "Image" dialogs: the common pop-up with a strip of
// the dialog's pictures above the answers. The layouts are rebuilt a few
// frames into the appearance, once the pictures have their final sizes,
// and the strip starts paging through its pictures once the pop-up is up.
#include <memory>

#include "engine/routine/Routine.h"
#include "game/dialogs/DialogPopupBase.h"

namespace game {

class DialogImageSetHandler;

class DialogPopupImage : public DialogPopupBase {
public:
  ENG_TYPE(DialogPopupImage)

  eng::Ref<DialogImageSetHandler> dialogImageSet;

  static constexpr int kLayoutSettleFrames = 3;

  void PreparePopup(std::shared_ptr<DialogEvent> shown) override;

protected:
  void AppearStarted() override;
  void AppearCompleted() override;

private:
  eng::Routine CRRebuildLayouts();
};

} // namespace game
