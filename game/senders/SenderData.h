#pragma once
// Who can send dialogs and chat lines: the authored senders by character
// type, and the pictures and name lists random viewers are made from.
#include <vector>

#include "engine/core/Assets.h"
#include "game/senders/PreDefinedSender.h"
#include "game/senders/ProfileImages.h"
#include "game/senders/Usernames.h"

namespace game {

class SenderData : public eng::DataAsset {
public:
  ENG_TYPE(SenderData)
  eng::AssetRef<ProfileImages> profileImages;
  std::vector<eng::AssetRef<Usernames>> userNames;
  std::vector<PreDefinedSender> definedSenders; ///< the first entry of a type wins
};

} // namespace game
