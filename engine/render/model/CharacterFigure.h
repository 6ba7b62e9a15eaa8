#pragma once
// A person drawn from primitives: head with hair and eyes, torso, two arms
// and two legs, each limb a capsule hinged at its joint. The figure stands
// on its object's origin, faces +Z and is `height` units tall. Its pose is
// a set of joint angles; the standing pose is the default, and an animator
// (or anything else) may set `pose` every frame. Parts() gives the pieces
// in the figure's local space, headless, so both the renderer and tests
// read the same geometry.
//
// An animator names the figure's `state`; each frame (late, after the
// animator's update) a named state sets `pose` from a small table of poses,
// some swinging with the time spent in the state, so figures move in step
// with the fixed frame step. A state with no pose stands, and says so once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/MeshData.h"

namespace eng {

// Joint angles in degrees. Pitch turns a limb forward (+) about the figure's
// X axis; roll lifts an arm sideways away from the body (+).
struct FigurePose {
  float headYaw = 0, headPitch = 0;
  float torsoPitch = 0;
  float leftArmPitch = 0, rightArmPitch = 0;
  float leftArmRoll = 6, rightArmRoll = 6;
  float leftElbow = 0, rightElbow = 0; // bend of the forearm, degrees forward [0, 150]
  float leftLegPitch = 0, rightLegPitch = 0;
  float leftKnee = 0, rightKnee = 0; // bend of the shin, degrees backward [0, 150]
  float hipHeight = 1;               // fraction of the standing hip height (sitting < 1) [0.3, 1]
  static void Reflect(Fields<FigurePose>& f);
};

struct FigurePart {
  PrimitiveShape shape;
  glm::mat4 local; // figure space -> part
  Color color;
  const char* name; // "head", "torso", "leftArm"...: a stable label for tests and bones
};

class CharacterFigure : public Component {
public:
  ENG_TYPE(CharacterFigure)

  float height = 1.7f; ///< World units from the soles to the top of the head. [0.1, 10]
  Color skinColor{0.96f, 0.80f, 0.68f, 1};
  Color hairColor{0.25f, 0.16f, 0.10f, 1};
  Color shirtColor{0.30f, 0.55f, 0.90f, 1};
  Color pantsColor{0.20f, 0.22f, 0.30f, 1};
  Color shoeColor{0.12f, 0.12f, 0.12f, 1};
  FigurePose pose;
  // The animator's current state: "Idle", "Sit", "Walk", "Wave" or "Talk";
  // empty leaves `pose` as set.
  std::string state;

  std::vector<FigurePart> Parts() const;

  // The pose of a state `seconds` after it began; none for a name without one.
  static std::optional<FigurePose> StatePose(std::string_view state, float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

private:
  std::string posedState_; // the state stateSeconds_ counts for
  float stateSeconds_ = 0;
  std::string warnedState_; // the last state without a pose, already logged
};

} // namespace eng
