/*
 * Turns a character type into the details to show, either from the authored list or as a viewer
 * newly built from random draws. GetUser sends Random to GetRandomUser, which takes its name from
 * GetRandomUserName.
 */
#include "game/senders/SenderDataService.h"

#include "game/core/ExtensionHelpers.h"

namespace game {

ENG_REFLECT(ProfileImages, eng::DataAsset) { f("profileImages", &ProfileImages::profileImages); }
ENG_REFLECT(Usernames, eng::DataAsset) { f("Names", &Usernames::Names); }
ENG_REFLECT(SenderData, eng::DataAsset) {
  f("profileImages", &SenderData::profileImages)("userNames", &SenderData::userNames)("definedSenders",
                                                                                      &SenderData::definedSenders);
}
ENG_REFLECT(SenderDataService, eng::Component) { f("senderData", &SenderDataService::senderData); }

std::shared_ptr<const CharacterDetails> SenderDataService::GetUser(CharacterType senderType) const {
  // Tested before senderData, so Random yields an object even without data; its name and picture
  // are then empty.
  if (senderType == CharacterType::Random) return GetRandomUser();
  if (!senderData) return nullptr;
  for (const PreDefinedSender& sender : senderData->definedSenders)
    if (sender.senderType == senderType) return sender.senderDetails.shared();
  return nullptr;
}

std::shared_ptr<CharacterDetails> SenderDataService::GetRandomUser() const {
  auto user = std::make_shared<CharacterDetails>();
  user->id = "Random";
  user->fullName = GetRandomUserName();
  if (senderData && senderData->profileImages)
    user->image = ExtensionHelpers::GetRandom(senderData->profileImages->profileImages);
  return user;
}

std::string SenderDataService::GetRandomUserName() const {
  if (!senderData) return {};
  // Draws a list first, then a name in it, so names in short lists come up more often: with lists
  // of 2 and 10 names, 1 in 4 against 1 in 20 each.
  const auto names = ExtensionHelpers::GetRandom(senderData->userNames);
  return names ? ExtensionHelpers::GetRandom(names->Names) : std::string();
}

} // namespace game
