/*
 * Registers the service for reflection, with no fields to author.
 */
#include "game/economy/EconomyService.h"

namespace game {

ENG_REFLECT(EconomyService, eng::Component) {}

} // namespace game
