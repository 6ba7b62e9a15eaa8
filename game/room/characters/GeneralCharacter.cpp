/*
 * Registers the type for reflection, with no fields of its own.
 */
#include "game/room/characters/GeneralCharacter.h"

namespace game {

ENG_REFLECT(GeneralCharacter, BaseCharacterHandler) {}

} // namespace game
