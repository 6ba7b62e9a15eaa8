#include "engine/render/model/CharacterFigure.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/model/RenderWorld.h"

namespace eng {

void FigurePose::Reflect(Fields<FigurePose>& f) {
  f("headYaw", &FigurePose::headYaw)("headPitch", &FigurePose::headPitch)("torsoPitch", &FigurePose::torsoPitch)(
      "leftArmPitch", &FigurePose::leftArmPitch)("rightArmPitch", &FigurePose::rightArmPitch)(
      "leftArmRoll", &FigurePose::leftArmRoll)("rightArmRoll", &FigurePose::rightArmRoll)(
      "leftElbow", &FigurePose::leftElbow)("rightElbow", &FigurePose::rightElbow)(
      "leftLegPitch", &FigurePose::leftLegPitch)("rightLegPitch", &FigurePose::rightLegPitch)(
      "leftKnee", &FigurePose::leftKnee)("rightKnee", &FigurePose::rightKnee)("hipHeight", &FigurePose::hipHeight);
}

ENG_REFLECT(CharacterFigure, Component) {
  f("height", &CharacterFigure::height)("skinColor", &CharacterFigure::skinColor)(
      "hairColor", &CharacterFigure::hairColor)("shirtColor", &CharacterFigure::shirtColor)(
      "pantsColor", &CharacterFigure::pantsColor)("shoeColor", &CharacterFigure::shoeColor)(
      "pose", &CharacterFigure::pose)("state", &CharacterFigure::state);
}

namespace {

using glm::mat4;
using glm::vec3;

mat4 Rotate(mat4 m, float degrees, vec3 axis) { return glm::rotate(m, glm::radians(degrees), axis); }

// A capsule segment hanging from `joint` (already rotated), `length` long
// between its joints and `thickness` across (the unit capsule is 0.5 across,
// 1 long). Its rounded ends reach past both joints so limbs close at the knee.
mat4 Segment(const mat4& joint, float length, float thickness) {
  return glm::scale(glm::translate(joint, {0, -length * 0.5f, 0}), {thickness * 2, length + thickness, thickness * 2});
}

// Proportions as fractions of the height.
struct Body {
  float legLength = 0.47f, torsoLength = 0.30f, headSize = 0.13f;
  float hipWidth = 0.055f, shoulderWidth = 0.11f;
  float armLength = 0.40f, armThickness = 0.05f, legThickness = 0.07f;
};

// A joint that swings about its still angle as a sine wave.
struct Swing {
  float FigurePose::*joint;
  float amplitude; // degrees
  float phase;     // turns, so opposite limbs are half a turn apart
};

struct StatePoseData {
  const char* state;
  FigurePose still;
  float cyclesPerSecond;
  std::vector<Swing> swings;
};

const std::vector<StatePoseData>& StatePoses() {
  using P = FigurePose;
  static const std::vector<StatePoseData> poses{
      {"Idle", P{}, 0.2f, {{&P::headYaw, 6, 0}}},
      {"Sit",
       P{.leftArmPitch = 35,
         .rightArmPitch = 35,
         .leftElbow = 45,
         .rightElbow = 45,
         .leftLegPitch = 90,
         .rightLegPitch = 90,
         .leftKnee = 90,
         .rightKnee = 90,
         .hipHeight = 0.58f},
       0,
       {}},
      {"Walk",
       P{.leftKnee = 15, .rightKnee = 15},
       1.0f,
       {{&P::leftLegPitch, 25, 0},
        {&P::rightLegPitch, 25, 0.5f},
        {&P::leftKnee, 15, 0.25f},
        {&P::rightKnee, 15, 0.75f},
        {&P::leftArmPitch, 20, 0.5f},
        {&P::rightArmPitch, 20, 0}}},
      {"Wave", P{.rightArmRoll = 125, .rightElbow = 30}, 1.5f, {{&P::rightArmRoll, 15, 0}}},
      {"Talk",
       P{.rightArmPitch = 30, .rightElbow = 70},
       0.8f,
       {{&P::headPitch, 4, 0}, {&P::rightArmPitch, 10, 0.25f}, {&P::rightElbow, 10, 0}}},
  };
  return poses;
}

} // namespace

std::optional<FigurePose> CharacterFigure::StatePose(std::string_view state, float seconds) {
  for (const StatePoseData& data : StatePoses()) {
    if (data.state != state) continue;
    FigurePose pose = data.still;
    for (const Swing& swing : data.swings)
      pose.*swing.joint +=
          swing.amplitude * std::sin(glm::two_pi<float>() * (data.cyclesPerSecond * seconds + swing.phase));
    return pose;
  }
  return std::nullopt;
}

void CharacterFigure::OnLateUpdate() {
  if (state.empty()) return;
  if (state != posedState_) {
    posedState_ = state;
    stateSeconds_ = 0;
  } else {
    stateSeconds_ += Time::deltaTime();
  }
  if (auto posed = StatePose(state, stateSeconds_)) {
    pose = *posed;
    return;
  }
  if (warnedState_ != state) {
    Log::Warning("Character figure '" + object().name + "': no pose for the state '" + state + "'; it stands");
    warnedState_ = state;
  }
  pose = FigurePose{};
}

std::vector<FigurePart> CharacterFigure::Parts() const {
  const float h = std::clamp(height, 0.1f, 10.0f);
  const Body b;
  const FigurePose& p = pose;
  std::vector<FigurePart> parts;
  parts.reserve(14);

  const float hipY = b.legLength * h * std::clamp(p.hipHeight, 0.3f, 1.0f);
  const mat4 hips = glm::translate(mat4(1), {0, hipY, 0});
  const mat4 torso = Rotate(hips, p.torsoPitch, {1, 0, 0});
  const float torsoLen = b.torsoLength * h;
  parts.push_back({PrimitiveShape::Capsule,
                   glm::scale(glm::translate(torso, {0, torsoLen * 0.5f, 0}),
                              {b.shoulderWidth * 2.6f * h, torsoLen * 1.15f, 0.16f * h}),
                   shirtColor, "torso"});

  // Head on the neck, turned by yaw then pitch.
  const float head = b.headSize * h;
  mat4 neck = glm::translate(torso, {0, torsoLen + 0.02f * h, 0});
  neck = Rotate(Rotate(neck, p.headYaw, {0, 1, 0}), p.headPitch, {1, 0, 0});
  const mat4 headCentre = glm::translate(neck, {0, head * 0.55f, 0});
  parts.push_back({PrimitiveShape::Sphere, glm::scale(headCentre, vec3(head)), skinColor, "head"});
  parts.push_back({PrimitiveShape::Sphere,
                   glm::scale(glm::translate(headCentre, {0, head * 0.12f, -head * 0.06f}),
                              vec3(head * 1.06f, head * 0.9f, head * 1.02f)),
                   hairColor, "hair"});
  for (float side : {-1.0f, 1.0f}) {
    parts.push_back(
        {PrimitiveShape::Sphere,
         glm::scale(glm::translate(headCentre, {side * head * 0.2f, head * 0.02f, head * 0.46f}), vec3(head * 0.12f)),
         Color{0.08f, 0.08f, 0.1f, 1}, side < 0 ? "leftEye" : "rightEye"});
  }

  // Arms: shoulder joint, upper arm, elbow, forearm with the hand's skin at the end.
  const float upper = b.armLength * h * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    mat4 shoulder = glm::translate(torso, {side * b.shoulderWidth * h * 1.15f, torsoLen * 0.95f, 0});
    shoulder = Rotate(shoulder, -(left ? p.leftArmPitch : p.rightArmPitch), {1, 0, 0});
    shoulder = Rotate(shoulder, side * (left ? p.leftArmRoll : p.rightArmRoll), {0, 0, 1});
    parts.push_back({PrimitiveShape::Capsule, Segment(shoulder, upper, b.armThickness * h), shirtColor,
                     left ? "leftArm" : "rightArm"});
    const mat4 elbow = Rotate(glm::translate(shoulder, {0, -upper, 0}),
                              -std::clamp(left ? p.leftElbow : p.rightElbow, 0.0f, 150.0f), {1, 0, 0});
    parts.push_back({PrimitiveShape::Capsule, Segment(elbow, upper, b.armThickness * h * 0.9f), skinColor,
                     left ? "leftForearm" : "rightForearm"});
  }

