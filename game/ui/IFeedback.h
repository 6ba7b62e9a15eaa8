#pragma once
// Marks the panels that are feedback pop-ups.
#include "game/ui/IPanel.h"

namespace game {

class IFeedback : public virtual IPanel {};

} // namespace game
