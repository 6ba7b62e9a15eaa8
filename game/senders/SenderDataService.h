#pragma once
// Resolves a character type to the identity shown in a dialog header, a
// result pop-up or a chat line. Random makes up a new viewer on every call
// (id "Random", a random name and picture); other types give the first
// authored sender of that type, or null when there is none (the caller then
// shows no sender). All choices are uniform draws of the global generator.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "game/core/BaseService.h"
#include "game/senders/SenderData.h"

namespace game {

class SenderDataService : public BaseService<SenderDataService> {
public:
  ENG_TYPE(SenderDataService)
  eng::AssetRef<SenderData> senderData;

  std::shared_ptr<const CharacterDetails> GetUser(CharacterType senderType) const;
  std::shared_ptr<CharacterDetails> GetRandomUser() const;
  std::string GetRandomUserName() const;
};

} // namespace game
