#pragma once
// Scales the extension's object between two local scales. On the way out
// the disappear curve shapes the whole sequence, delay included.
#include <glm/vec3.hpp>

#include "game/ui/BasePanelExtension.h"

namespace game {

class ScalePanelExtension : public BasePanelExtension {
public:
  ENG_TYPE(ScalePanelExtension)

  glm::vec3 appearScale{1, 1, 1};    ///< Local scale when shown.
  glm::vec3 disappearScale{0, 0, 0}; ///< Local scale when hidden.

  void Appear(Seconds delay, Seconds duration) override;
  void Disappear(Seconds delay, Seconds duration) override;

protected:
  void OnInitialize() override;
};

} // namespace game
