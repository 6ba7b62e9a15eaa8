#pragma once
// The player's profile and switches: haptics, first-time user, streamer
// name and title, follower count. All of them are saved.
//
// Setting IsHapticEnabled switches the device's haptics on or off (off also
// stops any effect playing) and raises OnHapticStatusChanged; setting
// FollowerCount raises OnFollowerCountChange. The other setters only store.
#include <string>

#include "engine/core/Event.h"
#include "game/core/BaseService.h"

namespace game {

class DataService : public BaseService<DataService> {
public:
  ENG_TYPE(DataService)

  eng::Event<bool> OnHapticStatusChanged;
  eng::Event<int> OnFollowerCountChange;

  bool IsHapticEnabled() const { return isHapticEnabled; }
  void SetIsHapticEnabled(bool enabled);
  bool IsNewUser() const { return isNewUser; }
  void SetIsNewUser(bool value) { isNewUser = value; }
  const std::string& UserName() const { return userName; }
  void SetUserName(std::string name) { userName = std::move(name); }
  const std::string& UserTitle() const { return userTitle; }
  void SetUserTitle(std::string title) { userTitle = std::move(title); }
  int FollowerCount() const { return followerCount; }
  void SetFollowerCount(int count);

  void Initialize() override;

private:
  bool isHapticEnabled = true;
  SAVED_AS("Pelno.DataService.IsHapticEnabled", isHapticEnabled);
  bool isNewUser = true;
  SAVED_AS("Pelno.DataService.IsNewUser", isNewUser);
  std::string userName = "Dizavo";
  SAVED_AS("Pelno.DataService.UserDetails.UserName", userName);
  std::string userTitle = "Baby Influencer";
  SAVED_AS("Pelno.DataService.UserDetails.UserTitle", userTitle);
  int followerCount = 0;
  SAVED_COUNT("Pelno.DataService.UserDetails.FollowerCount", followerCount);
};

} // namespace game
