#pragma once
// The streamer's animation events: takes and releases props with its hands
// (the object takers in its children), opens and closes its bones' objects,
// censors its chest or another bone, aims the current camera at a bone and
// changes its dress. Give keeps the base behaviour (nothing).
#include "game/room/characters/BaseAnimationEventHandler.h"

namespace game {

class MainCharacterAnimationEventHandler : public BaseAnimationEventHandler {
public:
  ENG_TYPE(MainCharacterAnimationEventHandler)

  void Take(int setPos) override;
  void Release() override;
  void SetCurrentCameraByID(const std::string& id) override;
  void StartCensorChest() override;
  void StartCensorByID(const std::string& id) override;
  void StopCensorChest() override;
  void CloseObjectByID(const std::string& id) override;
  void OpenObjectByID(const std::string& id) override;
  void ChangeDress(const std::string& id) override;
};

} // namespace game
