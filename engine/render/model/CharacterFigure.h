#pragma once
// A person or a pet drawn from primitives. A person has a head with hair,
// eyes, brows and a mouth, a torso, two arms ending in hands and two legs,
// each limb a capsule hinged at its joint; a dog or a cat has a body on four
// legs, a head with ears and a snout, and a tail. The figure stands on its
// object's origin, faces +Z and is `height` units tall. Its pose is a set of
// joint angles and face values; the standing pose is the default, and an
// animator (or anything else) may set `pose` every frame. Parts() gives the
// pieces in the figure's local space, headless, so both the renderer and
// tests read the same geometry.
//
// Without an animator a figure may name a `state`; each frame (late) a named
// state sets `pose` from a small table of poses, some swinging with the time
// spent in the state, so figures move in step with the fixed frame step. A
// state with no pose stands, and says so once.
//
// Bones (FigureBone children) are scene objects that follow a part, so a
// camera, a head look or a carried prop can target the animated hand or
// head; the figure moves them whenever it is posed and a renderer draws the
// world (headless runs leave them at their authored places).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/MeshData.h"

namespace eng {

// Joint angles in degrees and face values. Pitch turns a limb forward (+)
// about the figure's X axis; roll lifts an arm sideways away from the body
// (+). On a pet the arm channels move the front legs and the leg channels
// the hind legs.
struct FigurePose {
  float headYaw = 0, headPitch = 0; // head turned to its right (+); nodding down (+)
  float torsoPitch = 0;
  float leftArmPitch = 0, rightArmPitch = 0;
  float leftArmRoll = 6, rightArmRoll = 6;
  float leftElbow = 0, rightElbow = 0; // bend of the forearm, degrees forward [0, 150]
  float leftLegPitch = 0, rightLegPitch = 0;
  float leftKnee = 0, rightKnee = 0; // bend of the shin, degrees backward [0, 150]
  float hipHeight = 1;               // fraction of the standing hip height (sitting < 1) [0.3, 1]
  float headRoll = 0;                // tilt of the head towards its left shoulder, degrees
  float torsoYaw = 0;                // twist of the upper body to its right, degrees
  float torsoRoll = 0;               // lean of the upper body to its left, degrees
  float bodyRise = 0;                // lift of the whole body, fraction of the height (hops) [-0.5, 0.5]
  float smile = 0;                   // mouth corners: -1 down (worry), 1 up (smile) [-1, 1]
  float mouthOpen = 0;               // [0 shut, 1 wide open]
  float brows = 0;                   // -1 knitted (worried), 1 raised (surprised) [-1, 1]
  float eyeOpen = 1;                 // 0 shut, 1 open, 1.5 wide [0, 1.5]
  float tail = 0;                    // a pet's tail swung to its left, degrees
  static void Reflect(Fields<FigurePose>& f);
};

struct FigurePart {
  PrimitiveShape shape;
  glm::mat4 local; // figure space -> part
  Color color;
  const char* name; // "head", "torso", "leftArm", "rightHand"...: a stable label for tests and bones
};

enum class FigureKind : std::uint8_t { Person, Dog, Cat };
enum class HairStyle : std::uint8_t { Short, Long, Ponytail, Curly, Bald };

class FigureBone;

class CharacterFigure : public Component {
public:
  ENG_TYPE(CharacterFigure)

  FigureKind kind = FigureKind::Person;
  float height = 1.7f; ///< World units from the soles to the top of the head. [0.1, 10]
  float build = 1;     ///< Width of the body and limbs against the usual build. [0.6, 1.6]
  // A pet's fur is `hairColor`, its snout and belly `skinColor`, its collar `shirtColor`.
  Color skinColor{0.96f, 0.80f, 0.68f, 1};
  Color hairColor{0.25f, 0.16f, 0.10f, 1};
  Color shirtColor{0.30f, 0.55f, 0.90f, 1};
  Color pantsColor{0.20f, 0.22f, 0.30f, 1};
  Color shoeColor{0.12f, 0.12f, 0.12f, 1};
  HairStyle hairStyle = HairStyle::Short;
  bool longSleeves = false; ///< Forearms in the shirt's colour rather than bare.
  bool skirt = false;       ///< A skirt in the trousers' colour over the thighs.
  bool beard = false;
  bool glasses = false;
  bool cap = false; ///< A peaked cap in `capColor`.
  Color capColor{0.85f, 0.2f, 0.15f, 1};
  FigurePose pose;
  // Without an animator: "Idle", "Sit", "Walk", "Wave" or "Talk"; empty
  // leaves `pose` as set.
  std::string state;

  std::vector<FigurePart> Parts() const;

  // The pose of a state `seconds` after it began; none for a name without one.
  static std::optional<FigurePose> StatePose(std::string_view state, float seconds);

  // Moves the bones onto their parts in the current pose.
  void UpdateBones();

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

private:
  friend class FigureBone;
  std::vector<FigurePart> PersonParts() const;
  std::vector<FigurePart> PetParts() const;

  std::string posedState_; // the state stateSeconds_ counts for
  float stateSeconds_ = 0;
  std::string warnedState_; // the last state without a pose, already logged
  std::vector<FigureBone*> bones_;
};

// A scene object under a figure that follows one of its parts: placed at the
// part's centre plus `offset` (units, in the part's own axes), turned as the
// part is.
class FigureBone : public Component {
public:
  ENG_TYPE(FigureBone)
  std::string part = "head"; ///< The part's name ("head", "torso", "rightHand", ...).
  glm::vec3 offset{0};       ///< From the part's centre, in its axes. [units]

  void Follow(const CharacterFigure& figure, const std::vector<FigurePart>& parts);

  void OnEnable() override;
  void OnDisable() override;

private:
  Ref<CharacterFigure> figure_;
};

} // namespace eng

ENG_ENUM_NAMES(eng::FigureKind,
               {{eng::FigureKind::Person, "Person"}, {eng::FigureKind::Dog, "Dog"}, {eng::FigureKind::Cat, "Cat"}});
ENG_ENUM_NAMES(eng::HairStyle,
               {{eng::HairStyle::Short, "Short"},
                {eng::HairStyle::Long, "Long"},
                {eng::HairStyle::Ponytail, "Ponytail"},
                {eng::HairStyle::Curly, "Curly"},
                {eng::HairStyle::Bald, "Bald"}});
