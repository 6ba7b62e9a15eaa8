// The character service and handlers: spawning by type, the streamer's start
// routine before the story, animation requests with their walk, wait list,
// repeats and id normalisation, and the follower-camera rule.
#include <glm/geometric.hpp>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HeadAimRig.h"
#include "engine/render/model/CharacterFigure.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/MainCharacter.h"

namespace room_tests {
namespace {

using game::CharacterType;

// Reads results off the scene itself: state names from the animator and positions from the
// transforms. At and DistanceTo use the point they look up without checking it, so the name must
// be one of the room's points.
class CharacterServiceTest : public CharacterFixture {
protected:
  eng::Animator* AnimatorOf(game::BaseCharacterHandler* c) { return c->AnimationController()->characterAnimator(); }
  std::string StateOf(game::BaseCharacterHandler* c, int layer = 0) {
    return std::string(AnimatorOf(c)->GetCurrentStateInfo(layer).name);
  }
  glm::vec3 At(const char* point) { return PointNamed(point)->transform().position(); }
  float DistanceTo(game::BaseCharacterHandler* c, const char* point) {
    return glm::distance(c->transform().position(), At(point));
  }
};

// GoLive is not called, so during the five seconds only the idle loop runs. The logged clip
// lengths prove that it plays, and the missing active event proves that the story has not begun.
TEST_F(CharacterServiceTest, TheStreamerSpawnsAtItsPointAndIdlesUntilTheStreamGoesLive) {
  SpawnStreamer();
  ASSERT_NE(Streamer(), nullptr);
  EXPECT_NE(dynamic_cast<game::MainCharacter*>(Streamer()), nullptr);
  EXPECT_LT(DistanceTo(Streamer(), "Streamer Spawn"), 1e-4f);
  // Spawning on a point occupies it just as walking to one does.
  EXPECT_FALSE(PointNamed("Streamer Spawn")->IsAvailable);
  RunFor(5);
  EXPECT_GT(LogCount("Total AnimLength"), 0); // checkstream, posetream, ...
  EXPECT_FALSE(events->hasActiveEvent());
}

// The desk is the point that serves "gostartpoint", three units from the spawn point. The story's
// first event may come only once the streamer has walked there and sat down, so the checks after
// the wait all describe the moment the event appears.
TEST_F(CharacterServiceTest, TheStoryStartsOnlyAfterTheStartRoutineWalkedToTheStartPoint) {
  SpawnStreamer();
  GoLive();
  // "startstream" counts 1 s whatever its clip, then the walk to the desk.
  RunFor(0.9);
  // 0.9 s is still inside the one second that "startstream" counts, so the walk has not even
  // started.
  EXPECT_FALSE(events->hasActiveEvent());
  ASSERT_TRUE(RunUntil([&] { return events->hasActiveEvent(); }));
  EXPECT_LT(DistanceTo(Streamer(), "Desk"), 0.15f);
  EXPECT_TRUE(Streamer()->IsReadyForAnimation);
  EXPECT_TRUE(Streamer()->AnimationController()->isSitting);
  EXPECT_FALSE(PointNamed("Desk")->IsAvailable);
  // Leaving for the desk gave the old point back, so one character never keeps two points.
  EXPECT_TRUE(PointNamed("Streamer Spawn")->IsAvailable);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Happiness Added 0.1")); // the story's first event ran
}

// The first request comes before SpawnStreamer on purpose: for any other type the story defines it
// would create a character, for Me it gives null. Once the streamer exists the spawn id "door" has
// no effect, and the streamer is not counted among the spawned characters.
TEST_F(CharacterServiceTest, MeIsNeverSpawnedAndIgnoresTheSpawnId) {
  EXPECT_EQ(characters->GetCharacterByCharacterType(CharacterType::Me, "door"), nullptr); // no streamer yet
  SpawnStreamer();
  EXPECT_EQ(characters->GetCharacterByCharacterType(CharacterType::Me, "door"), Streamer());
  EXPECT_TRUE(characters->SpawnedCharacters().empty());
}

// GetCharacterByCharacterType both finds and creates: the first call puts Mom on the point whose
// spawn id matches, the second returns the same object. Tests rely on this when they call Visitor
// repeatedly.
TEST_F(CharacterServiceTest, AMissingCharacterIsSpawnedOnRequestAtItsSpawnPointOnce) {
  SpawnStreamer();
  RecordingCharacter* mom = Visitor("door");
  ASSERT_NE(mom, nullptr);
  EXPECT_EQ(mom->GetCharacterType(), CharacterType::Mom);
  EXPECT_LT(DistanceTo(mom, "Door"), 1e-4f);
  EXPECT_EQ(Visitor("door"), mom); // present: found, not spawned again
  EXPECT_EQ(characters->SpawnedCharacters().size(), 1u);
  // A type the story does not define gives nobody.
  EXPECT_EQ(characters->GetCharacterByCharacterType(CharacterType::Intruder), nullptr);
  characters->RemoveCharacterByCharacterType(CharacterType::Mom);
  // The removed character is checked a frame later, when its removal has gone through.
  RunFrames(1);
  EXPECT_TRUE(characters->SpawnedCharacters().empty());
  characters->RemoveCharacterByCharacterType(CharacterType::Me); // the streamer stays
  EXPECT_NE(Streamer(), nullptr);
}

// Outer blanks and tabs go, inner spaces are dropped, letters become lower case, and what is left
// is percent-encoded with lower-case hex digits: "Start Stream" becomes "startstream" and the plus
// sign in "a+b" becomes "%2b".
TEST_F(CharacterServiceTest, AnimationIdsAreNormalised) {
  struct Case {
    const char* authored;
    const char* id;
  };
  for (const Case c : {Case{"Start Stream", "startstream"}, Case{" WAVE\t", "wave"},
                       Case{"go start point", "gostartpoint"}, Case{"a+b", "a%2bb"}})
    EXPECT_EQ(game::CharacterService::NormalizeAnimationId(c.authored), c.id) << c.authored;
}

TEST_F(CharacterServiceTest, AnAuthoredIdPlaysTheNormalisedTrigger) {
  SpawnStreamer();
  runner->StartRoutine(characters->SetAnimation("  Wave ", 0, true, 1, 0));
  ASSERT_TRUE(RunUntil([&] { return StateOf(Streamer()) == "Wave"; }, 2));
}

// Every measured clip logs one "Total AnimLength" line, so counting those lines counts the plays.
// A request through the service with 0 repeats still plays once, while 3 gives three lines.
TEST_F(CharacterServiceTest, RepeatCountsPlayTheClipThatManyTimes) {
  SpawnStreamer();
  RunFor(0.5);
  struct Case {
    int repeats;
    int clips; // clip lengths measured
  };
  for (const Case c : {Case{0, 1}, Case{3, 3}}) {
    // Emptied for each case, otherwise the second count would include the first one's clip.
    log.Clear();
    const eng::RoutineHandle run = runner->StartRoutine(characters->SetAnimation("wave", 0, true, c.repeats, 0));
    ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 10));
    EXPECT_EQ(LogCount("Total AnimLength"), c.clips) << c.repeats;
    EXPECT_TRUE(AnimatorOf(Streamer())->GetBool("isFinish"));
  }
  // The handler itself plays nothing for 0, but still finishes.
  log.Clear();
  const eng::RoutineHandle none = Streamer()->SetAnimationById("wave", 0, 0);
  ASSERT_TRUE(RunUntil([&] { return !none.IsRunning(); }, 2));
  EXPECT_EQ(LogCount("Total AnimLength"), 0);
}

