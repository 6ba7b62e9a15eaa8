/*
 * Turns named animation events into method calls. OnAnimationEvent compares the event's function
 * name with a fixed set and passes on the text or number the handler needs. The object handlers
 * defined here forward their id to the room links.
 */
#include "game/room/characters/BaseAnimationEventHandler.h"

#include "game/room/characters/RoomLinks.h"

namespace game {

ENG_REFLECT(BaseAnimationEventHandler, eng::Component) {}

// These names mirror the comparisons in OnAnimationEvent, so a new event needs both places and a
// larger array size. The array is built on the first call and shared, so the returned reference
// stays valid.
const std::array<std::string_view, 13>& BaseAnimationEventHandler::MethodNames() {
  static const std::array<std::string_view, 13> names{"ChangeDress",
                                                      "Take",
                                                      "Release",
                                                      "Give",
                                                      "DestroyObjectByID",
                                                      "InteractObject",
                                                      "SpawnObjectByID",
                                                      "StartCensorChest",
                                                      "StartCensorByID",
                                                      "StopCensorChest",
                                                      "CloseObjectByID",
                                                      "OpenObjectByID",
                                                      "SetCurrentCameraByID"};
  return names;
}

void BaseAnimationEventHandler::DestroyObjectByID(const std::string& id) { roomlinks::RemoveObjectsByKey(id); }
void BaseAnimationEventHandler::InteractObject(const std::string& id) { roomlinks::Interact(id); }
void BaseAnimationEventHandler::SpawnObjectByID(const std::string& id) { roomlinks::AddObjectsByKey(id); }

// Names must match exactly, including case. Take is the one handler given the event's number; the
// others get its text or nothing. False means the name is not known here and nothing was called,
// while true says only that a handler ran, not that it found its object.
bool BaseAnimationEventHandler::OnAnimationEvent(const eng::AnimationEvent& event) {
  const std::string& f = event.function;
  const std::string& text = event.text;
  if (f == "ChangeDress") ChangeDress(text);
  else if (f == "Take") Take(event.number);
  else if (f == "Release") Release();
  else if (f == "Give") Give();
  else if (f == "DestroyObjectByID") DestroyObjectByID(text);
  else if (f == "InteractObject") InteractObject(text);
  else if (f == "SpawnObjectByID") SpawnObjectByID(text);
  else if (f == "StartCensorChest") StartCensorChest();
  else if (f == "StartCensorByID") StartCensorByID(text);
  else if (f == "StopCensorChest") StopCensorChest();
  else if (f == "CloseObjectByID") CloseObjectByID(text);
  else if (f == "OpenObjectByID") OpenObjectByID(text);
  else if (f == "SetCurrentCameraByID") SetCurrentCameraByID(text);
  else return false;
  return true;
}

} // namespace game
