#pragma once
// The handler of every character other than the player's: family, pets,
// the courier, the intruder. It adds nothing to the base.
#include "game/room/characters/BaseCharacterHandler.h"

namespace game {

class GeneralCharacter : public BaseCharacterHandler {
public:
  ENG_TYPE(GeneralCharacter)
};

} // namespace game