  // Legs: hip joint, thigh, knee, shin, shoe.
  const float thigh = b.legLength * h * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const mat4 hip = Rotate(glm::translate(hips, {side * b.hipWidth * h, 0, 0}),
                            -(left ? p.leftLegPitch : p.rightLegPitch), {1, 0, 0});
    parts.push_back(
        {PrimitiveShape::Capsule, Segment(hip, thigh, b.legThickness * h), pantsColor, left ? "leftLeg" : "rightLeg"});
    const mat4 knee = Rotate(glm::translate(hip, {0, -thigh, 0}),
                             std::clamp(left ? p.leftKnee : p.rightKnee, 0.0f, 150.0f), {1, 0, 0});
    parts.push_back({PrimitiveShape::Capsule, Segment(knee, thigh, b.legThickness * h * 0.9f), pantsColor,
                     left ? "leftShin" : "rightShin"});
    const mat4 foot = glm::translate(knee, {0, -thigh + 0.015f * h, 0.03f * h});
    parts.push_back({PrimitiveShape::Box, glm::scale(foot, {0.07f * h, 0.035f * h, 0.13f * h}), shoeColor,
                     left ? "leftShoe" : "rightShoe"});
  }
  return parts;
}

void CharacterFigure::OnEnable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->figures, this);
}

void CharacterFigure::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->figures, this);
}

} // namespace eng
