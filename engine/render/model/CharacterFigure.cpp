/*
 * Poses a figure from a named state and carries its bones along. In the late update a known
 * state's name and running time go through StatePose() into `pose`, and UpdateBones() then builds
 * the parts once and hands them to the bones. Each bone picks its part by name and copies that
 * part's place and rotation. Bones enter the figure's list in their own OnEnable() and leave it in
 * OnDisable(), as figures do with the render world's list.
 */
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
      "leftKnee", &FigurePose::leftKnee)("rightKnee", &FigurePose::rightKnee)("hipHeight", &FigurePose::hipHeight)(
      "headRoll", &FigurePose::headRoll)("torsoYaw", &FigurePose::torsoYaw)("torsoRoll", &FigurePose::torsoRoll)(
      "bodyRise", &FigurePose::bodyRise)("smile", &FigurePose::smile)("mouthOpen", &FigurePose::mouthOpen)(
      "brows", &FigurePose::brows)("eyeOpen", &FigurePose::eyeOpen)("tail", &FigurePose::tail);
}

ENG_REFLECT(CharacterFigure, Component) {
  f("kind", &CharacterFigure::kind)("height", &CharacterFigure::height)("build", &CharacterFigure::build)(
      "skinColor", &CharacterFigure::skinColor)("hairColor", &CharacterFigure::hairColor)(
      "shirtColor", &CharacterFigure::shirtColor)("pantsColor", &CharacterFigure::pantsColor)(
      "shoeColor", &CharacterFigure::shoeColor)("hairStyle", &CharacterFigure::hairStyle)(
      "longSleeves", &CharacterFigure::longSleeves)("skirt", &CharacterFigure::skirt)("beard", &CharacterFigure::beard)(
      "glasses", &CharacterFigure::glasses)("cap", &CharacterFigure::cap)("capColor", &CharacterFigure::capColor)(
      "pose", &CharacterFigure::pose)("state", &CharacterFigure::state);
}

namespace {

// A joint that swings about its still angle as a sine wave.
struct Swing {
  float FigurePose::*joint;
  float amplitude; // degrees
  float phase;     // turns, so opposite limbs are half a turn apart
};

// One row of the state table: the angles the pose rests at, and the swings added on top of them.
struct StatePoseData {
  const char* state;
  FigurePose still;
  // Shared by the row's swings, so their phases stay locked to each other; 0.2 means one full
  // swing in 5 seconds.
  float cyclesPerSecond;
  std::vector<Swing> swings;
};

const std::vector<StatePoseData>& StatePoses() {
  using P = FigurePose;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The walk's knees rest at 15 and swing by 15, which keeps them within 0 to 30 and never
  // bends them the wrong way.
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

// Depends on nothing but its arguments, so the same state and time give the same pose. For "Walk"
// at 0 seconds the left knee has phase 0.25, a sine of 1, and so bends 15 + 15 = 30 degrees.
std::optional<FigurePose> CharacterFigure::StatePose(std::string_view state, float seconds) {
  for (const StatePoseData& data : StatePoses()) {
    // Compares the text, not the pointers, and is case-sensitive.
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
  // A new state starts at time zero, so its first frame shows the start of the swing. An empty
  // state returns before this, leaving the clock as it was.
  if (state != posedState_) {
    posedState_ = state;
    stateSeconds_ = 0;
  } else {
    stateSeconds_ += Time::deltaTime();
  }
  if (auto posed = StatePose(state, stateSeconds_)) {
    // Replaces the whole pose, face values included, so anything set by hand earlier is lost while
    // a state is named.
    pose = *posed;
    UpdateBones();
    return;
  }
  // Only the last unknown name is remembered, so the warning comes once per change and not every
  // frame.
  if (warnedState_ != state) {
    Log::Warning("Character figure '" + object().name + "': no pose for the state '" + state + "'; it stands");
    warnedState_ = state;
  }
  pose = FigurePose{};
}

void CharacterFigure::UpdateBones() {
  // Leaves early because Parts() builds the whole figure, which is wasted work with no bone to
  // move.
  if (bones_.empty()) return;
  const RenderWorld* world = CurrentRenderWorld();
  if (!world || !world->drawn) return;
  const std::vector<FigurePart> parts = Parts();
  for (FigureBone* bone : bones_) bone->Follow(*this, parts);
}

ENG_REFLECT(FigureBone, Component) { f("part", &FigureBone::part)("offset", &FigureBone::offset); }

// Takes the first part with the wanted name; if none matches, the bone stays where it is.
void FigureBone::Follow(const CharacterFigure& figure, const std::vector<FigurePart>& parts) {
  for (const FigurePart& p : parts) {
    if (part != p.name) continue;
    // The part's frame without its size: columns scaled back to unit length.
    glm::mat4 frame = p.local;
    for (int axis = 0; axis < 3; ++axis) {
      const float length = glm::length(glm::vec3(frame[axis]));
      // A head 0.221 units wide has columns of length 0.221; at unit length an offset of 1 means
      // one unit, not one head width. A column of zero length is left alone to avoid dividing by
      // zero.
      if (length > 0) frame[axis] /= length;
    }
    const glm::mat4 world = figure.transform().WorldMatrix() * glm::translate(frame, offset);
    transform().SetPosition(glm::vec3(world[3]));
    // quat_cast needs a pure rotation, which the unit columns provide.
    transform().SetRotation(figure.transform().rotation() * glm::quat_cast(glm::mat3(frame)));
    return;
  }
}

void FigureBone::OnEnable() {
  // The figure is looked up only here, so a bone moved under another figure follows the old one
  // until it is enabled again.
  figure_ = Ref<CharacterFigure>(object().GetComponentInParent<CharacterFigure>());
  if (figure_) RenderWorld::Join(figure_->bones_, this);
}

void FigureBone::OnDisable() {
  // Uses the stored figure rather than a new lookup, so the bone leaves the same list it joined.
  if (figure_) RenderWorld::Leave(figure_->bones_, this);
  figure_ = {};
}

void CharacterFigure::OnEnable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->figures, this);
}

void CharacterFigure::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->figures, this);
}

} // namespace eng
