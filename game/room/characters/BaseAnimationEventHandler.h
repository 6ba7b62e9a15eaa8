#pragma once
// Receives the animation events of a character's clips: the animator calls
// the method an event names with the event's text or number. The base shows
// and removes props by key and starts interactables; the rest belongs to
// the main character (MainCharacterAnimationEventHandler).
//
// Methods clips may name: ChangeDress, Take, Release, Give,
// DestroyObjectByID, InteractObject, SpawnObjectByID, StartCensorChest,
// StartCensorByID, StopCensorChest, CloseObjectByID, OpenObjectByID,
// SetCurrentCameraByID.
#include <array>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"

namespace game {

class BaseAnimationEventHandler : public eng::AnimationEventListener {
public:
  ENG_TYPE(BaseAnimationEventHandler)

  static const std::array<std::string_view, 13>& MethodNames();

  virtual void ChangeDress(const std::string& /*id*/) {}
  virtual void Take(int /*setPos*/) {}
  virtual void Release() {}
  virtual void Give() {}
  virtual void DestroyObjectByID(const std::string& id);
  virtual void InteractObject(const std::string& id);
  virtual void SpawnObjectByID(const std::string& id);
  virtual void StartCensorChest() {}
  virtual void StartCensorByID(const std::string& /*id*/) {}
  virtual void StopCensorChest() {}
  virtual void CloseObjectByID(const std::string& /*id*/) {}
  virtual void OpenObjectByID(const std::string& /*id*/) {}
  virtual void SetCurrentCameraByID(const std::string& /*id*/) {}

  bool OnAnimationEvent(const eng::AnimationEvent& event) override;
};

} // namespace game
