// The geometry of the figures: where each primitive of a person or a pet
// goes for a pose. Proportions are fractions of the figure's height.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/model/CharacterFigure.h"

namespace eng {
namespace {

using glm::mat4;
using glm::vec3;

// glm::rotate multiplies on the right, so the turn is about the origin and axes of `m` itself;
// that is what lets joints be chained from parent to child.
mat4 Rotate(const mat4& m, float degrees, vec3 axis) { return glm::rotate(m, glm::radians(degrees), axis); }
// A point is rolled first, then pitched, then yawed. A head turned aside therefore nods along its
// own facing, not along the body's.
mat4 Turn(const mat4& m, float yaw, float pitch, float roll) {
  return Rotate(Rotate(Rotate(m, yaw, {0, 1, 0}), pitch, {1, 0, 0}), roll, {0, 0, 1});
}
// `at` is measured in the frame's units and is not affected by `size`. The result carries the
// scale, so use it for a part and never as the parent of another joint.
mat4 Place(const mat4& frame, vec3 at, vec3 size) { return glm::scale(glm::translate(frame, at), size); }

// A capsule segment hanging from `joint` (already rotated), `length` long
// between its joints and `thickness` across (the unit capsule is 0.5 across,
// 1 long). Its rounded ends reach past both joints so limbs close at the knee.
mat4 Segment(const mat4& joint, float length, float thickness) {
  // The doubled thickness makes up for the capsule being 0.5 across. With length 0.4 and thickness
  // 0.1 the scale is (0.2, 0.5, 0.2): 0.1 across and 0.5 long, centred 0.2 below the joint, so it
  // runs from 0.05 above the joint to 0.05 past the next one.
  return glm::scale(glm::translate(joint, {0, -length * 0.5f, 0}), {thickness * 2, length + thickness, thickness * 2});
}

// Alpha is kept, so only the shade changes; a factor from 0 to 1 darkens.
Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

constexpr Color kEyeColor{0.08f, 0.08f, 0.1f, 1};
constexpr Color kMouthColor{0.45f, 0.1f, 0.12f, 1};
constexpr Color kTongueColor{0.9f, 0.45f, 0.5f, 1};

// Proportions of a person as fractions of the height.
struct Body {
  // Leg and arm lengths cover both halves of the limb and are halved where the joints are built.
  float legLength = 0.47f, torsoLength = 0.30f, headSize = 0.13f;
  float hipWidth = 0.055f, shoulderWidth = 0.11f;
  float armLength = 0.40f, armThickness = 0.05f, legThickness = 0.07f;
};

// Appends to a vector owned by the caller, which must outlive this object.
class PartList {
public:
  explicit PartList(std::vector<FigurePart>& out) : out_(out) {}
  // Only the name's pointer is stored, so it must outlive the parts; the string literals passed
  // here do.
  void Add(PrimitiveShape shape, const mat4& local, const Color& color, const char* name) {
    out_.push_back({shape, local, color, name});
  }

private:
  std::vector<FigurePart>& out_;
};

// Eyes, brows and mouth on a head of diameter `s` centred at `head`.
void AddFace(PartList& parts, const mat4& head, float s, const FigurePose& p) {
  // The lower bound keeps a shut eye as a thin slit instead of a sphere squashed to zero height.
  const float eyeOpen = std::clamp(p.eyeOpen, 0.05f, 1.5f);
  const float brows = std::clamp(p.brows, -1.0f, 1.0f), smile = std::clamp(p.smile, -1.0f, 1.0f);
  // Side -1 is the left, at negative X, and comes first; multiplying by it mirrors both positions
  // and angles.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    // The eye's centre is about 0.5 `s` from the head's centre, right on its surface, so roughly
    // half of the eye shows.
    parts.Add(PrimitiveShape::Sphere,
              Place(head, {side * s * 0.2f, s * 0.02f, s * 0.46f}, {s * 0.12f, s * 0.12f * eyeOpen, s * 0.12f}),
              kEyeColor, left ? "leftEye" : "rightEye");
    // Worry lifts the inner ends; surprise raises both brows and arches them.
    const mat4 brow =
        Rotate(glm::translate(head, {side * s * 0.2f, s * (0.21f + 0.06f * std::max(brows, 0.0f)), s * 0.45f}),
               side * 20.0f * brows, {0, 0, 1});
    // The size is applied after the turn, so the box tilts without being sheared. With brows at 1
    // it sits at 0.27 `s`; at -1 it stays at 0.21 `s` and only tilts.
    parts.Add(PrimitiveShape::Box, glm::scale(brow, {s * 0.17f, s * 0.035f, s * 0.04f}), kEyeColor,
              left ? "leftBrow" : "rightBrow");
    // Each half of the mouth turns about the middle: corners up for a smile.
    const mat4 half = Rotate(glm::translate(head, {0, -s * 0.2f, s * 0.44f}), side * 25.0f * smile, {0, 0, 1});
    // The shift of 0.065 `s` is half the box's width, which puts its inner end on the pivot, so
    // the two halves meet in the middle at any smile.
    parts.Add(PrimitiveShape::Box, Place(half, {side * s * 0.065f, 0, 0}, {s * 0.13f, s * 0.03f, s * 0.05f}),
              kMouthColor, left ? "leftLip" : "rightLip");
  }
  // A nearly shut or negative value adds no part at all, so the number of parts changes with the
  // pose.
  if (p.mouthOpen > 0.02f)
    parts.Add(PrimitiveShape::Sphere,
              Place(head, {0, -s * 0.2f, s * 0.43f}, {s * 0.15f, s * 0.2f * std::min(p.mouthOpen, 1.0f), s * 0.07f}),
              kMouthColor, "mouth");
}

// `head` must be the unscaled head frame, since each size here is already multiplied by `s`. The
// pieces are children of that frame and so turn with the head.
void AddHair(PartList& parts, const mat4& head, float s, const CharacterFigure& f) {
  const Color& hair = f.hairColor;
  switch (f.hairStyle) {
    case HairStyle::Bald:
      // Leaves only the switch, so a bald head can still have a beard, glasses and a cap.
      break;
    case HairStyle::Curly:
      parts.Add(PrimitiveShape::Sphere, Place(head, {0, s * 0.16f, -s * 0.06f}, {s * 1.2f, s * 0.95f, s * 1.12f}), hair,
                "hair");
      // Both tufts have the same name, so a search that stops at the first match finds the left
      // one.
      for (float side : {-1.0f, 1.0f})
        parts.Add(PrimitiveShape::Sphere, Place(head, {side * s * 0.45f, -s * 0.05f, -s * 0.1f}, vec3(s * 0.45f)), hair,
                  "hairSide");
      break;
    case HairStyle::Long:
      parts.Add(PrimitiveShape::Sphere, Place(head, {0, s * 0.12f, -s * 0.06f}, {s * 1.08f, s * 0.92f, s * 1.04f}),
                hair, "hair");
      // Reaches from 0.1 `s` above the head's centre to 0.9 `s` below it, and stays behind the
      // centre so the face is clear.
      parts.Add(PrimitiveShape::Box, Place(head, {0, -s * 0.4f, -s * 0.26f}, {s * 0.98f, s * 1.0f, s * 0.4f}), hair,
                "hairBack");
      break;
    case HairStyle::Ponytail:
      parts.Add(PrimitiveShape::Sphere, Place(head, {0, s * 0.12f, -s * 0.06f}, {s * 1.06f, s * 0.9f, s * 1.02f}), hair,
                "hair");
      // Half as wide as its scale suggests, 0.12 `s`, because the unit capsule is 0.5 across.
      parts.Add(PrimitiveShape::Capsule, Place(head, {0, -s * 0.12f, -s * 0.58f}, {s * 0.24f, s * 0.7f, s * 0.24f}),
                hair, "ponytail");
      break;
    case HairStyle::Short:
      // Larger than the head but moved up and back: its front reaches 0.45 `s` against the head's
      // 0.5, leaving the face out, while its top and back reach 0.57 `s` and cover the skull.
      parts.Add(PrimitiveShape::Sphere, Place(head, {0, s * 0.12f, -s * 0.06f}, {s * 1.06f, s * 0.9f, s * 1.02f}), hair,
                "hair");
      break;
  }
  if (f.beard)
    parts.Add(PrimitiveShape::Sphere, Place(head, {0, -s * 0.36f, s * 0.3f}, {s * 0.72f, s * 0.36f, s * 0.4f}), hair,
              "beard");
  if (f.glasses) {
    parts.Add(PrimitiveShape::Box, Place(head, {0, s * 0.04f, s * 0.5f}, {s * 0.62f, s * 0.04f, s * 0.03f}), kEyeColor,
              "glasses");
    for (float side : {-1.0f, 1.0f})
      parts.Add(PrimitiveShape::Box,
                Place(head, {side * s * 0.2f, s * 0.02f, s * 0.47f}, {s * 0.24f, s * 0.2f, s * 0.02f}),
                Color{0.2f, 0.2f, 0.24f, 1}, "lens");
  }
  // Added over the hair, not in place of it.
  if (f.cap) {
    parts.Add(PrimitiveShape::Cylinder, Place(head, {0, s * 0.36f, -s * 0.02f}, {s * 1.06f, s * 0.3f, s * 1.06f}),
              f.capColor, "cap");
    parts.Add(PrimitiveShape::Box, Place(head, {0, s * 0.26f, s * 0.55f}, {s * 0.75f, s * 0.05f, s * 0.42f}),
              Darker(f.capColor, 0.8f), "visor");
  }
}

} // namespace