// No default point lists "wave", so there is no target and no walk. The positions are compared
// exactly: even a small drift during the clip would fail.
TEST_F(CharacterServiceTest, AnIdNoPointServesPlaysWhereTheCharacterStands) {
  SpawnStreamer();
  const glm::vec3 before = Streamer()->transform().position();
  const eng::RoutineHandle run = runner->StartRoutine(characters->SetAnimation("wave", 0, true, 1, 0));
  ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 5));
  EXPECT_EQ(Streamer()->transform().position(), before);
}

TEST_F(CharacterServiceTest, AnIdThatIsNoParameterStillWalksButPlaysNoClip) {
  SpawnStreamer();
  // The idle loop logs clip lengths too, so lines from before the request must not be counted.
  log.Clear();
  const eng::RoutineHandle run = runner->StartRoutine(characters->SetAnimation("sitdesk", 0, true, 1, 0));
  ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 15));
  EXPECT_LT(DistanceTo(Streamer(), "Desk"), 0.15f);
  EXPECT_EQ(LogCount("Total AnimLength"), 1); // the sit-down's, and no clip of its own
}

// The wait list is what ties the two characters together. Mom's walk from (-4, 0, -4) to (2, 0, 2)
// is about 8.5 units, long enough that the streamer's request, made one frame later, is still held
// back after half a second.
TEST_F(CharacterServiceTest, AWaitPointHoldsTheOthersUntilItsCharacterSettled) {
  SpawnStreamer();
  RecordingCharacter* mom = Visitor("door");
  // Mom walks to the visitor spot (a wait point); the streamer's wave waits for her.
  mom->SetAnimationById("comein", 1, 0);
  RunFrames(1);
  ASSERT_EQ(characters->WaitCharacters().size(), 1u);
  const eng::RoutineHandle wave = runner->StartRoutine(characters->SetAnimation("wave", 0, true, 1, 0));
  RunFor(0.5);
  EXPECT_FALSE(mom->IsReadyForAnimation);
  EXPECT_NE(StateOf(Streamer()), "Wave");
  ASSERT_TRUE(RunUntil([&] { return StateOf(Streamer()) == "Wave"; }, 15));
  // Checked at the moment the streamer's wave begins: by then she must already be ready and
  // standing on her spot, which shows that the hold lasted for the whole walk.
  EXPECT_TRUE(mom->IsReadyForAnimation);
  EXPECT_LT(DistanceTo(mom, "Visitor Spot"), 0.15f);
  ASSERT_TRUE(RunUntil([&] { return !wave.IsRunning(); }, 5));
  EXPECT_TRUE(characters->WaitCharacters().empty()); // her sequence ended and left the list
}

