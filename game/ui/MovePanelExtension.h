#pragma once
// Slides the extension's rectangle between two anchored positions
// (reference pixels). At initialisation it writes its own default set:
// appear after 0.05 s over 0.3 s, disappear at once over 0.2 s.
#include <glm/vec2.hpp>

#include "game/ui/BasePanelExtension.h"

namespace game {

class MovePanelExtension : public BasePanelExtension {
public:
  ENG_TYPE(MovePanelExtension)

  bool useDefaultMoveSettings = false;          ///< Positions from the default pair.
  glm::vec2 appearTranform{0, 36.5f};           ///< Shown position, reference pixels.
  glm::vec2 disappearTransform{0, 36.5f};       ///< Hidden position, reference pixels.
  glm::vec2 defaultAppearTransfom{0, 36.5f};    ///< Default shown position, reference pixels.
  glm::vec2 defaultDisappearTransfom{0, 36.5f}; ///< Default hidden position, reference pixels.

  glm::vec2 AppearPosition() const { return useDefaultMoveSettings ? defaultAppearTransfom : appearTranform; }
  glm::vec2 DisappearPosition() const { return useDefaultMoveSettings ? defaultDisappearTransfom : disappearTransform; }

  void Appear(Seconds delay, Seconds duration) override { MoveTo(true, delay, duration); }
  void Disappear(Seconds delay, Seconds duration) override { MoveTo(false, delay, duration); }

protected:
  void OnInitialize() override;

private:
  void MoveTo(bool appearing, Seconds delay, Seconds duration);
};

} // namespace game
