#pragma once
// A tap on a character in the room plays the halo effect where the finger
// touched (BaseCharacterHandler::ShowHaloEffect). The tap is a ray from the
// camera through the finger into the room; the first collider it meets
// (triggers included, on `layerMask`) decides: when it belongs to a
// character, that character is tapped. Taps that began over the UI are the
// UI's.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class Camera;
}

namespace game {

class CharacterTapHalo : public eng::Component {
public:
  ENG_TYPE(CharacterTapHalo)

  eng::Ref<eng::Camera> camera; ///< the camera that sees the taps; the main camera when not set
  int layerMask = -1;           ///< layers a tap can hit (bit per layer), -1 for all
  float maxDistance = 30;       ///< world units [> 0]

  void OnUpdate() override;
};

} // namespace game
