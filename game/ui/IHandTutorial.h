#pragma once
// Marks the panels that are hand tutorials.
#include "game/ui/IPanel.h"

namespace game {

class IHandTutorial : public virtual IPanel {};

} // namespace game