// The limit itself belongs to the short walks, so the two cases sit on it and just beyond it. Only
// z changes between them, which makes the walk's length the difference from -4.
TEST_F(CharacterServiceTest, OnlyWalksLongerThanOnePointTwoUnitsSwitchToTheFollowerCamera) {
  SpawnStreamer();
  struct Case {
    glm::vec3 at;
    int followerCameras;
  };
  // From the door (-4, 0, -4): 1.2 units exactly keeps the camera, 1.25 switches.
  for (const Case c : {Case{{-4, 0, -2.8f}, 0}, Case{{-4, 0, -2.75f}, 1}}) {
    AddPoint({"Near", c.at, 0, {"step"}});
    RecordingCharacter* mom = Visitor("door");
    const eng::RoutineHandle run = mom->SetAnimationById("step", 1, 0);
    ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 10));
    EXPECT_EQ(mom->followerCameras, c.followerCameras) << c.at.z;
    EXPECT_EQ(mom->pointCameras, 1); // on arrival the target point's camera (if any)
    // Both go before the next round: a new Mom starts with her camera counters at 0 and back at
    // the door, and with the old point destroyed only the new one serves "step".
    characters->RemoveCharacterByCharacterType(CharacterType::Mom);
    eng::DestroyImmediate(&PointNamed("Near")->object());
    RunFrames(1);
  }
}

