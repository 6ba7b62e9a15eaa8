// Choosing the point an animation id sends a character to, occupancy, and
// the animation controller's turn, seat and clip-length rules.
#include <glm/geometric.hpp>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"

namespace room_tests {
namespace {

using game::CharacterType;

// Points serving "fetch" at given distances from the door (-4, 0, -4),
// where the visitor spawns.
class PointChoiceTest : public CharacterFixture {
protected:
  PointChoiceTest() { SpawnStreamer(); }
  game::Point* Fetch(const char* name, glm::vec3 offset) {
    return AddPoint({name, glm::vec3(-4, 0, -4) + offset, 0, {"other", "fetch"}});
  }
  game::Point* Choose(RecordingCharacter* who) {
    game::CharacterAiController* ai = who->AiController();
    ai->SetAnimationID("fetch");
    ai->ClearAvaiblePoints();
    ai->CheckAvaiblePoints();
    ai->CheckPoints();
    return ai->GetTargetPoint();
  }
};

// A walk to a wait point that a new request cuts short never settles there:
// the character leaves the wait list, so neither its own next clip nor the
// streamer's waits for it.
TEST_F(PointChoiceTest, AWalkToAWaitPointCutShortHoldsNobody) {
  RecordingCharacter* mom = Visitor("door");
  mom->SetAnimationById("comein", 1, 0);
  RunFor(0.5);
  ASSERT_EQ(characters->WaitCharacters().size(), 1u);
  mom->SetAnimationById("wave", 1, 0);
  EXPECT_TRUE(characters->WaitCharacters().empty());
  auto state = [](game::BaseCharacterHandler* c) {
    return std::string(c->AnimationController()->characterAnimator()->GetCurrentStateInfo(0).name);
  };
  EXPECT_TRUE(RunUntil([&] { return state(mom) == "Wave"; }, 2));
  EXPECT_FALSE(mom->IsReadyForAnimation);
  runner->StartRoutine(characters->SetAnimation("wave", 0, true, 1, 0));
  EXPECT_TRUE(RunUntil([&] { return state(Streamer()) == "Wave"; }, 2));
}

TEST_F(PointChoiceTest, TheNearestFreePointWinsAndTiesKeepTheEarlierOne) {
  game::Point* five = Fetch("Five", {5, 0, 0});
  game::Point* three = Fetch("Three", {0, 0, 3});
  game::Point* alsoThree = Fetch("Also Three", {-3, 0, 0});
  RecordingCharacter* mom = Visitor("door");
  EXPECT_EQ(Choose(mom), three);
  three->IsAvailable = false;
  EXPECT_EQ(Choose(mom), alsoThree);
  alsoThree->IsAvailable = false;
  EXPECT_EQ(Choose(mom), five);
}

TEST_F(PointChoiceTest, APointAHundredAndFiftyUnitsAwayIsNeverChosen) {
  Fetch("Far", {150, 0, 0});
  RecordingCharacter* mom = Visitor("door");
  EXPECT_EQ(Choose(mom), nullptr);
  const glm::vec3 before = mom->transform().position();
  const eng::RoutineHandle run = mom->SetAnimationById("fetch", 1, 0);
  ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 5));
  EXPECT_EQ(mom->transform().position(), before); // no walk
}

TEST_F(PointChoiceTest, ACharactersOwnPointIsOccupiedSoItAnimatesWhereItIs) {
  AddPoint({"Only", {-4, 0, -1}, 0, {"fetch"}});
  RecordingCharacter* mom = Visitor("door");
  const eng::RoutineHandle first = mom->SetAnimationById("fetch", 1, 0);
  ASSERT_TRUE(RunUntil([&] { return !first.IsRunning(); }, 10));
  EXPECT_LT(glm::distance(mom->transform().position(), PointNamed("Only")->transform().position()), 0.15f);
  EXPECT_EQ(Choose(mom), nullptr);
}

TEST_F(PointChoiceTest, TheSecondOfTwoCharactersFindsTheOnlyPointTakenAndStaysPut) {
  game::Point* only = AddPoint({"Only", {-1, 0, -4}, 0, {"fetch"}});
  RecordingCharacter* mom = Visitor("door");
  mom->SetAnimationById("fetch", 1, 0);
  RunFrames(1); // sent: the point is taken before she arrives
  EXPECT_FALSE(only->IsAvailable);
  auto* dog = dynamic_cast<RecordingCharacter*>(characters->GetCharacterByCharacterType(CharacterType::Dog, "door"));
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(Choose(dog), nullptr);
  // Once she leaves for another point, it is free again.
  AddPoint({"Elsewhere", {-4, 0, 1}, 0, {"away"}});
  ASSERT_TRUE(RunUntil([&] { return mom->IsReadyForAnimation; }, 10));
  mom->SetAnimationById("away", 1, 0);
  ASSERT_TRUE(RunUntil([&] { return only->IsAvailable; }, 10));
  EXPECT_EQ(Choose(dog), only);
}

// ---- The animation controller ---------------------------------------------------

