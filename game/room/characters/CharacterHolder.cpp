/*
 * Registers the holder with the character service on enabling, and does nothing when no such
 * service is found.
 */
#include "game/room/characters/CharacterHolder.h"

#include "game/core/Pelno.h"
#include "game/room/characters/CharacterService.h"

namespace game {

ENG_REFLECT(CharacterHolder, eng::Component) {}

void CharacterHolder::OnEnable() {
  if (auto* service = Pelno::FindService<CharacterService>()) service->SetCharacterHolder(this);
}

} // namespace game
