// What tells figures apart and what clips can change on them: hands at the
// ends of the arms, a face whose expression moves, hair and clothes, pets
// on four legs, and bones that follow the animated parts.
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/RenderWorld.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

// The result points into the vector passed in, so it is valid only while that vector lives; null
// means no part has the name.
const eng::FigurePart* Find(const std::vector<eng::FigurePart>& parts, const char* name) {
  for (const auto& p : parts)
    if (std::string(p.name) == name) return &p;
  return nullptr;
}

// The fourth column of a part's matrix is its translation, which is where the centre of the unit
// shape lands. A missing part fails the test but returns the origin, since ASSERT cannot be used
// in a function that returns a value.
glm::vec3 Centre(const eng::CharacterFigure& figure, const char* name) {
  const auto parts = figure.Parts();
  const eng::FigurePart* p = Find(parts, name);
  if (!p) ADD_FAILURE() << "no part " << name;
  return p ? glm::vec3(p->local[3]) : glm::vec3(0);
}

// A point of a part in figure space, from the part's unit-shape coordinates.
glm::vec3 PointOf(const eng::CharacterFigure& figure, const char* name, glm::vec3 unit) {
  // Held in a local because Parts() returns a fresh list and the pointer from Find must not
  // outlive it.
  const auto parts = figure.Parts();
  const eng::FigurePart* p = Find(parts, name);
  if (!p) ADD_FAILURE() << "no part " << name;
  // The 1 in w makes the part's translation apply to the point as well as its rotation and scale.
  return p ? glm::vec3(p->local * glm::vec4(unit, 1)) : glm::vec3(0);
}

TEST(FigureLookTest, HandsSitAtTheEndsOfTheArms) {
  eng::CharacterFigure figure;
  for (const char* side : {"left", "right"}) {
    // The unit shape runs from -0.5 to 0.5, so y = -0.5 is the lower end of the forearm.
    const glm::vec3 wrist = PointOf(figure, (std::string(side) + "Forearm").c_str(), {0, -0.5f, 0});
    EXPECT_LT(glm::distance(Centre(figure, (std::string(side) + "Hand").c_str()), wrist), 0.06f) << side;
  }
  figure.pose.rightArmPitch = 90;
  EXPECT_GT(Centre(figure, "rightHand").z, 0.4f); // the hand goes with the arm
}

TEST(FigureLookTest, TheFaceShowsTheExpression) {
  eng::CharacterFigure neutral, smiling, worried, surprised;
  smiling.pose.smile = 1;
  worried.pose.smile = -1;
  worried.pose.brows = -1;
  surprised.pose.mouthOpen = 1;
  surprised.pose.brows = 1;
  surprised.pose.eyeOpen = 1.4f;
  // The figure's right is +X, so x = 0.5 on the right lip is the outer corner of the mouth, which
  // a smile raises and a frown lowers.
  auto corner = [](const eng::CharacterFigure& f) { return PointOf(f, "rightLip", {0.5f, 0, 0}).y; };
  EXPECT_GT(corner(smiling), corner(neutral) + 0.005f);
  EXPECT_LT(corner(worried), corner(neutral) - 0.005f);
  // Worry lifts the brows' inner ends; surprise lifts the whole brow.
  EXPECT_GT(PointOf(worried, "rightBrow", {-0.5f, 0, 0}).y, PointOf(neutral, "rightBrow", {-0.5f, 0, 0}).y);
  EXPECT_GT(Centre(surprised, "leftBrow").y, Centre(neutral, "leftBrow").y);
  // Kept in a variable so that the pointer found in it stays valid; the neutral list below is a
  // temporary, which is enough for a test against null.
  const auto open = surprised.Parts();
  EXPECT_NE(Find(open, "mouth"), nullptr);
  EXPECT_EQ(Find(neutral.Parts(), "mouth"), nullptr);
  EXPECT_GT(PointOf(surprised, "leftEye", {0, 0.5f, 0}).y, PointOf(neutral, "leftEye", {0, 0.5f, 0}).y);
}