TEST(TurnRuleTest, TheShorterWayPicksTheTurnAndSmallTurnsPlayNone) {
  struct Case {
    float from, to;
    const char* trigger;
  };
  const Case cases[] = {
      {350, 10, ""},          // 20 degrees: no clip
      {350, 50, "turnRight"}, // clockwise 60 across 360
      {10, 300, "turnLeft"},  // anticlockwise 70 across 0
      {0, 90, "turnRight"},
      {90, 0, "turnLeft"},
      {0, 180, "turnRight"}, // a tie turns right
      {0, 40, ""},           // 40 exactly: still no clip
      {0, 41, "turnRight"},
      {-10, 30, ""}, // angles outside 0..360 are the same headings
      {720, 600, "turnLeft"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::CharacterAnimationController::TurnTrigger(c.from, c.to), c.trigger) << c.from << " -> " << c.to;
}

class AnimationControllerTest : public CharacterFixture {
protected:
  AnimationControllerTest() {
    SpawnStreamer();
    RunFor(0.2);
    controller = Streamer()->AnimationController();
    animator = controller->characterAnimator();
    Streamer()->StopAllReferenceRoutines(); // no idle loop in the way
    RunFor(1.5);                            // and back in the idle state
  }
  float Yaw() {
    const glm::vec3 f = Streamer()->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Seconds from now until the routine ends.
  double Measure(const eng::RoutineHandle& routine) {
    int frames = 0;
    while (routine.IsRunning() && frames < 60 * 20) {
      RunFrames(1);
      ++frames;
    }
    return frames / 60.0;
  }
  game::CharacterAnimationController* controller = nullptr;
  eng::Animator* animator = nullptr;
};

TEST_F(AnimationControllerTest, TheClipLengthRules) {
  struct Case {
    const char* trigger;
    float loopTime;
    double seconds; // the wait, to a frame
  };
  const Case cases[] = {
      {"startstream", 0, 1.0}, // counts 1 s whatever its clip (2 s)
      {"wave", 0, 1.0},        // the clip's own length
      {"loopy", 2.5f, 2.5},    // tagged "loop": the loop time
      {"loopy", 0, 0.0},       // no loop time: nothing to wait
      {"nodmask", 0, 0.5},     // "mask": measured on layer 1
  };
  for (const Case& c : cases) {
    controller->SetLoopTime(c.loopTime);
    controller->SetAnimationByID(c.trigger);
    EXPECT_NEAR(Measure(controller->GetAnimationLength()), c.seconds, 2.5 / 60) << c.trigger;
    animator->SetBool("isFinish", true);
    RunFor(1.5);
    animator->SetBool("isFinish", false);
  }
}

TEST_F(AnimationControllerTest, AnIdleStateCountsAFractionOfASecond) {
  controller->currentAnimID = "nothing";
  EXPECT_NEAR(Measure(controller->GetAnimationLength()), 0.15, 2.5 / 60);
}

TEST_F(AnimationControllerTest, TheBodyTurnsToThePointAtAHalfTurnPerSecond) {
  game::Point* point = AddPoint({"Behind", {1, 0, 1}, 180});
  Streamer()->transform().SetEulerAngles({0, 0, 0});
  const double seconds = Measure(controller->Turn(*point));
  EXPECT_NEAR(seconds, 1.0, 2.5 / 60); // 180 degrees at 180 a second
  EXPECT_NEAR(std::abs(Yaw()), 180, 0.5f);
  RunFor(1); // the turning clip ends
  // A small turn plays no clip but still turns.
  game::Point* slight = AddPoint({"Slight", {1, 0, 1}, -160});
  const std::string before(animator->GetCurrentStateInfo(0).name);
  EXPECT_NEAR(Measure(controller->Turn(*slight)), 20.0 / 180, 2.5 / 60);
  EXPECT_NEAR(Yaw(), -160, 0.5f);
  EXPECT_EQ(std::string(animator->GetCurrentStateInfo(0).name), before);
}

TEST_F(AnimationControllerTest, SittingDownAndStandingUpMoveTheBodyRootAndThePoseLayer) {
  game::Point* seat = PointNamed("Desk");
  game::Point* stand = PointNamed("Door");
  controller->isSitting = false;
  Measure(controller->SitDown(*seat));
  RunFor(1.5); // the root's move ends after the clip
  EXPECT_TRUE(controller->isSitting);
  EXPECT_EQ(animator->GetInteger("sublayerIndex"), 1);
  EXPECT_LT(glm::distance(controller->rootTransform->transform().position(), seat->RootTransfrom().position()), 1e-3f);
  // Sitting again at a seat, or standing up to stay at the same point, does nothing.
  EXPECT_FALSE(controller->SitDown(*seat).IsRunning());
  EXPECT_FALSE(controller->StandUp(*seat).IsRunning());
  Measure(controller->StandUp(*stand));
  RunFor(1.5);
  EXPECT_FALSE(controller->isSitting);
  EXPECT_EQ(animator->GetInteger("sublayerIndex"), 2);
  EXPECT_LT(glm::length(controller->rootTransform->transform().localPosition), 1e-3f);
  EXPECT_FALSE(controller->SitDown(*stand).IsRunning()); // a standing point
}

} // namespace
} // namespace room_tests
