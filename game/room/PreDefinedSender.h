#pragma once
// An authored sender: the identity shown for one character type.
#include "engine/core/Assets.h"
#include "game/room/CharacterDetails.h"
#include "game/room/CharacterType.h"

namespace game {

struct PreDefinedSender {
  CharacterType senderType = CharacterType::None;
  eng::AssetRef<CharacterDetails> senderDetails;

  static void Reflect(eng::Fields<PreDefinedSender>& f) {
    f("senderType", &PreDefinedSender::senderType)("senderDetails", &PreDefinedSender::senderDetails);
  }
};

} // namespace game
