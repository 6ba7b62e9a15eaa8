#pragma once
// An authored sender: the identity shown for one character type.
#include "engine/core/Assets.h"
#include "game/senders/CharacterDetails.h"
#include "game/senders/CharacterType.h"

namespace game {

struct PreDefinedSender {
  CharacterType senderType = CharacterType::None;
  eng::AssetRef<CharacterDetails> senderDetails;

  static void Reflect(eng::Fields<PreDefinedSender>& f) {
    f("senderType", &PreDefinedSender::senderType)("senderDetails", &PreDefinedSender::senderDetails);
  }
};

} // namespace game
