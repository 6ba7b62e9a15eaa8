#pragma once
// Who can send dialogs and chat lines: the authored senders by character
// type, and the pictures and name lists random viewers are made from.
#include <vector>

#include "engine/core/Assets.h"
#include "game/room/PreDefinedSender.h"
#include "game/room/ProfileImages.h"
#include "game/room/Usernames.h"

namespace game {

class SenderData : public eng::DataAsset {
public:
  ENG_TYPE(SenderData)
  eng::AssetRef<ProfileImages> profileImages;
  std::vector<eng::AssetRef<Usernames>> userNames;
  std::vector<PreDefinedSender> definedSenders; ///< the first entry of a type wins
};

} // namespace game