std::vector<FigurePart> CharacterFigure::Parts() const {
  // A kind other than Person is built as a pet, and PetParts() tells only cats apart, so a new
  // kind would come out as a dog.
  return kind == FigureKind::Person ? PersonParts() : PetParts();
}

// Chains unscaled joint frames from parent to child: hips to torso to neck, torso to shoulder to
// elbow, and hips to hip to knee. Size is applied only when a part is added. The legs hang from
// the hips and not the torso, so leaning the upper body leaves them in place.
std::vector<FigurePart> CharacterFigure::PersonParts() const {
  // Nothing in the fields themselves enforces their ranges; the clamp keeps a zero or negative
  // height from flattening or flipping the figure.
  const float h = std::clamp(height, 0.1f, 10.0f);
  const float w = std::clamp(build, 0.6f, 1.6f);
  const Body b;
  const FigurePose& p = pose;
  std::vector<FigurePart> out;
  // Enough for the fullest person, which has 31 parts: curly hair, beard, glasses, cap, open mouth
  // and skirt included.
  out.reserve(32);
  PartList parts(out);

  // Lowers or lifts the hips without bending the legs; a pose has to bend them itself, as "Sit"
  // does. At height 1.7 and hip height 0.58 the hips are at 0.47 * 1.7 * 0.58 = 0.463 units.
  const float hipY = b.legLength * h * std::clamp(p.hipHeight, 0.3f, 1.0f) + std::clamp(p.bodyRise, -0.5f, 0.5f) * h;
  const mat4 hips = glm::translate(mat4(1), {0, hipY, 0});
  const mat4 torso = Turn(hips, p.torsoYaw, p.torsoPitch, p.torsoRoll);
  const float torsoLen = b.torsoLength * h;
  // The extra 15 percent of length is split between both ends, so the torso overlaps the hips and
  // the neck.
  parts.Add(PrimitiveShape::Capsule,
            Place(torso, {0, torsoLen * 0.5f, 0}, {b.shoulderWidth * 2.6f * h * w, torsoLen * 1.15f, 0.16f * h * w}),
            shirtColor, "torso");

  // Head on the neck, turned by yaw, then pitch, then roll.
  const float head = b.headSize * h;
  // A child of the torso frame, so the head leans and twists with the upper body before its own
  // angles are added.
  const mat4 neck = Turn(glm::translate(torso, {0, torsoLen + 0.02f * h, 0}), p.headYaw, p.headPitch, p.headRoll);
  // The centre is 0.55 of a head above the pivot, so a nod swings the head about the neck instead
  // of spinning it in place.
  const mat4 headCentre = glm::translate(neck, {0, head * 0.55f, 0});
  // Only the sphere gets the scaled matrix; passing that on to the hair and face would apply the
  // head's size twice.
  parts.Add(PrimitiveShape::Sphere, glm::scale(headCentre, vec3(head)), skinColor, "head");
  AddHair(parts, headCentre, head, *this);
  AddFace(parts, headCentre, head, p);

  // Arms: shoulder joint, upper arm, elbow, forearm, hand.
  const float upper = b.armLength * h * 0.5f;
  // The square root makes limbs widen less than the body: a build of 1.44 widens the torso by 1.44
  // but the arms by 1.2.
  const float arm = b.armThickness * h * std::sqrt(w);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    mat4 shoulder = glm::translate(torso, {side * b.shoulderWidth * h * 1.15f * w, torsoLen * 0.95f, 0});
    // A positive turn about X moves a hanging limb backwards, hence the minus to make positive
    // pitch go forward.
    shoulder = Rotate(shoulder, -(left ? p.leftArmPitch : p.rightArmPitch), {1, 0, 0});
    // Multiplying by the side makes a positive roll lift either arm outwards. It comes after the
    // pitch, so the lift is within the already pitched shoulder frame.
    shoulder = Rotate(shoulder, side * (left ? p.leftArmRoll : p.rightArmRoll), {0, 0, 1});
    parts.Add(PrimitiveShape::Capsule, Segment(shoulder, upper, arm), shirtColor, left ? "leftArm" : "rightArm");
    // Starts from the shoulder frame, so the forearm inherits the upper arm's turn; the clamp
    // stops the elbow from bending backwards.
    const mat4 elbow = Rotate(glm::translate(shoulder, {0, -upper, 0}),
                              -std::clamp(left ? p.leftElbow : p.rightElbow, 0.0f, 150.0f), {1, 0, 0});
    parts.Add(PrimitiveShape::Capsule, Segment(elbow, upper, arm * 0.9f), longSleeves ? shirtColor : skinColor,
              left ? "leftForearm" : "rightForearm");
    // Placed in the elbow frame just past the forearm's end, so the hand follows both joints.
    parts.Add(PrimitiveShape::Sphere, Place(elbow, {0, -upper - arm * 0.35f, 0}, vec3(arm * 1.35f)), skinColor,
              left ? "leftHand" : "rightHand");
  }

  // Legs: hip joint, thigh, knee, shin, shoe; a skirt over the thighs.
  const float thigh = b.legLength * h * 0.5f;
  const float leg = b.legThickness * h * std::sqrt(w);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const mat4 hip = Rotate(glm::translate(hips, {side * b.hipWidth * h * w, 0, 0}),
                            -(left ? p.leftLegPitch : p.rightLegPitch), {1, 0, 0});
    parts.Add(PrimitiveShape::Capsule, Segment(hip, thigh, leg), pantsColor, left ? "leftLeg" : "rightLeg");
    // Opposite in sign to the elbow, so the shin folds backwards. Seated, the thigh's -90 and the
    // knee's +90 cancel and the shin hangs straight down.
    const mat4 knee = Rotate(glm::translate(hip, {0, -thigh, 0}),
                             std::clamp(left ? p.leftKnee : p.rightKnee, 0.0f, 150.0f), {1, 0, 0});
    // Under a skirt the shins are bare skin, while the thighs keep the trousers' colour.
    parts.Add(PrimitiveShape::Capsule, Segment(knee, thigh, leg * 0.9f), skirt ? skinColor : pantsColor,
              left ? "leftShin" : "rightShin");
    // A child of the knee frame, so the shoe tilts with the shin; the forward shift makes the toes
    // stick out further than the heel.
    const mat4 foot = glm::translate(knee, {0, -thigh + 0.015f * h, 0.03f * h});
    parts.Add(PrimitiveShape::Box, glm::scale(foot, {0.07f * h, 0.035f * h, 0.13f * h}), shoeColor,
              left ? "leftShoe" : "rightShoe");
  }
  if (skirt) {
    // The skirt tilts by half the mean pitch of the legs. Seated at 90 and 90 it tilts 45 degrees
    // forward; in a walk the opposite legs cancel out and it hangs straight.
    const float lift = 0.5f * (p.leftLegPitch + p.rightLegPitch);
    const mat4 skirtFrame = Rotate(hips, -lift * 0.5f, {1, 0, 0});
    parts.Add(PrimitiveShape::Cylinder,
              Place(skirtFrame, {0, -thigh * 0.45f, 0}, {b.hipWidth * 5.2f * h * w, thigh * 1.0f, 0.2f * h * w}),
              pantsColor, "skirt");
  }
  return out;
}

