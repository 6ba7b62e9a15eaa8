#pragma once
// One picture of a dialog's picture strip. Touching it stops the strip's
// automatic paging.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/BaseButton.h"

namespace eng {
class Image;
}

namespace game {

class DialogImageSetHandler;

class DialogImageButton : public BaseButton {
public:
  ENG_TYPE(DialogImageButton)

  eng::Ref<eng::Image> image;
  eng::Ref<DialogImageSetHandler> dialogImageSetHandler;

  // Links the picture to its strip; linking again replaces the earlier link.
  void Init(DialogImageSetHandler& handler);
  void SetSprite(std::string sprite);

private:
  eng::Connection pointerDown_;
};

} // namespace game
