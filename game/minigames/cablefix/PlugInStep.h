#pragma once
// Cable fix, second step: drag the plug across the floor into the power
// strip's socket, which slides to and fro along the strip. Dropped close
// enough to the socket it clicks in and wins; dropped anywhere else it
// springs back, and `misses` such drops lose, as does the time running out.
// The cable follows the plug from where it leaves the router.
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/input/Gestures.h"
#include "game/minigames/MiniGameStep.h"

namespace eng {
class SceneObject;
}

namespace game {

class PlugInStep : public MiniGameStep {
public:
  ENG_TYPE(PlugInStep)

  eng::Ref<eng::SceneObject> plug;          ///< dragged on the floor
  eng::Ref<eng::SceneObject> socket;        ///< slides along x
  eng::Ref<eng::SceneObject> cable;         ///< a long thin box from cableStart to the plug
  glm::vec3 cableStart{-1.6f, 0.08f, 1.4f}; ///< where the cable leaves the router, world units
  float socketTravel = 1.6f;  ///< the socket slides this far either side of its start, world units. [>= 0]
  float socketSpeed = 0.9f;   ///< world units a second. [>= 0]
  float grabRadius = 150;     ///< how near the plug a touch takes it, reference pixels. [> 0]
  float snapDistance = 0.35f; ///< how near the socket a drop plugs in, world units. [> 0]
  int misses = 3;             ///< drops beside the socket that lose. [>= 1]

  void Autoplay(eng::ScriptedFingers& fingers, bool win) override;

protected:
  void Init() override;
  void Begin() override;
  void Tick(float dt) override;

private:
  void PlaceCable();
  glm::vec3 SocketAt(float seconds) const; // where the socket will be that long from now

  eng::FingerGesture gesture_;
  glm::vec3 plugHome_{0}, socketHome_{0};
  float socketClock_ = 0;
  bool dragging_ = false;
  int missed_ = 0;
};

} // namespace game