// Head, legs and tail all hang from the body frame, so unlike a person's, a pet's legs move when
// the torso turns. Arm roll, smile and brows are not read here.
std::vector<FigurePart> CharacterFigure::PetParts() const {
  const bool cat = kind == FigureKind::Cat;
  const float h = std::clamp(height, 0.1f, 10.0f);
  const float w = std::clamp(build, 0.6f, 1.6f);
  const FigurePose& p = pose;
  std::vector<FigurePart> out;
  // A pet has at most 24 parts, the open mouth included.
  out.reserve(28);
  PartList parts(out);

  // Build widens the body through `thick` but leaves the leg and body lengths alone.
  const float legLen = 0.38f * h, bodyLen = (cat ? 1.0f : 0.95f) * h, thick = (cat ? 0.28f : 0.36f) * h * w;
  const float bodyY =
      legLen * std::clamp(p.hipHeight, 0.3f, 1.0f) + thick * 0.45f + std::clamp(p.bodyRise, -0.5f, 0.5f) * h;
  const mat4 body = Turn(glm::translate(mat4(1), {0, bodyY, 0}), p.torsoYaw, p.torsoPitch, p.torsoRoll);
  // The capsule stands along Y, so a quarter turn about X lays it along Z. The turn applies to
  // this part only; the other parts use the upright `body` frame.
  parts.Add(PrimitiveShape::Capsule, Place(Rotate(body, 90, {1, 0, 0}), vec3(0), {thick * 2, bodyLen, thick * 2}),
            hairColor, "torso");
  parts.Add(PrimitiveShape::Sphere,
            Place(body, {0, -thick * 0.2f, thick * 0.2f}, {thick * 1.3f, thick * 0.7f, bodyLen * 0.55f}), skinColor,
            "belly");

  // Head on the neck at the front of the body.
  const float s = (cat ? 0.34f : 0.36f) * h;
  const mat4 neck = Turn(glm::translate(body, {0, thick * 0.35f, bodyLen * 0.5f}), p.headYaw, p.headPitch, p.headRoll);
  // Sits in the neck frame, so the collar turns with the head.
  parts.Add(PrimitiveShape::Cylinder, Place(neck, {0, s * 0.1f, 0}, {s * 0.62f, s * 0.1f, s * 0.62f}), shirtColor,
            "collar");
  const mat4 head = glm::translate(neck, {0, s * 0.45f, s * 0.2f});
  parts.Add(PrimitiveShape::Sphere, glm::scale(head, {s * (cat ? 1.1f : 1.0f), s, s}), hairColor, "head");
  const float eyeOpen = std::clamp(p.eyeOpen, 0.05f, 1.5f);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    parts.Add(PrimitiveShape::Sphere,
              Place(head, {side * s * 0.22f, s * 0.1f, s * 0.42f}, {s * 0.13f, s * 0.13f * eyeOpen, s * 0.13f}),
              kEyeColor, left ? "leftEye" : "rightEye");
    // The ear's half diagonal is 0.184 `s`, so its tip reaches about 0.6 `s` above the head's
    // centre, past the top at 0.5 `s`.
    if (cat) // pointed ears: squares turned on a corner, half sunk into the head
      parts.Add(PrimitiveShape::Box,
                glm::scale(Rotate(glm::translate(head, {side * s * 0.28f, s * 0.42f, 0}), 45, {0, 0, 1}),
                           {s * 0.26f, s * 0.26f, s * 0.08f}),
                Darker(hairColor, 0.8f), left ? "leftEar" : "rightEar");
    else // floppy ears hanging at the sides
      parts.Add(
          PrimitiveShape::Box,
          glm::scale(Rotate(glm::translate(head, {side * s * 0.47f, -s * 0.05f, -s * 0.02f}), side * 12, {0, 0, 1}),
                     {s * 0.12f, s * 0.6f, s * 0.36f}),
          Darker(hairColor, 0.7f), left ? "leftEar" : "rightEar");
  }
  const vec3 snoutAt = cat ? vec3(0, -s * 0.16f, s * 0.42f) : vec3(0, -s * 0.12f, s * 0.5f);
  const vec3 snoutSize = cat ? vec3(s * 0.38f, s * 0.26f, s * 0.2f) : vec3(s * 0.46f, s * 0.36f, s * 0.52f);
  parts.Add(PrimitiveShape::Sphere, Place(head, snoutAt, snoutSize), skinColor, "snout");
  // Placed from the snout's own position and size, so changing the snout carries the nose along.
  parts.Add(PrimitiveShape::Sphere,
            Place(head, snoutAt + vec3(0, snoutSize.y * 0.3f, snoutSize.z * 0.45f), vec3(s * (cat ? 0.08f : 0.15f))),
            cat ? kTongueColor : kEyeColor, "nose");
  if (p.mouthOpen > 0.02f)
    parts.Add(PrimitiveShape::Box,
              Place(head, snoutAt + vec3(0, -snoutSize.y * 0.5f, snoutSize.z * 0.25f),
                    {s * 0.16f, s * 0.2f * std::min(p.mouthOpen, 1.0f), s * 0.12f}),
              kTongueColor, "mouth");

  // Legs under the corners of the body: the front pair on the arm channels.
  const float upper = legLen * 0.5f, legThick = (cat ? 0.07f : 0.085f) * h * std::sqrt(w);
  for (float front : {1.0f, -1.0f}) {
    for (float side : {-1.0f, 1.0f}) {
      const bool left = side < 0;
      // The same walk that swings a person's arms against the legs therefore moves a pet's front
      // legs against its hind legs.
      const float pitch =
          front > 0 ? (left ? p.leftArmPitch : p.rightArmPitch) : (left ? p.leftLegPitch : p.rightLegPitch);
      // Hind knees are negated so that they fold backwards while the front joints fold forwards.
      const float bend = front > 0 ? (left ? p.leftElbow : p.rightElbow) : -(left ? p.leftKnee : p.rightKnee);
      const mat4 hip = Rotate(glm::translate(body, {side * thick * 0.32f, -thick * 0.25f, front * bodyLen * 0.36f}),
                              -pitch, {1, 0, 0});
      parts.Add(PrimitiveShape::Capsule, Segment(hip, upper, legThick), hairColor,
                front > 0 ? (left ? "leftFrontLeg" : "rightFrontLeg") : (left ? "leftHindLeg" : "rightHindLeg"));
      // The range covers both signs because `bend` is positive for front legs and negative for
      // hind ones.
      const mat4 knee = Rotate(glm::translate(hip, {0, -upper, 0}), -std::clamp(bend, -150.0f, 150.0f), {1, 0, 0});
      parts.Add(PrimitiveShape::Capsule, Segment(knee, upper, legThick * 0.9f), hairColor,
                front > 0 ? (left ? "leftFrontShin" : "rightFrontShin") : (left ? "leftHindShin" : "rightHindShin"));
      // Uses the shin's frame, so the paw tilts with it, and is moved forward to show as toes.
      parts.Add(PrimitiveShape::Sphere,
                Place(knee, {0, -upper, legThick * 0.4f}, {legThick * 2.2f, legThick * 1.4f, legThick * 2.8f}),
                skinColor,
                front > 0 ? (left ? "leftFrontPaw" : "rightFrontPaw") : (left ? "leftHindPaw" : "rightHindPaw"));
    }
  }

  // The tail leaves the back of the body upwards; the channel swings it aside.
  const mat4 tailRoot = Rotate(Rotate(glm::translate(body, {0, thick * 0.25f, -bodyLen * 0.5f}), p.tail, {0, 1, 0}),
                               cat ? 160.0f : 130.0f, {1, 0, 0});
  // A segment hangs down, so turning it past 90 degrees about X points it back and up: a cat's 160
  // is nearly upright, a dog's 130 leans further back.
  parts.Add(PrimitiveShape::Capsule, Segment(tailRoot, (cat ? 0.55f : 0.3f) * h, legThick * (cat ? 0.6f : 0.8f)),
            hairColor, "tail");
  return out;
}

} // namespace eng