// A second request replaces the running one. "wave" has no point of its own, so nothing sends her
// on, and since the walk never settled she stays not ready.
TEST_F(CharacterServiceTest, AResetInterruptsAWalkAndLeavesTheCharacterNotReady) {
  SpawnStreamer();
  RecordingCharacter* mom = Visitor("door");
  mom->SetAnimationById("comein", 1, 0);
  RunFor(0.5);
  mom->SetAnimationById("wave", 1, 0); // reset: the walk stops where it is
  RunFor(1);
  EXPECT_FALSE(mom->IsReadyForAnimation);
  EXPECT_GT(DistanceTo(mom, "Visitor Spot"), 1.0f);
  // The navigation agent has to be stopped as well, or it would go on carrying her while the new
  // clip plays.
  EXPECT_LT(glm::length(mom->AiController()->velocity()), 1e-3f);
}

TEST_F(CharacterServiceTest, ADisabledCharacterFreesItsPoint) {
  SpawnStreamer();
  RecordingCharacter* mom = Visitor("door");
  EXPECT_FALSE(PointNamed("Door")->IsAvailable);
  // No frame runs before the next check, so the point must be released by the disabling itself and
  // not by a later update.
  mom->object().SetActive(false);
  EXPECT_TRUE(PointNamed("Door")->IsAvailable);
}

// Each id here is served by at most one point, so occupying the visitor spot leaves no second
// choice and the search gives null, the same answer as for an id nobody lists.
TEST_F(CharacterServiceTest, FindPointByIdSkipsOccupiedPoints) {
  EXPECT_EQ(characters->FindPointByID("comein"), PointNamed("Visitor Spot"));
  PointNamed("Visitor Spot")->IsAvailable = false;
  EXPECT_EQ(characters->FindPointByID("comein"), nullptr);
  EXPECT_EQ(characters->FindPointByID("nowhere"), nullptr);
}

// The bone is looked up by id on the character named in the call: "chest" on the streamer gives
// the object called Chest.
TEST_F(CharacterServiceTest, TheCensorFollowsTheBoneAndTellsThePopUp) {
  SpawnStreamer();
  int shown = 0, hidden = 0;
  // Scoped: the service outlives this body and tells its stop again as it dies.
  eng::ScopedConnection onShown = characters->OnCensorStarted.Subscribe([&] { ++shown; });
  eng::ScopedConnection onHidden = characters->OnCensorStopped.Subscribe([&] { ++hidden; });
  characters->StartCensor("chest", CharacterType::Me);
  ASSERT_NE(characters->CensorObject(), nullptr);
  EXPECT_EQ(characters->CensorObject()->name, "Chest");
  characters->StopCensor();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_NE(characters->CensorObject(), nullptr); // keeps its last value
}

// The colours are compared exactly, so after 0.6 s the change must have ended on the target value
// itself and not merely come close to it.
TEST_F(CharacterServiceTest, ChangeColorTintsTheStreamerAndBack) {
  SpawnStreamer();
  auto* main = dynamic_cast<game::MainCharacter*>(Streamer());
  eng::CharacterFigure* body = main->bodyMesh.Get();
  ASSERT_NE(body, nullptr);
  characters->ChangeColor(true);
  RunFor(0.6);
  EXPECT_EQ(body->skinColor, main->colorData->TargetColor());
  characters->ChangeColor(false);
  RunFor(0.6);
  EXPECT_EQ(body->skinColor, main->colorData->DefaultColor());
}

// The last argument is how long the look lasts. At 0.6 s the rig has its full weight and the look
// target sits on Mom's head bone; at 1.6 s the second is over and the weight has faded back to 0.
TEST_F(CharacterServiceTest, LookTurnsTheHeadTowardsTheOtherCharactersBoneThenBack) {
  SpawnStreamer();
  Visitor("door");
  auto* rig = Streamer()->AnimationController()->headRig.Get();
  ASSERT_NE(rig, nullptr);
  characters->Look("head", CharacterType::Me, CharacterType::Mom, 1.0f);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(rig->weight, 1);
  const glm::vec3 look = Streamer()->AnimationController()->headLook->transform().position();
  EXPECT_LT(glm::distance(look, Visitor()->GetBoneByID("head")->transform().position()), 1e-4f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(rig->weight, 0);
}

} // namespace
} // namespace room_tests
