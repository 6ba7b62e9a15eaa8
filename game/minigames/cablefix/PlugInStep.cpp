/*
 * Moves a plug over the floor plane under the finger and judges the drop by its flat distance to a
 * socket that swings on its own clock. Init records where plug and socket rest, and Begin and
 * every miss return to those places. SocketAt gives the socket's place for drawing, judging and
 * autoplay alike, so the three agree. PlaceCable has to follow each change of the plug's position.
 */
#include "game/minigames/cablefix/PlugInStep.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedFingers.h"

namespace game {

ENG_REFLECT(PlugInStep, MiniGameStep) {
  f("plug", &PlugInStep::plug)("socket", &PlugInStep::socket)("cable", &PlugInStep::cable)(
      "cableStart", &PlugInStep::cableStart)("socketTravel", &PlugInStep::socketTravel)(
      "socketSpeed", &PlugInStep::socketSpeed)("grabRadius", &PlugInStep::grabRadius)(
      "snapDistance", &PlugInStep::snapDistance)("misses", &PlugInStep::misses);
}

// The homes are read once, before play moves anything; Begin restores from them, so a retry does
// not start from where the last attempt ended.
void PlugInStep::Init() {
  MiniGameStep::Init();
  if (plug) plugHome_ = plug->transform().localPosition;
  if (socket) socketHome_ = socket->transform().localPosition;
}

void PlugInStep::Begin() {
  gesture_ = PlayGesture();
  dragging_ = false;
  missed_ = 0;
  socketClock_ = 0;
  if (plug) plug->transform().localPosition = plugHome_;
  if (socket) socket->transform().localPosition = socketHome_;
  PlaceCable();
  SetProgress(fmt::format("Sparks left: {}", misses));
}

// A to-and-fro along x, smooth at the ends.
glm::vec3 PlugInStep::SocketAt(float seconds) const {
  if (socketTravel <= 0) return socketHome_;
  // One swing covers four times the travel, so socketSpeed is the average speed: 4 * 1.6 / 0.9 is
  // about 7.1 s. The sine makes it faster in the middle, about 1.4 units a second, and slow at the
  // ends. The floor on the speed avoids a division by zero.
  const float period = 4 * socketTravel / std::max(socketSpeed, 1e-3f);
  const float phase = 2 * std::numbers::pi_v<float> * (socketClock_ + seconds) / period;
  return socketHome_ + glm::vec3(socketTravel * std::sin(phase), 0, 0);
}

void PlugInStep::PlaceCable() {
  if (!cable || !plug) return;
  const glm::vec3 end = plug->transform().localPosition;
  const glm::vec3 span = end - cableStart;
  const float length = glm::length(span);
  // With the plug on the cable's start there is no direction to look along, and dividing by the
  // length would fail; the cable keeps its last pose.
  if (length < 1e-3f) return;
  // The box is centred between its ends, turned so its z axis runs along the span, and stretched
  // along z, which takes a mesh one unit long.
  cable->transform().localPosition = (cableStart + end) * 0.5f;
  cable->transform().localRotation = glm::quatLookAtLH(span / length, glm::vec3(0, 1, 0));
  cable->transform().localScale = {0.06f, 0.06f, length};
}

void PlugInStep::Tick(float dt) {
  socketClock_ += dt;
  if (socket) socket->transform().localPosition = SocketAt(0);
  gesture_.Update(Input());
  if (!plug) return;
  // Turns pixels into units of a 1080-wide screen, so grabRadius feels alike everywhere. At 540
  // pixels wide the scale is 2, and a touch 60 pixels away counts as 120, within 150.
  const float scale = 1080.0f / std::max(Input().screenSize().x, 1.0f);
  // Whether a touch holds the plug is decided on its first frame alone; one that starts too far
  // away cannot pick the plug up by sliding over it.
  if (gesture_.began()) {
    const float reach = glm::distance(gesture_.screenPosition(), WorldToScreen(plug->transform().position())) * scale;
    dragging_ = reach <= grabRadius;
    if (dragging_) HideTutorial();
  }
  // The plane lies at the plug's resting height. A ray that misses it leaves the plug where it
  // was. The world point goes straight into localPosition, so the plug's parent must not be moved,
  // turned or scaled.
  if (dragging_ && gesture_.pressed())
    if (auto at = ScreenToPlane(gesture_.screenPosition(), plugHome_.y)) plug->transform().localPosition = *at;
  PlaceCable();
  if (!dragging_ || !gesture_.ended()) return;
  dragging_ = false;
  glm::vec3 gap = plug->transform().localPosition - SocketAt(0);
  // Height is left out, so a socket above or below the plug's plane does not count against the
  // drop.
  gap.y = 0;
  if (glm::length(gap) <= snapDistance) {
    plug->transform().localPosition = SocketAt(0) + glm::vec3(0, 0, -0.05f);
    PlaceCable();
    return Win();
  }
  // With misses at 3, the first two bad drops flash and leave 2 and 1 sparks; the third shows 0
  // and loses, without the flash.
  ++missed_;
  plug->transform().localPosition = plugHome_;
  PlaceCable();
  SetProgress(fmt::format("Sparks left: {}", misses - missed_));
  if (missed_ >= misses) return Lose("Zapped!");
  Bad("Zap! Missed the socket");
}

// A winner drags the plug to where the socket will be when the drag ends;
// a loser drops it short of the strip.
void PlugInStep::Autoplay(eng::ScriptedFingers& fingers, bool win) {
  // While a drag is under way nothing more is queued, so the drag can finish.
  if (!plug || dragging_) return;
  // Aim once the camera has settled on the strip.
  if (const auto* brain = Camera() ? Camera()->GetComponent<eng::CameraBrain>() : nullptr;
      brain && brain->IsBlending()) {
    fingers.Wait(5);
    return;
  }
  constexpr int kDragFrames = 40;
  // The winner aims 42 frames ahead, 0.7 s at 60 frames a second, because the socket moves on
  // while the finger travels. At another frame rate the lead would be off.
  const glm::vec3 target =
      win ? SocketAt(static_cast<float>(kDragFrames + 2) / 60.0f) : plugHome_ + glm::vec3(0.8f, 0, 0.6f);
  fingers.Press(WorldToScreen(plug->transform().position()))
      .MoveTo(WorldToScreen(target), kDragFrames)
      .Release()
      .Wait(20);
}

} // namespace game