TEST(FigureLookTest, HairClothesAndExtrasAddTheirParts) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*dress)(eng::CharacterFigure&);
    const char* part;
  };
  const Case cases[] = {
      {"long hair", [](eng::CharacterFigure& f) { f.hairStyle = eng::HairStyle::Long; }, "hairBack"},
      {"ponytail", [](eng::CharacterFigure& f) { f.hairStyle = eng::HairStyle::Ponytail; }, "ponytail"},
      {"curls", [](eng::CharacterFigure& f) { f.hairStyle = eng::HairStyle::Curly; }, "hairSide"},
      {"beard", [](eng::CharacterFigure& f) { f.beard = true; }, "beard"},
      {"glasses", [](eng::CharacterFigure& f) { f.glasses = true; }, "glasses"},
      {"cap", [](eng::CharacterFigure& f) { f.cap = true; }, "visor"},
      {"skirt", [](eng::CharacterFigure& f) { f.skirt = true; }, "skirt"},
  };
  for (const Case& c : cases) {
    eng::CharacterFigure figure;
    // The undressed figure must lack the part, or finding it afterwards would not show that the
    // change added it.
    EXPECT_EQ(Find(figure.Parts(), c.part), nullptr) << c.name;
    c.dress(figure);
    EXPECT_NE(Find(figure.Parts(), c.part), nullptr) << c.name;
  }
  eng::CharacterFigure bald;
  bald.hairStyle = eng::HairStyle::Bald;
  EXPECT_EQ(Find(bald.Parts(), "hair"), nullptr);
  eng::CharacterFigure broad;
  broad.build = 1.4f;
  // A broader build carries the arms further out from the middle, not just thicker limbs.
  EXPECT_GT(Centre(broad, "rightArm").x, Centre(eng::CharacterFigure{}, "rightArm").x + 0.03f);
}

TEST(FigureLookTest, PetsStandOnFourLegsAtTheirHeight) {
  for (eng::FigureKind kind : {eng::FigureKind::Dog, eng::FigureKind::Cat}) {
    eng::CharacterFigure pet;
    pet.kind = kind;
    pet.height = 0.6f;
    const auto parts = pet.Parts();
    // The starting values lie below and above anything a pet 0.6 tall should reach, so the first
    // point replaces both.
    float top = -1, bottom = 1;
    for (const auto& p : parts)
      for (float y : {-0.5f, 0.5f}) {
        // Only the two ends of each part's middle axis are measured, not its full outline, so the
        // height is allowed 15 percent: 0.09 for a pet of 0.6.
        top = std::max(top, (p.local * glm::vec4(0, y, 0, 1)).y);
        bottom = std::min(bottom, (p.local * glm::vec4(0, y, 0, 1)).y);
      }
    EXPECT_NEAR(top, pet.height, pet.height * 0.15f);
    EXPECT_NEAR(bottom, 0, 0.05f);
    for (const char* paw : {"leftFrontPaw", "rightFrontPaw", "leftHindPaw", "rightHindPaw"})
      EXPECT_LT(Centre(pet, paw).y, 0.06f) << paw;
    EXPECT_GT(Centre(pet, "head").z, Centre(pet, "torso").z); // faces +Z
    EXPECT_LT(Centre(pet, "tail").z, Centre(pet, "torso").z);
    // Centre asks for the parts again on each call, so the new pose shows without any update step.
    pet.pose.tail = 40;
    EXPECT_LT(Centre(pet, "tail").x, -0.02f); // swung to its left, -X
  }
}

TEST(FigureLookTest, BonesFollowTheirPartsWhenTheWorldIsDrawn) {
  eng::Engine engine(testing_support::TestConfig());
  auto* object = engine.scenes().CreateScene("S")->CreateObject("Figure");
  // Away from the origin, so a bone placed in figure space instead of world space would be caught.
  object->transform().SetPosition({1, 0, 2});
  auto* figure = object->AddComponent<eng::CharacterFigure>();
  auto* hand = object->CreateChild("Hand");
  hand->AddComponent<eng::FigureBone>()->part = "rightHand";
  figure->pose.rightArmPitch = 90;
  // Called by hand, as no frame is run in this test.
  figure->UpdateBones();
  EXPECT_EQ(hand->transform().localPosition, glm::vec3(0)); // headless: bones stay put
  // Bones move only in a world marked as drawn; the flag stands in for a renderer, and the test
  // still opens no window.
  engine.Module<eng::RenderWorld>().drawn = true;
  figure->UpdateBones();
  // Adding the figure's position is enough because the object is neither turned nor scaled.
  EXPECT_LT(glm::distance(hand->transform().position(), glm::vec3(1, 0, 2) + Centre(*figure, "rightHand")), 1e-4f);
}

} // namespace
