#pragma once
// Marks the panels that are pop-ups: made from templates when needed, shown
// over everything, destroyed after they hide.
#include "game/ui/IPanel.h"

namespace game {

class IPopup : public virtual IPanel {};

} // namespace game
