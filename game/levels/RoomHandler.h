#pragma once
// The room scene's starter: when the room first becomes active it sets up
// the current story's logic under the room and opens the extra scene that
// belongs beside the room (behind the loading screen, not made active) when
// it is not open yet.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class RoomHandler : public eng::Component {
public:
  ENG_TYPE(RoomHandler)
  static constexpr int kSceneOrderIndex = 5;

  std::string sceneReference; ///< scene path kept open next to the room; empty = none

protected:
  void OnCreate() override;
};

} // namespace game
